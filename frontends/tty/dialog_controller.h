#ifndef BRISK_FRONTENDS_TTY_DIALOG_CONTROLLER_H_
#define BRISK_FRONTENDS_TTY_DIALOG_CONTROLLER_H_

#include <vector>

#include "frontends/tty/cell_layout.h"
#include "frontends/tty/keys.h"
#include "frontends/tty/line_editor.h"
#include "ui/dialog.h"

namespace brisk {

// The terminal's state for one open Dialog (which control has the focus,
// where the cursor of each edit is, how far each list is scrolled) and the
// keyboard: every key becomes the Dialog call that a click or a key press
// on a real dialog makes.
//
//   Tab, Shift+Tab      next / previous tab stop (Dialog::NextTabStop)
//   Enter               Dialog::UserEnter with the focused control
//   Escape              Dialog::UserEscape (Exit on the pages)
//   Alt+letter          the control whose caption marks that letter with '&'
//   Space               clicks the focused button, check box or radio button
//   arrows              move within a radio group (clicking the button they
//                       reach), choose a row of a list or combo box, scroll
//                       a read-only summary, move the cursor of an edit;
//                       on buttons and check boxes they move the focus
//   PgUp, PgDn, Home, End   the same in bigger steps
//   typing, Backspace, Delete   edit the focused edit or combo box field
class DialogController {
 public:
  explicit DialogController(Dialog& dialog);

  Dialog& ShownDialog() const { return *dialog_; }
  const DialogLayout& Layout() const { return layout_; }
  // The focused control's index, -1 when the dialog has no tab stop.
  int Focus() const { return focus_; }
  // Moves the focus to `index` (an edit's cursor goes to the end of its
  // text, as selecting the whole text on Windows leaves it).
  void SetFocus(int index);

  // Brings this state in line with the dialog after its procedure changed
  // it: the focus leaves a control that was disabled, an edit whose text
  // was set shows the new text, lists and the summary stay scrolled within
  // their rows and show the selected row. Runs before every key; the front
  // end calls it before drawing too.
  void Sync();

  // Handles one key (see above).
  void HandleKey(const Key& key);

  // The edit state of edit or combo box `index`.
  const LineEditor& Editor(int index) const { return editors_[index]; }
  // The first row shown of list box or multi-line edit `index`.
  int Scroll(int index) const { return scroll_[index]; }
  // The lines that multi-line edit `index` shows, wrapped to its width.
  std::vector<std::string> Lines(int index) const;

 private:
  void MoveFocus(bool forward);
  void Mnemonic(char letter);
  void ButtonKey(const Key& key);
  void RadioKey(const Key& key);
  void EditKey(const Key& key);
  void SummaryKey(const Key& key);
  void ListKey(const Key& key);
  void ComboKey(const Key& key);
  int ContentWidth(int index) const;
  int ContentRows(int index) const;
  void ShowSelection(int index);

  Dialog* dialog_;
  DialogLayout layout_;
  int focus_ = -1;
  std::vector<LineEditor> editors_;
  std::vector<int> scroll_;
  std::vector<int> shown_selection_;  // the selection Sync last scrolled to
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_DIALOG_CONTROLLER_H_
