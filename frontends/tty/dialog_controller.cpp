#include "frontends/tty/dialog_controller.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "frontends/tty/text_wrap.h"

namespace brisk {
namespace {

bool IsSingleLineEdit(const ControlTemplate& t) {
  return t.kind == ControlKind::kEditText && (t.style & kMultiLine) == 0;
}

bool HasEditor(const ControlTemplate& t) {
  return IsSingleLineEdit(t) || t.kind == ControlKind::kComboBox;
}

// The dialog's key for a terminal key, if it is one.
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
      return DialogKey::kUp;
    case Key::kDown:
      return DialogKey::kDown;
    case Key::kLeft:
      return DialogKey::kLeft;
    case Key::kRight:
      return DialogKey::kRight;
    case Key::kChar:
      if (key.ch == ' ' && !key.alt) return DialogKey::kSpace;
      break;
    default:
      break;
  }
  return std::nullopt;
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

void DialogController::Sync() {
  const int focus = dialog_->Focus();
  for (int i = 0; i < dialog_->ControlCount(); ++i) {
    const ControlState& c = dialog_->Control(i);
    if (HasEditor(*c.tmpl)) {
      if (editors_[i].Text() != c.text) {
        editors_[i].Reset(c.text, i == focus, ContentWidth(i));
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
  if (dialog_->FocusMoves() != seen_focus_moves_) {
    seen_focus_moves_ = dialog_->FocusMoves();
    if (focus >= 0 && HasEditor(*dialog_->Control(focus).tmpl)) {
      editors_[focus].ToEnd(ContentWidth(focus));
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
  const std::optional<DialogKey> dialog_key = VocabularyKey(key);
  if (key.code == Key::kChar && key.alt) {
    dialog_->UserMnemonic(key.ch);
  } else if (!dialog_key || !dialog_->UserKey(*dialog_key)) {
    ControlKey(key);
  }
  Sync();
}

void DialogController::ControlKey(const Key& key) {
  const int focus = dialog_->Focus();
  if (focus < 0) return;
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
  if (editor.Apply(key, ContentWidth(focus)) == LineEditor::Result::kChanged) {
    dialog_->UserEdit(focus, editor.Text());
  }
}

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
      scroll = static_cast<int>(Lines(focus).size());
      break;
    default:
      break;
  }
}

void DialogController::ListKey(const Key& key) {
  const int focus = dialog_->Focus();
  const ControlState& c = dialog_->Control(focus);
  const int count = static_cast<int>(c.entries.size());
  if (count == 0) return;
  const int selection = c.selection;
  const int rows = ContentRows(focus);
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
  if (row != selection) dialog_->UserSelect(focus, row);
}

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
