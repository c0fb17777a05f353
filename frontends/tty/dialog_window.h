#ifndef BRISK_FRONTENDS_TTY_DIALOG_WINDOW_H_
#define BRISK_FRONTENDS_TTY_DIALOG_WINDOW_H_

#include "frontends/tty/dialog_controller.h"
#include "frontends/tty/tty_window.h"
#include "ui/dialog.h"

namespace brisk {

// A Dialog as a terminal window. It opens at Dialog::Position() when the
// dialog has one (the pages move themselves to the shared page position),
// else at its template position relative to its owner's client area (the
// desktop: the screen's top-left corner), and reports where it was drawn
// with Dialog::UserMoved, in cells. Screen positions are cells: x the
// column, y the row.
class TtyDialogWindow : public TtyWindow {
 public:
  explicit TtyDialogWindow(Dialog& dialog);

  CellSize OuterSize(CellSize screen) const override;
  CellPoint WantedOrigin(CellSize screen, const CellRect* owner) const override;
  void Placed(const CellRect& frame) override;
  const Dialog* OwnerDialog() const override { return dialog_->Owner(); }
  const Dialog* ShownDialog() const override { return dialog_; }
  void Sync() override { controller_.Sync(); }
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;
  void HandleKey(const Key& key) override { controller_.HandleKey(key); }
  bool TakeBeep() override { return controller_.TakeBeep(); }
  // The keys that work on the focused control, what Enter presses
  // (Dialog::EnterTarget), and Escape; the keys of the list while a combo
  // box's list is open.
  std::string HelpText() const override;

 protected:
  Dialog& Shown() const { return *dialog_; }

 private:
  Dialog* dialog_;
  DialogController controller_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_DIALOG_WINDOW_H_
