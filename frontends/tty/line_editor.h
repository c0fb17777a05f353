#ifndef BRISK_FRONTENDS_TTY_LINE_EDITOR_H_
#define BRISK_FRONTENDS_TTY_LINE_EDITOR_H_

#include <string>
#include <string_view>

#include "frontends/tty/keys.h"

namespace brisk {

// The terminal's side of a one-line edit field: the text being edited, the
// cursor and how far the field is scrolled. The text itself belongs to the
// Dialog; the front end hands it over after every change.
class LineEditor {
 public:
  // What a key did.
  enum class Result { kIgnored, kMoved, kChanged };

  // Starts over with `text`, the cursor at its end or its start, unscrolled
  // as far as `width` allows.
  void Reset(std::string text, bool cursor_at_end, int width);

  // Applies an editing key: a printable character is typed at the cursor,
  // Backspace and Delete remove the character before / under it, Home, End,
  // Left and Right move it. Then scrolls so that the cursor shows in a
  // field `width` cells wide.
  Result Apply(const Key& key, int width);

  // Moves the cursor to the end (the field gets the focus).
  void ToEnd(int width);

  const std::string& Text() const { return text_; }
  int Cursor() const { return cursor_; }
  int Scroll() const { return scroll_; }
  // The part of the text that a field `width` cells wide shows.
  std::string_view Visible(int width) const;
  // Scrolls so that the cursor shows in a field `width` cells wide, with
  // as much of the text as fits (the field changed its width).
  void Fit(int width);

 private:
  std::string text_;
  int cursor_ = 0;  // 0..size: the character the cursor stands on
  int scroll_ = 0;  // first character shown
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_LINE_EDITOR_H_
