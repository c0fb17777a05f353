#include "frontends/tty/dialog_window.h"

#include "frontends/tty/dialog_view.h"
#include "resources/templates.h"

namespace brisk {

TtyDialogWindow::TtyDialogWindow(Dialog& dialog)
    : dialog_(&dialog), controller_(dialog) {}

CellSize TtyDialogWindow::OuterSize(CellSize) const {
  return WindowCells(dialog_->Template().rect);
}

CellPoint TtyDialogWindow::WantedOrigin(CellSize, const CellRect* owner) const {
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
  const ScreenPoint where{frame.col, frame.row};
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
  const bool page = dialog_->GetItemText(kIdCancel) == "Exit";
  return std::string(
             "Tab: move  Space: press  Arrows: choose  "
             "Enter: default  Esc: ") +
         (page ? "Exit" : "Cancel") + "  Alt+letter";
}

}  // namespace brisk
