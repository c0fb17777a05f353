/*
 * Puts a Dialog on the terminal as a window. The size and origin asked for come from the dialog's
 * template, in cells, until the dialog has a position of its own. The frame handed to Placed is
 * what counts in the end: its surplus over the template goes to the controller, its corner to the
 * dialog. Drawing works on the controller's state, while the help line is read from the dialog as
 * it stands.
 */
#include "frontends/tty/dialog_window.h"

#include <algorithm>

#include "frontends/tty/dialog_view.h"
#include "frontends/tty/tty_host.h"
#include "resources/caption.h"
#include "resources/templates.h"

namespace brisk {

TtyDialogWindow::TtyDialogWindow(Dialog& dialog)
    : dialog_(&dialog), controller_(dialog) {}

CellSize TtyDialogWindow::OuterSize(CellSize screen) const {
  const CellSize base = WindowCells(dialog_->Template().rect);
  if (!dialog_->Template().resizable) return base;
  // Into what the terminal has beyond the smallest one the wizard works
  // on, to the right and down from where the page stands.
  const CellPoint at = WantedOrigin(screen, nullptr);
  // The second bound keeps the bottom edge on the screen: with 40 rows, a page of 20 rows standing
  // at row 5 can gain at most 15. The columns work the same way.
  const int rows = std::min(screen.rows + 1 - kMinimumScreen.rows,
                            screen.rows - at.row - base.rows);
  const int cols = std::min(screen.cols - kMinimumScreen.cols,
                            screen.cols - at.col - base.cols);
  // A negative surplus counts as none, so the template's size is the least asked for, even on a
  // screen too small for it.
  return CellSize{base.rows + std::max(0, rows), base.cols + std::max(0, cols)};
}

CellPoint TtyDialogWindow::WantedOrigin(CellSize, const CellRect* owner) const {
  // The dialog's own position is absolute, so the owner plays no part. The axes swap here: x is
  // the column, but CellPoint takes the row first.
  if (dialog_->HasPosition()) {
    const ScreenPoint p = dialog_->Position();
    return CellPoint{p.y, p.x};
  }
  const DialogRect& r = dialog_->Template().rect;
  CellPoint at{RowOf(r.y), ColumnOf(r.x)};
  if (owner != nullptr) {
    // Relative to the owner's client area, inside its frame.
    at.row += owner->row + 1;
    at.col += owner->col + 1;
  }
  return at;
}

void TtyDialogWindow::Placed(const CellRect& frame) {
  const CellSize base = WindowCells(dialog_->Template().rect);
  controller_.Grow(CellSize{std::max(0, frame.rows - base.rows),
                            std::max(0, frame.cols - base.cols)});
  const ScreenPoint where{frame.col, frame.row};
  // Placing the window at the same cell again reports nothing.
  if (!dialog_->HasPosition() || dialog_->Position() != where) {
    dialog_->UserMoved(where);
  }
}

std::optional<CellPoint> TtyDialogWindow::Draw(Canvas& canvas,
                                               const CellRect& frame,
                                               const Look& look,
                                               bool active) const {
  return DrawDialog(canvas, controller_, frame, look, active);
}

std::string TtyDialogWindow::HelpText() const {
  if (dialog_->DroppedList() >= 0) {
    return "Arrows: choose  Enter: take it  Esc: close the list";
  }
  std::string help = "Tab: move";
  const int focus = dialog_->Focus();
  // A negative focus is no index and must not reach Control().
  if (focus >= 0) {
    const ControlTemplate& t = *dialog_->Control(focus).tmpl;
    switch (t.kind) {
      case ControlKind::kPushButton:
      case ControlKind::kDefPushButton:
        help += "  Space: press";
        break;
      case ControlKind::kCheckBox:
      case ControlKind::kAutoCheckBox:
        help += "  Space: check";
        break;
      case ControlKind::kAutoRadioButton:
      case ControlKind::kListBox:
        help += "  Arrows: choose";
        break;
      case ControlKind::kComboBox:
        help += "  Arrows, Alt+Down: choose";
        break;
      case ControlKind::kEditText:
        help += (t.style & kMultiLine) != 0 ? "  Arrows: scroll"
                                            : "  Ctrl+U: clear";
        break;
      case ControlKind::kLText:
      case ControlKind::kGroupBox:
        break;
    }
  }
  // What Enter presses now: the focused push button or the default one.
  const int enter = dialog_->EnterTarget();
  if (enter >= 0) {
    help += "  Enter: " + ParseCaption(dialog_->Control(enter).text).text;
  }
  // A page is told from other dialogs only by its Cancel button reading exactly "Exit"; any other
  // wording there gives "Esc: Cancel".
  const bool page = dialog_->GetItemText(kIdCancel) == "Exit";
  help += page ? "  Esc: Exit" : "  Esc: Cancel";
  return help + "  Alt+letter";
}

}  // namespace brisk
