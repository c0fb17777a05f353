#include "frontends/tty/dialog_controller.h"

#include <algorithm>
#include <cctype>

#include "frontends/tty/text_wrap.h"

namespace brisk {
namespace {

bool IsSingleLineEdit(const ControlTemplate& t) {
  return t.kind == ControlKind::kEditText && (t.style & kMultiLine) == 0;
}

bool HasEditor(const ControlTemplate& t) {
  return IsSingleLineEdit(t) || t.kind == ControlKind::kComboBox;
}

bool IsArrow(Key::Code code) {
  return code == Key::kUp || code == Key::kDown || code == Key::kLeft ||
         code == Key::kRight;
}

bool Backwards(Key::Code code) {
  return code == Key::kUp || code == Key::kLeft;
}

char Lower(char ch) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

}  // namespace

DialogController::DialogController(Dialog& dialog)
    : dialog_(&dialog),
      layout_(ComputeLayout(dialog.Template())),
      editors_(dialog.ControlCount()),
      scroll_(dialog.ControlCount(), 0),
      shown_selection_(dialog.ControlCount(), -1) {
  for (int i = 0; i < dialog.ControlCount(); ++i) {
    if (HasEditor(*dialog.Control(i).tmpl)) {
      editors_[i].Reset(dialog.Control(i).text, false, ContentWidth(i));
    }
  }
  focus_ = dialog.InitialFocus();
  if (focus_ >= 0) SetFocus(focus_);
  Sync();
}

int DialogController::ContentWidth(int index) const {
  return ContentCells(*dialog_->Control(index).tmpl,
                      layout_.controls[index].body)
      .cols;
}

int DialogController::ContentRows(int index) const {
  return std::max(1, ContentCells(*dialog_->Control(index).tmpl,
                                  layout_.controls[index].body)
                         .rows);
}

std::vector<std::string> DialogController::Lines(int index) const {
  return WrapText(dialog_->Control(index).text, ContentWidth(index));
}

void DialogController::SetFocus(int index) {
  if (index < 0 || index >= dialog_->ControlCount()) return;
  focus_ = index;
  if (HasEditor(*dialog_->Control(index).tmpl)) {
    editors_[index].ToEnd(ContentWidth(index));
  }
}

void DialogController::Sync() {
  if (focus_ >= 0) {
    const ControlState& c = dialog_->Control(focus_);
    if (!c.enabled || !IsTabStop(c.tmpl->kind)) {
      const int next = dialog_->NextTabStop(focus_, true);
      focus_ = -1;
      if (next >= 0) SetFocus(next);
    }
  } else if (dialog_->InitialFocus() >= 0) {
    SetFocus(dialog_->InitialFocus());
  }
  for (int i = 0; i < dialog_->ControlCount(); ++i) {
    const ControlState& c = dialog_->Control(i);
    if (HasEditor(*c.tmpl)) {
      if (editors_[i].Text() != c.text) {
        editors_[i].Reset(c.text, i == focus_, ContentWidth(i));
      }
    } else if (c.tmpl->kind == ControlKind::kListBox) {
      const int count = static_cast<int>(c.entries.size());
      const int rows = ContentRows(i);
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
}

void DialogController::ShowSelection(int index) {
  const int selection = dialog_->Control(index).selection;
  if (selection < 0) return;
  const int rows = ContentRows(index);
  if (selection < scroll_[index]) scroll_[index] = selection;
  if (selection >= scroll_[index] + rows) scroll_[index] = selection - rows + 1;
}

void DialogController::HandleKey(const Key& key) {
  Sync();
  if (dialog_->Ended()) return;
  if (key.code == Key::kChar && key.alt) {
    Mnemonic(key.ch);
    return;
  }
  switch (key.code) {
    case Key::kTab:
      MoveFocus(true);
      return;
    case Key::kBackTab:
      MoveFocus(false);
      return;
    case Key::kEscape:
      dialog_->UserEscape();
      return;
    case Key::kEnter:
      dialog_->UserEnter(focus_);
      return;
    default:
      break;
  }
  if (focus_ < 0) return;
  const ControlTemplate& t = *dialog_->Control(focus_).tmpl;
  switch (t.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
      ButtonKey(key);
      break;
    case ControlKind::kAutoRadioButton:
      RadioKey(key);
      break;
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

void DialogController::MoveFocus(bool forward) {
  const int next = dialog_->NextTabStop(focus_, forward);
  if (next >= 0) SetFocus(next);
}

void DialogController::Mnemonic(char letter) {
  const int target = dialog_->MnemonicTarget(letter);
  if (target < 0) return;
  switch (dialog_->Control(target).tmpl->kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      dialog_->UserClick(target);
      break;
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kAutoRadioButton:
      SetFocus(target);
      dialog_->UserClick(target);
      break;
    default: {
      // A label's letter leads to the control after it.
      const int next = dialog_->NextTabStop(target, true);
      if (next >= 0) SetFocus(next);
      break;
    }
  }
}

void DialogController::ButtonKey(const Key& key) {
  if (key.code == Key::kChar && key.ch == ' ') {
    dialog_->UserClick(focus_);
  } else if (IsArrow(key.code)) {
    MoveFocus(!Backwards(key.code));
  }
}

void DialogController::RadioKey(const Key& key) {
  if (key.code == Key::kChar && key.ch == ' ') {
    dialog_->UserClick(focus_);
  } else if (IsArrow(key.code)) {
    // As on Windows, the arrows select the button they move to.
    const int next =
        dialog_->RadioNeighbour(focus_, Backwards(key.code) ? -1 : 1);
    if (next != focus_) {
      SetFocus(next);
      dialog_->UserClick(next);
    }
  }
}

void DialogController::EditKey(const Key& key) {
  LineEditor& editor = editors_[focus_];
  if (editor.Apply(key, ContentWidth(focus_)) == LineEditor::Result::kChanged) {
    dialog_->UserEdit(focus_, editor.Text());
  }
}

void DialogController::SummaryKey(const Key& key) {
  const int rows = ContentRows(focus_);
  int& scroll = scroll_[focus_];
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
      scroll = static_cast<int>(Lines(focus_).size());
      break;
    default:
      return;
  }
  Sync();
}

void DialogController::ListKey(const Key& key) {
  const ControlState& c = dialog_->Control(focus_);
  const int count = static_cast<int>(c.entries.size());
  if (count == 0) return;
  const int selection = c.selection;
  const int rows = ContentRows(focus_);
  int row = selection;
  switch (key.code) {
    case Key::kUp:
    case Key::kLeft:
      row = selection < 0 ? 0 : selection - 1;
      break;
    case Key::kDown:
    case Key::kRight:
      row = selection < 0 ? 0 : selection + 1;
      break;
    case Key::kPageUp:
      row = selection < 0 ? 0 : selection - rows;
      break;
    case Key::kPageDown:
      row = selection < 0 ? 0 : selection + rows;
      break;
    case Key::kHome:
      row = 0;
      break;
    case Key::kEnd:
      row = count - 1;
      break;
    case Key::kChar: {
      // A letter goes to the next row that starts with it.
      for (int k = 1; k <= count; ++k) {
        const int candidate = (std::max(selection, -1) + k) % count;
        const std::string& text = c.entries[candidate].text;
        if (!text.empty() && Lower(text[0]) == Lower(key.ch)) {
          row = candidate;
          break;
        }
      }
      break;
    }
    default:
      return;
  }
  row = std::clamp(row, 0, count - 1);
  if (row != selection) dialog_->UserSelect(focus_, row);
  Sync();
}

void DialogController::ComboKey(const Key& key) {
  const ControlState& c = dialog_->Control(focus_);
  const int count = static_cast<int>(c.entries.size());
  if (key.code == Key::kUp || key.code == Key::kDown) {
    if (count == 0) return;
    int row =
        c.selection < 0 ? 0 : c.selection + (key.code == Key::kUp ? -1 : 1);
    row = std::clamp(row, 0, count - 1);
    if (row != c.selection) dialog_->UserSelect(focus_, row);
    Sync();
    return;
  }
  EditKey(key);
}

}  // namespace brisk
