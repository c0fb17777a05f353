#include "frontends/tty/line_editor.h"

#include <algorithm>
#include <utility>

namespace brisk {

void LineEditor::Reset(std::string text, bool cursor_at_end, int width) {
  text_ = std::move(text);
  cursor_ = cursor_at_end ? static_cast<int>(text_.size()) : 0;
  scroll_ = 0;
  Fit(width);
}

void LineEditor::ToEnd(int width) {
  cursor_ = static_cast<int>(text_.size());
  Fit(width);
}

LineEditor::Result LineEditor::Apply(const Key& key, int width) {
  const int size = static_cast<int>(text_.size());
  Result result = Result::kMoved;
  switch (key.code) {
    case Key::kChar:
      if (key.alt) return Result::kIgnored;
      text_.insert(text_.begin() + cursor_, key.ch);
      ++cursor_;
      result = Result::kChanged;
      break;
    case Key::kBackspace:
      if (cursor_ == 0) return Result::kIgnored;
      text_.erase(text_.begin() + cursor_ - 1);
      --cursor_;
      result = Result::kChanged;
      break;
    case Key::kDelete:
      if (cursor_ == size) return Result::kIgnored;
      text_.erase(text_.begin() + cursor_);
      result = Result::kChanged;
      break;
    case Key::kHome:
      cursor_ = 0;
      break;
    case Key::kEnd:
      cursor_ = size;
      break;
    case Key::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case Key::kRight:
      if (cursor_ < size) ++cursor_;
      break;
    default:
      return Result::kIgnored;
  }
  Fit(width);
  return result;
}

void LineEditor::Fit(int width) {
  width = std::max(1, width);
  const int size = static_cast<int>(text_.size());
  // The cursor needs a cell of its own, also behind the last character.
  if (cursor_ < scroll_) scroll_ = cursor_;
  if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
  // Show as much text as fits once the end is in view.
  scroll_ = std::min(scroll_, std::max(0, size - width + 1));
  scroll_ = std::max(0, scroll_);
}

std::string_view LineEditor::Visible(int width) const {
  std::string_view all(text_);
  if (scroll_ >= static_cast<int>(all.size())) return std::string_view();
  return all.substr(scroll_, std::max(0, width));
}

}  // namespace brisk
