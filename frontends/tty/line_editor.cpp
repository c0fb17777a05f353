/*
 * Edits one line of UTF-8 text and keeps the part on show around the cursor. Cursor, anchor and
 * scroll count characters; they become byte offsets only where the text is cut or changed. A
 * selection lies between anchor and cursor, and an anchor of -1 means there is none. Operations
 * that change the text or cursor end in Fit, so Visible should be given the same width they got.
 */
#include "frontends/tty/line_editor.h"

#include <algorithm>
#include <utility>

#include "text/utf8.h"

namespace brisk {

int LineEditor::Length() const { return static_cast<int>(Utf8Length(text_)); }

// Negative indexes are raised to 0 first, as the cast to size_t would turn them into huge ones.
size_t LineEditor::Offset(int index) const {
  return Utf8Offset(text_, static_cast<size_t>(std::max(0, index)));
}

// The anchor can lie on either side of the cursor. Without one, start and end are both the cursor,
// an empty range.
int LineEditor::SelectionStart() const {
  return anchor_ < 0 ? cursor_ : std::min(anchor_, cursor_);
}

int LineEditor::SelectionEnd() const {
  return anchor_ < 0 ? cursor_ : std::max(anchor_, cursor_);
}

void LineEditor::Reset(std::string text, bool cursor_at_end, int width) {
  text_ = std::move(text);
  cursor_ = cursor_at_end ? Length() : 0;
  anchor_ = -1;
  scroll_ = 0;
  Fit(width);
}

void LineEditor::ToEnd(int width) {
  cursor_ = Length();
  anchor_ = -1;
  Fit(width);
}

void LineEditor::SelectAll(int width) {
  cursor_ = Length();
  // Empty text gets no anchor, so there is never a selection of nothing here.
  anchor_ = cursor_ > 0 ? 0 : -1;
  Fit(width);
}

bool LineEditor::DeleteSelection() {
  if (!HasSelection()) {
    anchor_ = -1;
    return false;
  }
  const int first = SelectionStart();
  const size_t from = Offset(first);
  // Both offsets are worked out before the erase, while they still fit the text.
  text_.erase(from, Offset(SelectionEnd()) - from);
  cursor_ = first;
  anchor_ = -1;
  return true;
}

LineEditor::Result LineEditor::Apply(const Key& key, int width) {
  const int length = Length();
  Result result = Result::kMoved;
  switch (key.code) {
    case Key::kChar: {
      // Returns before the selection is deleted, so an Alt shortcut leaves the text as it was.
      if (key.alt) return Result::kIgnored;
      DeleteSelection();
      std::string typed;
      AppendUtf8(typed, key.ch);
      text_.insert(Offset(cursor_), typed);
      ++cursor_;
      result = Result::kChanged;
      break;
    }
    case Key::kBackspace:
      if (DeleteSelection()) {
        result = Result::kChanged;
        break;
      }
      if (cursor_ == 0) return Result::kIgnored;
      // Removes all bytes of one character: in "aé" with the cursor at 2, the offsets are 1 and 3,
      // so two bytes go.
      text_.erase(Offset(cursor_ - 1), Offset(cursor_) - Offset(cursor_ - 1));
      --cursor_;
      result = Result::kChanged;
      break;
    case Key::kDelete:
      if (DeleteSelection()) {
        result = Result::kChanged;
        break;
      }
      if (cursor_ == length) return Result::kIgnored;
      text_.erase(Offset(cursor_), Offset(cursor_ + 1) - Offset(cursor_));
      result = Result::kChanged;
      break;
    case Key::kClearLine:
      anchor_ = -1;
      if (text_.empty()) return Result::kIgnored;
      text_.clear();
      cursor_ = 0;
      result = Result::kChanged;
      break;
    case Key::kHome:
      anchor_ = -1;
      cursor_ = 0;
      break;
    case Key::kEnd:
      anchor_ = -1;
      cursor_ = length;
      break;
    case Key::kLeft:
      // With 2 to 5 selected, Left goes to 2 and not one step from the cursor. The anchor is
      // cleared only afterwards because SelectionStart reads it.
      if (HasSelection()) {
        cursor_ = SelectionStart();
      } else if (cursor_ > 0) {
        --cursor_;
      }
      anchor_ = -1;
      break;
    case Key::kRight:
      if (HasSelection()) {
        cursor_ = SelectionEnd();
      } else if (cursor_ < length) {
        ++cursor_;
      }
      anchor_ = -1;
      break;
    default:
      return Result::kIgnored;
  }
  Fit(width);
  return result;
}

void LineEditor::Fit(int width) {
  width = std::max(1, width);
  const int length = Length();
  // The cursor needs a cell of its own, also behind the last character.
  if (cursor_ < scroll_) scroll_ = cursor_;
  // With width 10, scroll 0 and the cursor at 12, scroll becomes 3 and the cursor stands in the
  // last cell.
  if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
  // Show as much text as fits once the end is in view.
  scroll_ = std::min(scroll_, std::max(0, length - width + 1));
  scroll_ = std::max(0, scroll_);
}

// The result points into text_, so it holds only until the text is next changed. The width is
// counted in characters.
std::string_view LineEditor::Visible(int width) const {
  const std::string_view all(text_);
  const size_t from = Offset(scroll_);
  if (from >= all.size()) return std::string_view();
  const std::string_view rest = all.substr(from);
  return rest.substr(0,
                     Utf8Offset(rest, static_cast<size_t>(std::max(0, width))));
}

}  // namespace brisk
