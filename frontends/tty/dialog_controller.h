#ifndef BRISK_FRONTENDS_TTY_DIALOG_CONTROLLER_H_
#define BRISK_FRONTENDS_TTY_DIALOG_CONTROLLER_H_

#include <cstdint>
#include <vector>

#include "frontends/tty/cell_layout.h"
#include "frontends/tty/keys.h"
#include "frontends/tty/line_editor.h"
#include "ui/dialog.h"

namespace brisk {

// The terminal's side of one open Dialog (where the cursor of each edit is,
// how far each list is scrolled) and its keyboard. The keys of the dialog's
// vocabulary go to the Dialog, which decides what they do; the rest edit
// the focused control the way its kind of control is edited:
//
//   Tab, Shift+Tab, Enter, Escape, Space, arrows   Dialog::UserKey
//   Alt+Down, Alt+Up, F4    DialogKey::kDropDown (a combo box's list)
//   Alt+letter          Dialog::UserMnemonic (an ASCII letter or digit)
//   letter              Dialog::UserLetter where the Dialog takes it (a
//                       box's buttons)
// and, where the Dialog leaves them to the focused control:
//   arrows              choose a row of a list or combo box, scroll a
//                       read-only summary, move the cursor of an edit
//   PgUp, PgDn, Home, End   the same in bigger steps (in an open list,
//                       the highlight; a letter too)
//   typing, Backspace, Delete, Ctrl+U   edit the focused edit or combo box
//                       field (LineEditor)
class DialogController {
 public:
  explicit DialogController(Dialog& dialog);

  Dialog& ShownDialog() const { return *dialog_; }
  const DialogLayout& Layout() const { return layout_; }
  // Lays a resizable dialog out with `extra` cells more than its template
  // gives its client area (ComputeLayout); the edits and the summary keep
  // their text and scroll within their new size.
  void Grow(CellSize extra);
  CellSize Extra() const { return extra_; }

  // Brings this state in line with the dialog after it changed: an edit
  // whose text was set shows the new text, an edit that the dialog moved the
  // focus into has its whole text selected with the cursor at the end
  // (Dialog::SelectsTextOnEntry), lists, an open drop-down list and the
  // summary stay scrolled within their rows and show the selected (or
  // highlighted) row. Runs before and after every key; the front end calls
  // it before drawing too.
  void Sync();

  // Handles one key (see above).
  void HandleKey(const Key& key);

  // The edit state of edit or combo box `index`.
  const LineEditor& Editor(int index) const { return editors_[index]; }
  // The first row shown of list box or multi-line edit `index`.
  int Scroll(int index) const { return scroll_[index]; }
  // The lines that multi-line edit `index` shows, wrapped to its width.
  std::vector<std::string> Lines(int index) const;
  // Where the open drop-down list of a combo box (Dialog::DroppedList) is
  // drawn, frame included, relative to the client area: below its field, as
  // many rows as it has where they fit. Empty when no list is open.
  CellRect DropListCells() const;
  // The first row shown of the open drop-down list.
  int DropScroll() const { return drop_scroll_; }
  // Whether a key was refused since the last call (a letter in a numeric
  // edit, a digit past its limit: Dialog::AcceptsEdit), for the terminal
  // to beep or flash.
  bool TakeBeep();

 private:
  // The rows inside the open drop-down list's frame.
  int DropRows() const;
  void DropListKey(const Key& key);
  // A key that the Dialog left to the focused control.
  void ControlKey(const Key& key);
  void EditKey(const Key& key);
  void SummaryKey(const Key& key);
  void ListKey(const Key& key);
  void ComboKey(const Key& key);
  int ContentWidth(int index) const;
  // The width an edit's LineEditor scrolls in.
  int EditorWidth(int index) const;
  int ContentRows(int index) const;
  void ShowSelection(int index);

  Dialog* dialog_;
  CellSize extra_;
  DialogLayout layout_;
  uint64_t seen_focus_moves_ = 0;  // Dialog::FocusMoves at the last Sync
  std::vector<LineEditor> editors_;
  std::vector<int> scroll_;
  std::vector<int> shown_selection_;  // the selection Sync last scrolled to
  int shown_focus_ = -1;              // Dialog::Focus at the last Sync
  int shown_dropped_ = -1;            // Dialog::DroppedList at the last Sync
  int drop_scroll_ = 0;
  bool beep_ = false;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_DIALOG_CONTROLLER_H_
