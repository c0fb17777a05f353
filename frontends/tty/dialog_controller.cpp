/*
 * Turns terminal keys into actions on one open Dialog and keeps the terminal-only state that
 * drawing needs: text cursors, scroll positions and the pending beep. A key passes through
 * HandleKey, which offers it to the dialog first and hands what the dialog leaves to a routine
 * chosen by the focused control's kind. Those routines report changes back through the dialog's
 * User calls instead of storing them here. Sync then compares the dialog with what was last shown
 * and corrects editors and scroll positions, so the key routines rely on it running before and
 * after them.
 */
#include "frontends/tty/dialog_controller.h"

#include <algorithm>
#include <optional>

#include "frontends/tty/text_wrap.h"
#include "text/utf8.h"

namespace brisk {
namespace {

bool IsSingleLineEdit(const ControlTemplate& t) {
  return t.kind == ControlKind::kEditText && (t.style & kMultiLine) == 0;
}

// Decides which slots of editors_ are in use. The vector has one slot per control so that a
// control's index works everywhere; a multi-line edit uses its slot in scroll_ instead.
bool HasEditor(const ControlTemplate& t) {
  return IsSingleLineEdit(t) || t.kind == ControlKind::kComboBox;
}

// The dialog's key for a terminal key, if it is one. Alt with Up or Down
// works a combo box's list, as F4 does; held with the other keys, Alt
// changes nothing.
std::optional<DialogKey> VocabularyKey(const Key& key) {
  switch (key.code) {
    case Key::kTab:
      return DialogKey::kTab;
    case Key::kBackTab:
      return DialogKey::kShiftTab;
    case Key::kEnter:
      return DialogKey::kEnter;
    case Key::kEscape:
      return DialogKey::kEscape;
    case Key::kUp:
      return key.alt ? DialogKey::kDropDown : DialogKey::kUp;
    case Key::kDown:
      return key.alt ? DialogKey::kDropDown : DialogKey::kDown;
    case Key::kLeft:
      return DialogKey::kLeft;
    case Key::kRight:
      return DialogKey::kRight;
    case Key::kF4:
      return DialogKey::kDropDown;
    case Key::kChar:
      // Alt+Space yields no dialog key; HandleKey has already treated it as a mnemonic by then.
      if (key.ch == U' ' && !key.alt) return DialogKey::kSpace;
      break;
    default:
      break;
  }
  return std::nullopt;
}

char32_t Lower(char32_t ch) {
  return ch >= U'A' && ch <= U'Z' ? ch - U'A' + U'a' : ch;
}

// Whether `text` starts with the character `ch`, either case for ASCII.
bool StartsWith(std::string_view text, char32_t ch) {
  return !text.empty() && Lower(DecodeUtf8(text, 0).code_point) == Lower(ch);
}

// The next row after `from` (-1: from the top), wrapping, whose text starts
// with `ch`; -1 when none does.
int NextRowStartingWith(const std::vector<ListEntry>& rows, int from,
                        char32_t ch) {
  const int count = static_cast<int>(rows.size());
  for (int k = 1; k <= count; ++k) {
    // Since k runs up to count, the current row is tried last and stays chosen if it is the sole
    // match. With alpha, beta, gamma, bravo and from = 1, "b" tries rows 2 and 3 and returns 3;
    // pressed again, it wraps through 0 to row 1.
    const int candidate = (std::max(from, -1) + k) % count;
    if (StartsWith(rows[candidate].text, ch)) return candidate;
  }
  return -1;
}

// The row that a list's navigation key moves to from `current` (-1: none)
// among `rows`, of which `page` are in view; nullopt for a key that moves
// nothing. The arrows count only where `arrows`; a letter goes to the next
// row that starts with it.
std::optional<int> ListRowFor(const Key& key, int current,
                              const std::vector<ListEntry>& rows, int page,
                              bool arrows) {
  const int count = static_cast<int>(rows.size());
  // An empty list must leave here: the clamp below would get an upper bound of -1, below its lower
  // one.
  if (count == 0) return std::nullopt;
  const auto step = [&](int delta) {
    // With no current row, a step in either direction lands on row 0, whatever its size. Otherwise
    // it stops at the ends: from row 0 of 4, a page of 10 gives row 3.
    return std::clamp(current < 0 ? 0 : current + delta, 0, count - 1);
  };
  switch (key.code) {
    case Key::kUp:
    case Key::kLeft:
      if (!arrows) return std::nullopt;
      return step(-1);
    case Key::kDown:
    case Key::kRight:
      if (!arrows) return std::nullopt;
      return step(+1);
    case Key::kPageUp:
      return step(-page);
    case Key::kPageDown:
      return step(+page);
    case Key::kHome:
      return 0;
    case Key::kEnd:
      return count - 1;
    case Key::kChar:
      if (const int found = NextRowStartingWith(rows, current, key.ch);
          found >= 0) {
        return found;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Keeps a pointer to the dialog, which must outlive the controller. The layout has to be computed
// before the editors are filled, because EditorWidth measures the laid-out body. The final Sync
// applies the initial focus and selections.
DialogController::DialogController(Dialog& dialog)
    : dialog_(&dialog),
      layout_(ComputeLayout(dialog.Template())),
      editors_(dialog.ControlCount()),
      scroll_(dialog.ControlCount(), 0),
      shown_selection_(dialog.ControlCount(), -1) {
  for (int i = 0; i < dialog.ControlCount(); ++i) {
    if (HasEditor(*dialog.Control(i).tmpl)) {
      editors_[i].Reset(dialog.Control(i).text, false, EditorWidth(i));
    }
  }
  Sync();
}

int DialogController::ContentWidth(int index) const {
  return ContentCells(*dialog_->Control(index).tmpl,
                      layout_.controls[index].body)
      .cols;
}

void DialogController::Grow(CellSize extra) {
  // An unchanged size skips the new layout and the refitting of the editors.
  if (extra == extra_) return;
  extra_ = extra;
  layout_ = ComputeLayout(dialog_->Template(), extra);
  for (int i = 0; i < dialog_->ControlCount(); ++i) {
    if (HasEditor(*dialog_->Control(i).tmpl)) editors_[i].Fit(EditorWidth(i));
  }
  Sync();
}

int DialogController::EditorWidth(int index) const {
  const int width = ContentWidth(index);
  // An edit that takes no more than its field shows never scrolls: when it
  // is full, the cursor stands on the closing bracket.
  // A longer text that the page set scrolls as in any edit.
  const ControlState& c = dialog_->Control(index);
  // With a limit of 4 in a field 4 wide, a text of up to 4 characters gets width 5, leaving a cell
  // for the cursor after the last digit. A text of 6 set there gets width 4 and scrolls. The
  // length is counted in characters, not bytes.
  const bool fits = c.limit > 0 && c.limit <= width &&
                    Utf8Length(c.text) <= static_cast<size_t>(width);
  return fits ? width + 1 : width;
}

bool DialogController::TakeBeep() {
  // Reading clears the flag, so several refusals between two calls give one beep.
  const bool beep = beep_;
  beep_ = false;
  return beep;
}

int DialogController::ContentRows(int index) const {
  // At least 1, so that a page step moves and the scroll arithmetic keeps a row in view even in a
  // body with no room.
  return std::max(1, ContentCells(*dialog_->Control(index).tmpl,
                                  layout_.controls[index].body)
                         .rows);
}

std::vector<std::string> DialogController::Lines(int index) const {
  return WrapText(dialog_->Control(index).text, ContentWidth(index),
                  /*hanging=*/true);
}

void DialogController::Sync() {
  const int focus = dialog_->Focus();
  for (int i = 0; i < dialog_->ControlCount(); ++i) {
    const ControlState& c = dialog_->Control(i);
    if (HasEditor(*c.tmpl)) {
      // Resets only on a difference. After ordinary typing the dialog already holds the editor's
      // text, and a reset would lose the cursor position.
      if (editors_[i].Text() != c.text) {
        editors_[i].Reset(c.text, i == focus, EditorWidth(i));
      }
    } else if (c.tmpl->kind == ControlKind::kListBox) {
      const int count = static_cast<int>(c.entries.size());
      const int rows = ContentRows(i);
      // Scrolls to the selection only when it has changed, so an unchanged one does not pull the
      // list back at each Sync.
      if (c.selection != shown_selection_[i]) {
        shown_selection_[i] = c.selection;
        ShowSelection(i);
      }
      scroll_[i] = std::clamp(scroll_[i], 0, std::max(0, count - rows));
    } else if (c.tmpl->kind == ControlKind::kEditText) {
      const int lines = static_cast<int>(Lines(i).size());
      scroll_[i] =
          std::clamp(scroll_[i], 0, std::max(0, lines - ContentRows(i)));
    }
  }
  if (focus != shown_focus_) {
    // A field that loses the focus loses its selection.
    if (shown_focus_ >= 0 && HasEditor(*dialog_->Control(shown_focus_).tmpl)) {
      editors_[shown_focus_].Deselect();
    }
    shown_focus_ = focus;
  }
  // Compares the dialog's count of focus moves, not the focus index: a focus change that leaves
  // the count alone, such as a click, selects nothing. This follows the text resets above, so the
  // selection covers the new text.
  if (dialog_->FocusMoves() != seen_focus_moves_) {
    seen_focus_moves_ = dialog_->FocusMoves();
    if (focus >= 0 && HasEditor(*dialog_->Control(focus).tmpl)) {
      if (dialog_->SelectsTextOnEntry(focus)) {
        editors_[focus].SelectAll(EditorWidth(focus));
      } else {
        editors_[focus].ToEnd(EditorWidth(focus));
      }
    }
  }
  const int dropped = dialog_->DroppedList();
  if (dropped != shown_dropped_) {
    shown_dropped_ = dropped;
    drop_scroll_ = 0;
  }
  if (dropped >= 0) {
    const int rows = DropRows();
    const int count =
        static_cast<int>(dialog_->Control(dropped).entries.size());
    const int highlight = dialog_->DropHighlight();
    if (highlight >= 0 && highlight < drop_scroll_) drop_scroll_ = highlight;
    // Moves just far enough to show the highlight: with 5 rows in view from 0, highlight 7 gives 7
    // - 5 + 1 = 3. A highlight of -1 passes both tests and leaves the scroll alone.
    if (highlight >= drop_scroll_ + rows) drop_scroll_ = highlight - rows + 1;
    drop_scroll_ = std::clamp(drop_scroll_, 0, std::max(0, count - rows));
  }
}

CellRect DialogController::DropListCells() const {
  const int dropped = dialog_->DroppedList();
  if (dropped < 0) return CellRect{};
  const ControlTemplate& t = *dialog_->Control(dropped).tmpl;
  const CellRect& body = layout_.controls[dropped].body;
  const int count = static_cast<int>(dialog_->Control(dropped).entries.size());
  // The template's height holds the list as well as the field: the list
  // drops into the rows below the field, framed, within the client area.
  const int room =
      std::max(RowOf(t.rect.y + t.rect.cy), body.row + 4) - (body.row + 1);
  const int below = std::max(3, layout_.client.rows - (body.row + 1));
  // Both room and below are at least 3, a frame plus one row. With the field on row 2, the
  // template's bottom on row 10 and 12 client rows, room is 7 and below is 9, so at most 5 entries
  // show. Eight entries give a box 7 high, two give one 4 high, and an empty list still gets one
  // blank row.
  const int rows = std::clamp(count, 1, std::max(1, std::min(room, below) - 2));
  return CellRect{body.row + 1, body.col, rows + 2, body.cols};
}

int DialogController::DropRows() const {
  return std::max(1, DropListCells().rows - 2);
}

void DialogController::ShowSelection(int index) {
  const int selection = dialog_->Control(index).selection;
  if (selection < 0) return;
  const int rows = ContentRows(index);
  if (selection < scroll_[index]) scroll_[index] = selection;
  if (selection >= scroll_[index] + rows) scroll_[index] = selection - rows + 1;
}

// Tries, in order, mnemonic, button letter, dialog key and focused control. A Space that the
// dialog declines therefore still reaches an edit as text, while a character with Alt stops at the
// mnemonic step, even a non-ASCII one that is simply dropped.
void DialogController::HandleKey(const Key& key) {
  Sync();
  if (dialog_->Ended()) return;
  const std::optional<DialogKey> dialog_key = VocabularyKey(key);
  // Captions mark ASCII letters and digits only.
  const bool ascii = key.code == Key::kChar && key.ch < 0x80;
  if (key.code == Key::kChar && key.alt) {
    if (ascii) dialog_->UserMnemonic(static_cast<char>(key.ch));
  } else if (ascii && dialog_->TakesLetter(static_cast<char>(key.ch))) {
    dialog_->UserLetter(static_cast<char>(key.ch));
  } else if (!dialog_key || !dialog_->UserKey(*dialog_key)) {
    ControlKey(key);
  }
  Sync();
}

void DialogController::DropListKey(const Key& key) {
  const int dropped = dialog_->DroppedList();
  const std::optional<int> row =
      ListRowFor(key, dialog_->DropHighlight(),
                 dialog_->Control(dropped).entries, DropRows(), false);
  if (row) dialog_->UserHighlight(*row);
}

void DialogController::ControlKey(const Key& key) {
  const int focus = dialog_->Focus();
  if (focus < 0) return;
  // An open list takes the remaining keys before the control's own kind is looked at, so a letter
  // moves the highlight instead of being typed into the combo box's field.
  if (dialog_->DroppedList() >= 0) {
    DropListKey(key);
    return;
  }
  const ControlTemplate& t = *dialog_->Control(focus).tmpl;
  switch (t.kind) {
    case ControlKind::kEditText:
      if (IsSingleLineEdit(t)) {
        EditKey(key);
      } else {
        SummaryKey(key);
      }
      break;
    case ControlKind::kListBox:
      ListKey(key);
      break;
    case ControlKind::kComboBox:
      ComboKey(key);
      break;
    default:
      break;
  }
}

void DialogController::EditKey(const Key& key) {
  const int focus = dialog_->Focus();
  LineEditor& editor = editors_[focus];
  // A full copy, so that a refusal restores the cursor, selection and scroll along with the text.
  const LineEditor before = editor;
  if (editor.Apply(key, EditorWidth(focus)) != LineEditor::Result::kChanged)
    return;
  // The dialog judges the whole resulting text, not the key: a fifth 9 after "9999" is offered as
  // "99999". Keys that only move the cursor have returned above.
  if (!dialog_->AcceptsEdit(focus, editor.Text())) {
    // Refused as a numeric edit refuses a letter: nothing changes, and the
    // terminal beeps.
    editor = before;
    beep_ = true;
    return;
  }
  dialog_->UserEdit(focus, editor.Text());
}

// May leave the scroll out of range, as with Up at 0, which gives -1. The Sync at the end of
// HandleKey clamps it before it is shown.
void DialogController::SummaryKey(const Key& key) {
  const int focus = dialog_->Focus();
  const int rows = ContentRows(focus);
  int& scroll = scroll_[focus];
  switch (key.code) {
    case Key::kUp:
      --scroll;
      break;
    case Key::kDown:
      ++scroll;
      break;
    case Key::kPageUp:
      scroll -= rows;
      break;
    case Key::kPageDown:
      scroll += rows;
      break;
    case Key::kHome:
      scroll = 0;
      break;
    case Key::kEnd:
      // One past the last line on purpose: for 40 lines with 10 in view, Sync brings it back to
      // 30.
      scroll = static_cast<int>(Lines(focus).size());
      break;
    default:
      break;
  }
}

void DialogController::ListKey(const Key& key) {
  const int focus = dialog_->Focus();
  const ControlState& c = dialog_->Control(focus);
  const std::optional<int> row =
      ListRowFor(key, c.selection, c.entries, ContentRows(focus), true);
  // Staying on the same row, as with Down on the last one, is not reported to the dialog as a
  // selection.
  if (row && *row != c.selection) dialog_->UserSelect(focus, *row);
}

// Up and Down choose a row even while the list is closed; with nothing selected, both take row 0.
// Other keys, Home and End included, edit the field, whose text the next Sync refreshes after a
// row is chosen.
void DialogController::ComboKey(const Key& key) {
  const int focus = dialog_->Focus();
  const ControlState& c = dialog_->Control(focus);
  const int count = static_cast<int>(c.entries.size());
  if (key.code == Key::kUp || key.code == Key::kDown) {
    if (count == 0) return;
    int row =
        c.selection < 0 ? 0 : c.selection + (key.code == Key::kUp ? -1 : 1);
    row = std::clamp(row, 0, count - 1);
    if (row != c.selection) dialog_->UserSelect(focus, row);
    return;
  }
  EditKey(key);
}

}  // namespace brisk
