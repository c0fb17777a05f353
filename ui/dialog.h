#ifndef BRISK_UI_DIALOG_H_
#define BRISK_UI_DIALOG_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/dialog_template.h"

namespace brisk {

class DialogProc;

// One row of a list box or combo box.
struct ListEntry {
  std::string text;
  long data = 0;
};

// The state of one control of an open dialog.
struct ControlState {
  const ControlTemplate* tmpl = nullptr;
  std::string text;  // caption, edit text, or the combo box's edit field
  bool checked = false;
  bool enabled = true;
  std::vector<ListEntry> entries;  // list box and combo box rows
  int selection = -1;              // selected row, -1 for none
  int limit = 0;  // the most characters the user may type into an edit; 0:
                  // no limit (LimitText)
};

// A point on the screen in pixels (the front end's own unit).
struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(ScreenPoint, ScreenPoint) = default;
};

// The keys that every dialog understands, whatever keyboard they come from.
// A front end turns its own key events into these, Alt with a letter into
// Dialog::UserMnemonic and a click into Dialog::UserFocus and UserClick;
// what they do is decided by the Dialog, the same way for every front end.
// Other keys (what is typed, an edit's cursor keys, the rows of a list or
// combo box) belong to the focused control: the front end edits it as its
// kind of control is edited and hands the result over with UserEdit,
// UserSelect or UserHighlight.
enum class DialogKey {
  kTab,
  kShiftTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kSpace,
  kEnter,
  kEscape,
  kDropDown,  // Alt+Down or F4: opens (or closes) a combo box's list
};

// The state of one open dialog, built from its template. It stands where the
// Windows dialog manager stood: dialog procedures address controls by number,
// front ends render the state and forward the user's input through the User*
// calls, which apply the control semantics the same way for every front end.
//
// Control numbers that do not exist (or -1) are ignored by setters and read
// as empty/unchecked/disabled by getters, as the dialog manager does.
class Dialog {
 public:
  // `owner` is the dialog that opened this one, nullptr for the desktop.
  Dialog(const DialogTemplate& tmpl, DialogProc& proc, const Dialog* owner);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  const DialogTemplate& Template() const { return *tmpl_; }
  // The procedure that the dialog's commands go to.
  const DialogProc& Procedure() const { return *proc_; }
  const Dialog* Owner() const { return owner_; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  const ControlState& Control(int index) const { return controls_[index]; }
  // Index of the first control with number `id`; -1 when there is none.
  int IndexOf(int id) const;

  // Runs the procedure's OnInit once, then puts the focus on the first tab
  // stop. Called by RunModal before showing.
  void Init();

  // ---- For dialog procedures, by control number ----
  void SetItemText(int id, std::string_view text);
  std::string GetItemText(int id) const;
  void CheckButton(int id, bool checked);
  bool IsButtonChecked(int id) const;
  // Checks `check_id` and clears every other button numbered first..last.
  void CheckRadioButton(int first_id, int last_id, int check_id);
  void EnableItem(int id, bool enabled);
  bool IsItemEnabled(int id) const;
  // The most characters the user may type into edit `id` (0: no limit).
  // Texts that the procedure sets are not cut.
  void LimitText(int id, int max_chars);

  // List box and combo box rows. A sorted list box inserts in order (byte
  // comparison, as strcmp); others append. Returns the new row's index, or
  // -1 when `id` is not a list or combo box.
  int AddString(int id, std::string_view text);
  // Inserts at `index` (-1 or past the end: at the end), never sorting.
  int InsertString(int id, int index, std::string_view text);
  // Removes row `index`; a removed selected row leaves nothing selected.
  bool DeleteString(int id, int index);
  void ResetContent(int id);
  int GetCount(int id) const;
  std::string GetString(int id, int index) const;  // "" when out of range
  int GetCurSel(int id) const;
  // Selects row `index` (-1: none); a combo box's edit field shows its text.
  void SetCurSel(int id, int index);
  void SetItemData(int id, int index, long data);
  long GetItemData(int id, int index) const;

  // Screen position of the window frame's top-left corner. Until the
  // procedure or the front end sets it, HasPosition() is false and the front
  // end places the window at its template position relative to its owner.
  bool HasPosition() const { return has_position_; }
  ScreenPoint Position() const { return position_; }
  // The procedure moves the window (the front end follows).
  void MoveTo(ScreenPoint point);

  // Ends the dialog with `result`; later input is ignored.
  void End(int result);
  bool Ended() const { return ended_; }
  int Result() const { return result_; }

  // ---- The keyboard focus ----
  // Index of the control that has the focus; -1 when none has (the dialog has
  // no enabled tab stop). Init puts it on the first tab stop and the keys
  // move it; when the procedure has disabled the focused control, the focus
  // goes on to the next tab stop once the procedure returns.
  int Focus() const { return focus_; }
  // Goes up every time the dialog itself moves the focus (opening, Tab, an
  // arrow, a mnemonic, the focused control disabled), also when it lands on
  // the control that had it; not for UserFocus. Such a move enters the
  // control as the keyboard does: an edit's text is selected, so that typing
  // replaces it.
  uint64_t FocusMoves() const { return focus_moves_; }
  // The user put the focus on control `index`, by clicking it. Ignored unless
  // the control is an enabled tab stop.
  void UserFocus(int index);
  // The procedure puts the focus on control `id`, as a key would move it
  // there (FocusMoves goes up; an edit's text is selected); in OnInit,
  // instead of the first tab stop. Ignored unless the control is an enabled
  // tab stop.
  void SetFocusItem(int id);
  // Whether the dialog's own focus moves (FocusMoves) select the whole text
  // of control `index` when they enter it, so that typing replaces a
  // pre-filled text: true for a single-line edit the user can change and for
  // the edit field of a combo box. A front end selects the text then and
  // leaves the selection to the control's own editing from there on.
  bool SelectsTextOnEntry(int index) const;

  // ---- The default button and Enter ----
  // The push button that Enter presses now (EnterTarget) is the one drawn as
  // the default button: a push button while it has the focus, else the
  // template's DEFPUSHBUTTON, which gets the look back as soon as the focus
  // is on a control that is not a push button. -1 when there is none.
  int DefaultLook() const;
  // The index of the button that Enter presses now (UserEnter with the
  // focus where it is): the focused enabled push button, else the default
  // button while it is enabled. -1 when Enter presses no button: the default
  // button is disabled, or the dialog has none (Enter then sends command 1),
  // or a combo box's list is open (Enter takes its highlighted row).
  int EnterTarget() const;

  // ---- A combo box's drop-down list ----
  // The combo box whose list is open, -1 when none is. DialogKey::kDropDown
  // opens the list of the focused combo box (when it has rows) with its
  // selected row highlighted (none when the edit field matches no row).
  // While it is open: Up and Down move the highlight, Enter and kDropDown
  // choose the highlighted row (UserSelect) and close the list, Escape
  // closes it and changes nothing, Tab and Shift+Tab choose, close and move
  // on; a mnemonic or any move of the focus closes it without choosing.
  int DroppedList() const { return dropped_; }
  // The highlighted row of the open list, -1 for none.
  int DropHighlight() const { return highlight_; }
  // The user highlighted row `row` of the open list (a letter, Page Down,
  // the mouse). Ignored when no list is open or the row does not exist.
  void UserHighlight(int row);

  // ---- For front ends and tests: the user's input ----
  // Key `key`, with the focus where Focus() says:
  //   Tab, Shift+Tab  the next / previous tab stop (NextTabStop)
  //   Enter           UserEnter(Focus())
  //   Escape          UserEscape()
  //   Space           a click on the focused button, check box or radio
  //                   button
  //   arrows          on a radio button: the next (Down, Right) or previous
  //                   (Up, Left) enabled button of its group gets the focus
  //                   and is clicked, so that it is selected; on a push
  //                   button or check box: the focus moves to the next or
  //                   previous tab stop, as with Tab
  //   kDropDown       opens the focused combo box's list (DroppedList)
  // While a combo box's list is open the keys work the list (DroppedList).
  // Returns whether the dialog took the key (TakesKey); a key it does not
  // take is the focused control's own, e.g. Space or an arrow in an edit.
  bool UserKey(DialogKey key);
  // Whether UserKey(key) would take the key now: false once the dialog has
  // ended; for Space and the arrows unless the focus is on a button, check
  // box or radio button (or a list is open: then Up and Down are taken, Left,
  // Right and Space are not); for kDropDown unless the focus is on an
  // enabled combo box with rows.
  bool TakesKey(DialogKey key) const;
  // Alt with `letter` (either case): the control that MnemonicTarget finds.
  // A push button is pressed and the focus stays where it is; a check box
  // or radio button gets the focus and is clicked; a static text or group
  // box passes the focus to the next tab stop after it. Returns false, and
  // does nothing, when no enabled caption marks the letter.
  bool UserMnemonic(char letter);
  // Whether a letter typed without Alt works as its mnemonic too, while the
  // focus is on a button (TakesLetter). Off unless the procedure turns it on
  // (in OnInit): a box's buttons answer their letters, while on a page a
  // letter typed on a button does nothing.
  void SetPlainMnemonics(bool on) { plain_mnemonics_ = on; }
  bool PlainMnemonics() const { return plain_mnemonics_; }
  // Whether UserLetter(letter) would take the letter now: PlainMnemonics,
  // the focus on a button, check box or radio button (a control that takes
  // no text), no list open, and a caption that marks the letter
  // (MnemonicTarget).
  bool TakesLetter(char letter) const;
  // A letter (or digit) typed without Alt: UserMnemonic(letter) when
  // TakesLetter(letter); otherwise nothing. Returns whether it was taken.
  bool UserLetter(char letter);

  // ---- The user's input, by control index ----
  // A click (or Space) on control `index`. Ignored when the control is
  // disabled or not a button/check box/radio button. An automatic check box
  // toggles itself, an automatic radio button selects itself and clears the
  // rest of its group; a plain check box changes only if the procedure says
  // so. Then the procedure receives the control's number as a command.
  void UserClick(int index);
  // Whether edit `index` takes `text` from the user in place of the text it
  // holds: an edit with the kNumber style takes only the digits 0 to 9, and
  // one with a limit (LimitText) no text longer than the limit (counted in
  // characters) unless it is no longer than what it holds now, so that a
  // text set longer can still be shortened. True for any other control. A
  // front end refuses what is not taken the way the platform refuses a key
  // in a numeric edit: the text stays, and the terminal beeps or flashes.
  bool AcceptsEdit(int index, std::string_view text) const;
  // The user changed the text of an edit or of the combo box's edit field
  // (which then has no selected row unless the text equals a row). A text
  // that AcceptsEdit refuses changes nothing, and false is returned.
  bool UserEdit(int index, std::string text);
  // The user chose row `row` of a list box or combo box.
  void UserSelect(int index, int row);
  // Enter with the focus on control `focus_index` (-1: none): a focused push
  // button is pressed; otherwise the default push button (command 1 when the
  // dialog has none).
  void UserEnter(int focus_index);
  // Escape or the close box: command 2.
  void UserEscape();
  // The window system moved the window (or reports where it was placed).
  void UserMoved(ScreenPoint point);

  // ---- Keyboard navigation helpers shared by front ends ----
  // The next enabled tab stop after (forward) or before `from_index`,
  // wrapping around; -1 when there is none. from_index -1 starts at the edge.
  // A radio group is one tab stop, entered at its checked button (its first
  // enabled button when none is checked); the arrows move within it
  // (RadioNeighbour).
  int NextTabStop(int from_index, bool forward) const;
  // First and one-past-last control index of the radio group of `index`.
  std::pair<int, int> RadioGroup(int index) const;
  // The index of the enabled radio button `delta` steps from `index` within
  // its group, wrapping; `index` itself when there is no other.
  int RadioNeighbour(int index, int delta) const;
  // Index of the DEFPUSHBUTTON, -1 when there is none.
  int DefaultButton() const;
  // Where focus goes when the dialog opens: the first enabled tab stop.
  int InitialFocus() const { return NextTabStop(-1, true); }
  // Index of the first enabled control whose caption marks `letter` (either
  // case) as its mnemonic (ParseCaption); -1 when there is none. Edits, list
  // boxes and combo boxes hold content, not a caption, and are never found.
  int MnemonicTarget(char letter) const;

  // Goes up on every change of what is shown (texts, checks, enables, rows,
  // selection, position, end), so a front end can tell when to redraw.
  uint64_t Revision() const { return revision_; }

 private:
  ControlState* Find(int id);
  const ControlState* Find(int id) const;
  void Touch() { ++revision_; }
  // Sends command `id` to the procedure, then settles the focus.
  void Command(int id);
  // The dialog moves the focus to `index` (FocusMoves goes up).
  void MoveFocus(int index);
  // Moves the focus off a control that is disabled now, or onto the first
  // tab stop when nothing has it.
  void SettleFocus();
  // Closes the open list, choosing its highlighted row when `choose`.
  void CloseList(bool choose);
  // A key while a list is open.
  void ListOpenKey(DialogKey key);

  const DialogTemplate* tmpl_;
  DialogProc* proc_;
  const Dialog* owner_;
  std::vector<ControlState> controls_;
  bool has_position_ = false;
  ScreenPoint position_;
  int focus_ = -1;
  uint64_t focus_moves_ = 0;
  int dropped_ = -1;    // the combo box whose list is open
  int highlight_ = -1;  // its highlighted row
  bool initialised_ = false;
  bool plain_mnemonics_ = false;
  bool ended_ = false;
  int result_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace brisk

#endif  // BRISK_UI_DIALOG_H_
