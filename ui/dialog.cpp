/*
 * Holds the live state of one dialog and turns the user's input into changes of that state and
 * commands to its DialogProc; it draws nothing. The constructor makes one ControlState per
 * template control, and Init lets the procedure fill them and then places the focus. User methods
 * take control indices, while the item methods for procedures take control numbers. Clicks, Enter
 * and Escape end in Command, which calls OnCommand and then repairs the focus and the open list.
 * Once End has run, the User methods do nothing.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "resources/caption.h"
#include "resources/templates.h"
#include "text/utf8.h"
#include "ui/dialog_proc.h"

namespace brisk {
namespace {

// Includes the plain check box, although UserClick does not toggle it: its procedure sets the mark
// through CheckButton.
bool IsCheckable(ControlKind kind) {
  return kind == ControlKind::kCheckBox || kind == ControlKind::kAutoCheckBox ||
         kind == ControlKind::kAutoRadioButton;
}

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::kPushButton ||
         kind == ControlKind::kDefPushButton;
}

bool HasRows(ControlKind kind) {
  return kind == ControlKind::kListBox || kind == ControlKind::kComboBox;
}

// The kinds that Space clicks and on which the arrows move the focus.
bool IsButton(ControlKind kind) {
  return IsPushButton(kind) || IsCheckable(kind);
}

bool IsRadio(const ControlState& c) {
  return c.tmpl->kind == ControlKind::kAutoRadioButton;
}

bool StartsGroup(const ControlState& c) {
  return (c.tmpl->style & kFirstOfGroup) != 0;
}

// Byte order as strcmp compares, whatever the signedness of char.
int ByteCompare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  // The data pointer of an empty view may be null, which memcmp must not be given even for zero
  // bytes.
  const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  // With an equal common part the shorter text comes first.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

unsigned char FoldCase(char ch) {
  const auto u = static_cast<unsigned char>(ch);
  // Folds only A to Z, without the locale, so the bytes of UTF-8 sequences pass unchanged.
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The order of a sorted list box: alphabetical without regard to case (the
// names folded to lower case, compared byte by byte), and where that finds
// no difference, byte order, so that "B" comes before "b".
bool SortedLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldCase(a[i]);
    const unsigned char y = FoldCase(b[i]);
    // The first folded difference decides: "a" comes before "B", although the byte for B is the
    // smaller one.
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return ByteCompare(a, b) < 0;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& tmpl, DialogProc& proc,
               const Dialog* owner)
    : tmpl_(&tmpl), proc_(&proc), owner_(owner) {
  controls_.reserve(tmpl.controls.size());
  for (const ControlTemplate& ct : tmpl.controls) {
    ControlState state;
    // Points into the template, which therefore has to outlive the dialog.
    state.tmpl = &ct;
    // Edits and combo boxes show what the user or the procedure puts there.
    if (ct.kind != ControlKind::kEditText &&
        ct.kind != ControlKind::kComboBox && ct.caption != nullptr) {
      state.text = ct.caption;
    }
    controls_.push_back(std::move(state));
  }
}

int Dialog::IndexOf(int id) const {
  // The number -1 finds nothing, even if a control in the template carries it. For other numbers
  // the first control in template order wins.
  if (id == -1) return -1;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].tmpl->id == id) return static_cast<int>(i);
  }
  return -1;
}

ControlState* Dialog::Find(int id) {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &controls_[index];
}

const ControlState* Dialog::Find(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &controls_[index];
}

void Dialog::Init() {
  if (initialised_) return;
  // Set before OnInit, so that a nested Init does nothing and SettleFocus may already give out a
  // focus.
  initialised_ = true;
  proc_->OnInit(*this);
  SettleFocus();
}

void Dialog::Command(int id) {
  if (ended_) return;
  proc_->OnCommand(*this, id);
  // The procedure may have disabled the focused control or changed the open list's rows, so both
  // are put right before the next input.
  SettleFocus();
}

// The dialog's own way of moving the focus. It raises focus_moves_ even if the index stays the
// same, while UserFocus leaves the counter alone. An open list closes without choosing.
void Dialog::MoveFocus(int index) {
  if (dropped_ >= 0) CloseList(false);
  focus_ = index;
  ++focus_moves_;
  Touch();
}

void Dialog::CloseList(bool choose) {
  if (dropped_ < 0) return;
  // Both values are saved and the list marked closed before UserSelect runs, so that UserSelect
  // finds no open list and does not close it a second time.
  const int index = dropped_;
  const int row = highlight_;
  dropped_ = -1;
  highlight_ = -1;
  Touch();
  if (choose && row >= 0) UserSelect(index, row);
}

// Restores two rules: an open list belongs to the focused, enabled control and has rows, and the
// focus is on an enabled tab stop. A focus that still fits is left alone.
void Dialog::SettleFocus() {
  if (dropped_ >= 0) {
    // The procedure may have disabled or emptied the box, or moved on.
    const ControlState& c = controls_[dropped_];
    const int count = static_cast<int>(c.entries.size());
    if (ended_ || dropped_ != focus_ || !c.enabled || count == 0) {
      CloseList(false);
    } else if (highlight_ >= count) {
      // Rows were removed from under the highlight, so the list stays open with no row
      // highlighted.
      highlight_ = -1;
    }
  }
  if (focus_ >= 0) {
    const ControlState& c = controls_[focus_];
    if (c.enabled && IsTabStop(c.tmpl->kind)) return;
    // The search starts at the lost control's place, so the focus goes to the next stop after it
    // and wraps to the first one at the end.
    const int next = NextTabStop(focus_, true);
    if (next >= 0) {
      MoveFocus(next);
    } else {
      // No enabled stop is left, so nothing has the focus; a later call tries InitialFocus again.
      focus_ = -1;
      Touch();
    }
    return;
  }
  // Before Init nothing has been shown yet, so nothing has the focus.
  if (!initialised_) return;
  const int first = InitialFocus();
  if (first >= 0) MoveFocus(first);
}

// ---- For dialog procedures ----

void Dialog::SetItemText(int id, std::string_view text) {
  ControlState* c = Find(id);
  // Setting the text it already has is no change, so Touch is not called.
  if (c == nullptr || c->text == text) return;
  c->text.assign(text);
  Touch();
}

std::string Dialog::GetItemText(int id) const {
  const ControlState* c = Find(id);
  return c == nullptr ? std::string() : c->text;
}

void Dialog::CheckButton(int id, bool checked) {
  ControlState* c = Find(id);
  if (c == nullptr || !IsCheckable(c->tmpl->kind) || c->checked == checked) {
    return;
  }
  c->checked = checked;
  Touch();
}

bool Dialog::IsButtonChecked(int id) const {
  const ControlState* c = Find(id);
  return c != nullptr && c->checked;
}

// The others are picked by number, not by their place in a radio group. With 10, 12 and 11,
// buttons 10 and 12 are cleared and 11 is checked. The chosen one is skipped in the loop, so that
// a button already checked is not cleared and set again.
void Dialog::CheckRadioButton(int first_id, int last_id, int check_id) {
  for (ControlState& c : controls_) {
    const int id = c.tmpl->id;
    if (id >= first_id && id <= last_id && id != check_id) {
      CheckButton(id, false);
    }
  }
  CheckButton(check_id, true);
}

void Dialog::EnableItem(int id, bool enabled) {
  ControlState* c = Find(id);
  if (c == nullptr || c->enabled == enabled) return;
  // The focus is not moved here. Within OnInit or OnCommand, the SettleFocus that follows takes it
  // off a disabled control.
  c->enabled = enabled;
  Touch();
}

bool Dialog::IsItemEnabled(int id) const {
  const ControlState* c = Find(id);
  return c != nullptr && c->enabled;
}

void Dialog::LimitText(int id, int max_chars) {
  ControlState* c = Find(id);
  if (c == nullptr || c->tmpl->kind != ControlKind::kEditText) return;
  // Zero means no limit in AcceptsEdit, so a negative number lifts the limit too. Text already
  // there is not cut.
  c->limit = std::max(0, max_chars);
}

int Dialog::AddString(int id, std::string_view text) {
  ControlState* c = Find(id);
  if (c == nullptr || !HasRows(c->tmpl->kind)) return -1;
  int index = static_cast<int>(c->entries.size());
  if ((c->tmpl->style & kSorted) != 0) {
    // After every entry that is not greater, so equal texts keep the order
    // in which they were added.
    auto at = std::upper_bound(c->entries.begin(), c->entries.end(), text,
                               [](std::string_view t, const ListEntry& e) {
                                 return SortedLess(t, e.text);
                               });
    index = static_cast<int>(at - c->entries.begin());
  }
  return InsertString(id, index, text);
}

int Dialog::InsertString(int id, int index, std::string_view text) {
  ControlState* c = Find(id);
  if (c == nullptr || !HasRows(c->tmpl->kind)) return -1;
  const int count = static_cast<int>(c->entries.size());
  // An index out of range, such as -1, appends.
  if (index < 0 || index > count) index = count;
  c->entries.insert(c->entries.begin() + index, ListEntry{std::string(text)});
  // The selection stays on the row it was on.
  if (c->selection >= index) ++c->selection;
  Touch();
  return index;
}

bool Dialog::DeleteString(int id, int index) {
  ControlState* c = Find(id);
  if (c == nullptr || !HasRows(c->tmpl->kind) || index < 0 ||
      index >= static_cast<int>(c->entries.size())) {
    return false;
  }
  c->entries.erase(c->entries.begin() + index);
  // Deleting the selected row leaves none selected, and deleting an earlier one moves the
  // selection up with its row. The text of a combo box is not changed.
  if (c->selection == index) {
    c->selection = -1;
  } else if (c->selection > index) {
    --c->selection;
  }
  Touch();
  return true;
}

void Dialog::ResetContent(int id) {
  ControlState* c = Find(id);
  if (c == nullptr || !HasRows(c->tmpl->kind)) return;
  if (c->entries.empty() && c->selection < 0 && c->text.empty()) return;
  c->entries.clear();
  c->selection = -1;
  // A list box keeps its text, which came from the template caption.
  if (c->tmpl->kind == ControlKind::kComboBox) c->text.clear();
  Touch();
}

int Dialog::GetCount(int id) const {
  const ControlState* c = Find(id);
  return c == nullptr ? 0 : static_cast<int>(c->entries.size());
}

std::string Dialog::GetString(int id, int index) const {
  const ControlState* c = Find(id);
  if (c == nullptr || index < 0 ||
      index >= static_cast<int>(c->entries.size())) {
    return std::string();
  }
  return c->entries[index].text;
}

int Dialog::GetCurSel(int id) const {
  const ControlState* c = Find(id);
  return c == nullptr ? -1 : c->selection;
}

void Dialog::SetCurSel(int id, int index) {
  ControlState* c = Find(id);
  if (c == nullptr || !HasRows(c->tmpl->kind)) return;
  // An index out of range clears the selection, and in a combo box the text with it.
  if (index < 0 || index >= static_cast<int>(c->entries.size())) index = -1;
  std::string text = c->text;
  if (c->tmpl->kind == ControlKind::kComboBox) {
    text = index < 0 ? std::string() : c->entries[index].text;
  }
  // Both are compared, because a combo box can hold typed text that differs from its selected row.
  if (c->selection == index && c->text == text) return;
  c->selection = index;
  c->text = std::move(text);
  Touch();
}

void Dialog::SetItemData(int id, int index, long data) {
  ControlState* c = Find(id);
  if (c == nullptr || index < 0 ||
      index >= static_cast<int>(c->entries.size())) {
    return;
  }
  c->entries[index].data = data;
}

long Dialog::GetItemData(int id, int index) const {
  const ControlState* c = Find(id);
  if (c == nullptr || index < 0 ||
      index >= static_cast<int>(c->entries.size())) {
    // A missing row gives 0, which a caller cannot tell from a stored 0.
    return 0;
  }
  return c->entries[index].data;
}

void Dialog::MoveTo(ScreenPoint point) {
  if (has_position_ && position_ == point) return;
  has_position_ = true;
  position_ = point;
  Touch();
}

void Dialog::End(int result) {
  // A second call replaces the result, so the last one counts. An open list is dropped without
  // choosing its row.
  ended_ = true;
  result_ = result;
  dropped_ = -1;
  highlight_ = -1;
  Touch();
}

// ---- The user's input ----

void Dialog::UserClick(int index) {
  if (ended_ || index < 0 || index >= ControlCount()) return;
  ControlState& c = controls_[index];
  if (!c.enabled) return;
  switch (c.tmpl->kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
    // These only send their command; a plain check box leaves its mark to the procedure.
    case ControlKind::kCheckBox:
      break;
    case ControlKind::kAutoCheckBox:
      c.checked = !c.checked;
      Touch();
      break;
    case ControlKind::kAutoRadioButton: {
      // Checks the clicked button and clears the rest of its group: with a group of 4 to 6, a
      // click on 5 clears 4 and 6.
      const auto [begin, end] = RadioGroup(index);
      for (int i = begin; i < end; ++i) {
        const bool checked = i == index;
        if (controls_[i].checked != checked) {
          controls_[i].checked = checked;
          Touch();
        }
      }
      break;
    }
    default:
      // A click on an edit, a list or a static text sends no command.
      return;
  }
  // Sent after the marks have changed, so the procedure reads the new state. It is also sent when
  // the radio button was checked already.
  Command(c.tmpl->id);
}

bool Dialog::AcceptsEdit(int index, std::string_view text) const {
  if (index < 0 || index >= ControlCount()) return false;
  const ControlState& c = controls_[index];
  if (c.tmpl->kind != ControlKind::kEditText) return true;
  // An empty text has no character that is not a digit, so a number field can be emptied.
  if ((c.tmpl->style & kNumber) != 0 &&
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const size_t length = Utf8Length(text);
  // A text over the limit passes if it is no longer than the present one. With a limit of 3 and a
  // text of 5 put there by the procedure, the user can still shorten it to 4.
  return c.limit <= 0 || length <= static_cast<size_t>(c.limit) ||
         length <= Utf8Length(c.text);
}

bool Dialog::UserEdit(int index, std::string text) {
  if (ended_ || index < 0 || index >= ControlCount()) return false;
  ControlState& c = controls_[index];
  if (!c.enabled) return false;
  if (c.tmpl->kind == ControlKind::kEditText) {
    // A read-only edit shows text; the user cannot change it.
    if ((c.tmpl->style & kReadOnly) != 0) return false;
    // Tested before AcceptsEdit, so handing back the present text succeeds even where the rules
    // would refuse it.
    if (c.text == text) return true;
    if (!AcceptsEdit(index, text)) return false;
    c.text = std::move(text);
    Touch();
  } else if (c.tmpl->kind == ControlKind::kComboBox) {
    // Typed text that equals a row exactly, case included, selects the first such row; other text
    // leaves no selection.
    int row = -1;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      if (c.entries[i].text == text) {
        row = static_cast<int>(i);
        break;
      }
    }
    if (c.text == text && c.selection == row) return true;
    c.text = std::move(text);
    c.selection = row;
    // Keeps the highlight of an open list on the row that matches the typed text, or on none.
    if (dropped_ == index) highlight_ = row;
    Touch();
  }
  return true;
}

void Dialog::UserSelect(int index, int row) {
  if (ended_ || index < 0 || index >= ControlCount()) return;
  const ControlState& c = controls_[index];
  if (!c.enabled || !HasRows(c.tmpl->kind) || row < 0 ||
      row >= static_cast<int>(c.entries.size())) {
    return;
  }
  // A row chosen in the open list (a click on it) closes the list.
  if (dropped_ == index) CloseList(false);
  // Goes through the control's number, so the lists of a template need numbers of their own, and
  // not -1. No command is sent for a selection.
  SetCurSel(c.tmpl->id, row);
}

void Dialog::UserHighlight(int row) {
  if (ended_ || dropped_ < 0 || row < 0 ||
      row >= static_cast<int>(controls_[dropped_].entries.size()) ||
      row == highlight_) {
    return;
  }
  highlight_ = row;
  Touch();
}

// Tries the given control if it is an enabled push button, then the default button, and with no
// default button sends kIdOk.
void Dialog::UserEnter(int focus_index) {
  if (ended_) return;
  // The highlighted row is not taken here; UserKey sends Enter in an open list to ListOpenKey,
  // which does take it.
  CloseList(false);
  if (focus_index >= 0 && focus_index < ControlCount()) {
    const ControlState& c = controls_[focus_index];
    if (IsPushButton(c.tmpl->kind) && c.enabled) {
      Command(c.tmpl->id);
      return;
    }
  }
  const int def = DefaultButton();
  if (def < 0) {
    // Sent whether or not a control has this number.
    Command(kIdOk);
    return;
  }
  // A disabled default button is not pressed, as a click on it would not be.
  if (controls_[def].enabled) Command(controls_[def].tmpl->id);
}

void Dialog::UserEscape() {
  if (ended_) return;
  CloseList(false);
  // Sent without looking for a control, so a missing or disabled Cancel button does not stop it.
  Command(kIdCancel);
}

void Dialog::UserFocus(int index) {
  if (ended_ || index < 0 || index >= ControlCount() || index == focus_) {
    return;
  }
  const ControlState& c = controls_[index];
  if (!c.enabled || !IsTabStop(c.tmpl->kind)) return;
  CloseList(false);
  // Set directly and not through MoveFocus, so that focus_moves_ does not count a focus the front
  // end reports.
  focus_ = index;
  Touch();
}

void Dialog::SetFocusItem(int id) {
  const int index = IndexOf(id);
  if (ended_ || index < 0) return;
  const ControlState& c = controls_[index];
  if (!c.enabled || !IsTabStop(c.tmpl->kind)) return;
  MoveFocus(index);
}

bool Dialog::SelectsTextOnEntry(int index) const {
  if (index < 0 || index >= ControlCount()) return false;
  const ControlTemplate& t = *controls_[index].tmpl;
  if (t.kind == ControlKind::kComboBox) return true;
  // A multi-line or read-only edit is not selected on entry.
  return t.kind == ControlKind::kEditText &&
         (t.style & (kMultiLine | kReadOnly)) == 0;
}

int Dialog::DefaultLook() const {
  // A focused push button takes the default look from the template's default button.
  if (focus_ >= 0 && IsPushButton(controls_[focus_].tmpl->kind)) return focus_;
  return DefaultButton();
}

// Answers which button UserEnter would press with the present focus, without pressing it. In an
// open list Enter takes a row, so the answer is -1; it is also -1 where UserEnter would send a
// bare kIdOk.
int Dialog::EnterTarget() const {
  if (ended_ || dropped_ >= 0) return -1;
  if (focus_ >= 0) {
    const ControlState& c = controls_[focus_];
    if (IsPushButton(c.tmpl->kind) && c.enabled) return focus_;
  }
  const int def = DefaultButton();
  return def >= 0 && controls_[def].enabled ? def : -1;
}

// A key that is not taken is left to the front end or the focused control, as Left in an edit is.
bool Dialog::TakesKey(DialogKey key) const {
  if (ended_) return false;
  if (dropped_ >= 0) {
    // An open list leaves Space, Left and Right alone, so they can still serve the combo box's
    // text.
    return key != DialogKey::kSpace && key != DialogKey::kLeft &&
           key != DialogKey::kRight;
  }
  switch (key) {
    case DialogKey::kTab:
    case DialogKey::kShiftTab:
    case DialogKey::kEnter:
    case DialogKey::kEscape:
      return true;
    case DialogKey::kSpace:
    case DialogKey::kUp:
    case DialogKey::kDown:
    case DialogKey::kLeft:
    case DialogKey::kRight:
      // Space and the arrows belong to the dialog only while a button has the focus.
      return focus_ >= 0 && IsButton(controls_[focus_].tmpl->kind);
    case DialogKey::kDropDown: {
      if (focus_ < 0) return false;
      const ControlState& c = controls_[focus_];
      return c.tmpl->kind == ControlKind::kComboBox && c.enabled &&
             !c.entries.empty();
    }
  }
  return false;
}

// Call only while a list is open, since dropped_ is used as an index at once.
void Dialog::ListOpenKey(DialogKey key) {
  const int count = static_cast<int>(controls_[dropped_].entries.size());
  switch (key) {
    case DialogKey::kUp:
      // Without a highlight, Up and Down both start at row 0. The ends do not wrap: Up on row 0
      // asks for row 0 again, which UserHighlight ignores.
      UserHighlight(highlight_ < 0 ? 0 : std::max(0, highlight_ - 1));
      break;
    case DialogKey::kDown:
      UserHighlight(highlight_ < 0 ? 0 : std::min(count - 1, highlight_ + 1));
      break;
    case DialogKey::kEnter:
    case DialogKey::kDropDown:
      // With no row highlighted this closes the list and changes nothing.
      CloseList(true);
      break;
    case DialogKey::kEscape:
      CloseList(false);
      break;
    case DialogKey::kTab:
    case DialogKey::kShiftTab: {
      // Chosen before the focus moves, because MoveFocus closes an open list without taking its
      // row.
      CloseList(true);
      const int next = NextTabStop(focus_, key == DialogKey::kTab);
      if (next >= 0) MoveFocus(next);
      break;
    }
    case DialogKey::kSpace:
    case DialogKey::kLeft:
    case DialogKey::kRight:
      break;
  }
}

bool Dialog::UserKey(DialogKey key) {
  // Also ensures that focus_ is a valid index for the cases below that use it: Space, the arrows
  // and the drop-down key.
  if (!TakesKey(key)) return false;
  if (dropped_ >= 0) {
    ListOpenKey(key);
    return true;
  }
  const bool backwards = key == DialogKey::kUp || key == DialogKey::kLeft;
  switch (key) {
    case DialogKey::kDropDown:
      dropped_ = focus_;
      // The highlight starts on the selected row, or on none when nothing is selected.
      highlight_ = controls_[focus_].selection;
      Touch();
      break;
    case DialogKey::kTab:
    case DialogKey::kShiftTab: {
      const int next = NextTabStop(focus_, key == DialogKey::kTab);
      if (next >= 0) MoveFocus(next);
      break;
    }
    case DialogKey::kEnter:
      UserEnter(focus_);
      break;
    case DialogKey::kEscape:
      UserEscape();
      break;
    case DialogKey::kSpace:
      UserClick(focus_);
      break;
    case DialogKey::kUp:
    case DialogKey::kDown:
    case DialogKey::kLeft:
    case DialogKey::kRight:
      if (IsRadio(controls_[focus_])) {
        // An arrow selects the radio button it lands on.
        const int next = RadioNeighbour(focus_, backwards ? -1 : 1);
        // The same index means no other button of the group is enabled; the arrow is then used up
        // without a command.
        if (next != focus_) {
          // The focus moves first, so that the procedure sees it on the new button when the
          // click's command arrives.
          MoveFocus(next);
          UserClick(next);
        }
      } else {
        // On other buttons Down and Right act like Tab, and Up and Left like Shift+Tab.
        const int next = NextTabStop(focus_, !backwards);
        if (next >= 0) MoveFocus(next);
      }
      break;
  }
  return true;
}

bool Dialog::UserMnemonic(char letter) {
  if (ended_) return false;
  const int target = MnemonicTarget(letter);
  if (target < 0) return false;
  CloseList(false);
  const ControlKind kind = controls_[target].tmpl->kind;
  if (IsPushButton(kind)) {
    // A push button is pressed without getting the focus, so Enter afterwards still goes to the
    // button focused before.
    UserClick(target);
  } else if (IsCheckable(kind)) {
    MoveFocus(target);
    UserClick(target);
  } else {
    // A static text or a frame names the control that follows it.
    const int next = NextTabStop(target, true);
    if (next >= 0) MoveFocus(next);
  }
  return true;
}

bool Dialog::TakesLetter(char letter) const {
  // A plain letter counts only while a button has the focus and no list is open; elsewhere it may
  // be meant as typed text.
  if (ended_ || !plain_mnemonics_ || dropped_ >= 0 || focus_ < 0 ||
      !IsButton(controls_[focus_].tmpl->kind)) {
    return false;
  }
  return MnemonicTarget(letter) >= 0;
}

bool Dialog::UserLetter(char letter) {
  if (!TakesLetter(letter)) return false;
  return UserMnemonic(letter);
}

void Dialog::UserMoved(ScreenPoint point) {
  if (ended_) return;
  // Only records the new place, without the Touch that MoveTo makes.
  has_position_ = true;
  position_ = point;
}

// ---- Keyboard navigation ----

std::pair<int, int> Dialog::RadioGroup(int index) const {
  // The result is a half-open range: empty for an index out of range, and one long for a control
  // that is no radio button.
  if (index < 0 || index >= ControlCount()) return {index, index};
  if (!IsRadio(controls_[index])) return {index, index + 1};
  int begin = index;
  // Goes back to the button that starts the group, or to the first of an unbroken run of radio
  // buttons. With radio buttons 3 to 6 and groups starting at 3 and 5, index 4 gives 3 up to, but
  // not including, 5.
  while (!StartsGroup(controls_[begin]) && begin > 0 &&
         IsRadio(controls_[begin - 1])) {
    --begin;
  }
  int end = index + 1;
  while (end < ControlCount() && IsRadio(controls_[end]) &&
         !StartsGroup(controls_[end])) {
    ++end;
  }
  return {begin, end};
}

int Dialog::RadioNeighbour(int index, int delta) const {
  if (index < 0 || index >= ControlCount() || !IsRadio(controls_[index])) {
    return index;
  }
  const auto [begin, end] = RadioGroup(index);
  const int size = end - begin;
  const int step = delta < 0 ? -1 : 1;
  int current = index;
  for (int n = delta < 0 ? -delta : delta; n > 0; --n) {
    int next = current;
    for (int k = 0; k < size; ++k) {
      // Adding size keeps the remainder from going negative: in a group of three, a step back from
      // the first gives (0 - 1 + 3) % 3 = 2, the last.
      next = begin + ((next - begin + step + size) % size);
      if (controls_[next].enabled) break;
    }
    // No other enabled button: stay put.
    if (!controls_[next].enabled) return index;
    current = next;
  }
  return current;
}

int Dialog::DefaultButton() const {
  for (int i = 0; i < ControlCount(); ++i) {
    if (controls_[i].tmpl->kind == ControlKind::kDefPushButton) return i;
  }
  return -1;
}

int Dialog::NextTabStop(int from_index, bool forward) const {
  // The stops in template order. A radio group is one stop, entered at its
  // checked button (the first enabled one when none is checked).
  struct Stop {
    int begin;
    int end;
    // The control that gets the focus; begin and end span the whole stop, one control or a radio
    // group.
    int target;
  };
  std::vector<Stop> stops;
  // The body advances i itself, as a radio group is passed in one jump to its end.
  for (int i = 0; i < ControlCount();) {
    const ControlState& c = controls_[i];
    if (IsRadio(c)) {
      const auto [begin, end] = RadioGroup(i);
      int target = -1;
      for (int k = begin; k < end; ++k) {
        if (!controls_[k].enabled) continue;
        if (target < 0) target = k;
        if (controls_[k].checked) {
          target = k;
          break;
        }
      }
      // A group with no enabled button is no stop.
      if (target >= 0) stops.push_back({begin, end, target});
      i = end;
      continue;
    }
    if (IsTabStop(c.tmpl->kind) && c.enabled) stops.push_back({i, i + 1, i});
    ++i;
  }
  if (stops.empty()) return -1;

  // With no valid start, Tab enters at the first stop and Shift+Tab at the last.
  if (from_index < 0 || from_index >= ControlCount()) {
    return forward ? stops.front().target : stops.back().target;
  }
  // The start need not be a stop itself: SettleFocus passes a disabled control and UserMnemonic a
  // static text. From a radio button the search leaves the whole group.
  const auto [from_begin, from_end] = RadioGroup(from_index);
  if (forward) {
    for (const Stop& s : stops) {
      // With stops at 0, 2 and 5, going forward from 2 gives 5, and from 5 it finds none and wraps
      // to 0.
      if (s.begin >= from_end) return s.target;
    }
    return stops.front().target;
  }
  for (auto it = stops.rbegin(); it != stops.rend(); ++it) {
    if (it->end <= from_begin) return it->target;
  }
  return stops.back().target;
}

int Dialog::MnemonicTarget(char letter) const {
  // The cast matters where char is signed, because tolower is undefined for negative values other
  // than EOF.
  const int wanted = std::tolower(static_cast<unsigned char>(letter));
  for (int i = 0; i < ControlCount(); ++i) {
    const ControlState& c = controls_[i];
    const ControlKind kind = c.tmpl->kind;
    // The text of these is content, not a caption.
    if (kind == ControlKind::kEditText || HasRows(kind) || !c.enabled) {
      continue;
    }
    // Reads the control's present text, so SetItemText on a button or label can change its
    // mnemonic. When two enabled controls share a letter, the first in template order gets it.
    const ShownCaption shown = ParseCaption(c.text);
    if (shown.mnemonic >= 0 && std::tolower(static_cast<unsigned char>(
                                   shown.text[shown.mnemonic])) == wanted) {
      return i;
    }
  }
  return -1;
}

}  // namespace brisk
