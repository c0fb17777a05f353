#ifndef BRISK_FRONTENDS_TTY_LINE_EDITOR_H_
#define BRISK_FRONTENDS_TTY_LINE_EDITOR_H_

#include <string>
#include <string_view>

#include "frontends/tty/keys.h"

namespace brisk {

// The terminal's side of a one-line edit field: the text being edited (as
// bytes, UTF-8), the cursor, the selected text and how far the field is
// scrolled. The cursor, the selection and the scroll count characters, one
// to a cell, so that a letter of several bytes is one step. The text itself
// belongs to the Dialog; the front end hands it over after every change.
class LineEditor {
 public:
  // What a key did.
  enum class Result { kIgnored, kMoved, kChanged };

  // Starts over with `text`, the cursor at its end or its start, nothing
  // selected, unscrolled as far as `width` allows.
  void Reset(std::string text, bool cursor_at_end, int width);

  // Applies an editing key, then scrolls so that the cursor shows in a
  // field `width` cells wide:
  //   a character         typed at the cursor, over the selection if any
  //   Backspace, Delete   remove the selection, else the character before /
  //                       under the cursor
  //   Ctrl+U              clears the whole field
  //   Home, End           (also Ctrl+A, Ctrl+E) the start / the end
  //   Left, Right         one character; with a selection, its start / end
  // Every key but a character ends the selection.
  Result Apply(const Key& key, int width);

  // Selects the whole text with the cursor at its end, as when the focus
  // enters the field from the keyboard: typing then replaces the text.
  void SelectAll(int width);
  // Moves the cursor to the end, nothing selected.
  void ToEnd(int width);
  // Drops the selection; the cursor stays (the field lost the focus).
  void Deselect() { anchor_ = -1; }

  const std::string& Text() const { return text_; }
  // The cursor, 0 to the number of characters.
  int Cursor() const { return cursor_; }
  int Scroll() const { return scroll_; }
  // The selected characters [first, last); first == last when none are.
  int SelectionStart() const;
  int SelectionEnd() const;
  bool HasSelection() const { return SelectionStart() != SelectionEnd(); }
  // The part of the text that a field `width` cells wide shows.
  std::string_view Visible(int width) const;
  // Scrolls so that the cursor shows in a field `width` cells wide, with
  // as much of the text as fits (the field changed its width).
  void Fit(int width);

 private:
  int Length() const;
  size_t Offset(int index) const;
  // Removes the selected characters; false when none are selected.
  bool DeleteSelection();

  std::string text_;
  int cursor_ = 0;   // 0..Length(): the character the cursor stands on
  int anchor_ = -1;  // the other end of the selection, -1 for none
  int scroll_ = 0;   // first character shown
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_LINE_EDITOR_H_
