#ifndef BRISK_FRONTENDS_TTY_TTY_WINDOW_H_
#define BRISK_FRONTENDS_TTY_TTY_WINDOW_H_

#include <optional>
#include <string>

#include "frontends/tty/canvas.h"
#include "frontends/tty/keys.h"

namespace brisk {
class Dialog;
}

namespace brisk {

// One modal window on the terminal: a dialog, a box or the file chooser. The
// host keeps the open ones in a stack, draws them bottom to top and gives the
// keys to the top one.
class TtyWindow {
 public:
  virtual ~TtyWindow() = default;

  // Its outer size, the frame included, on a screen of `screen` cells.
  virtual CellSize OuterSize(CellSize screen) const = 0;
  // Where it wants its top-left corner. `owner` is the frame of the window
  // of its owner dialog when that is open, nullptr for the desktop.
  virtual CellPoint WantedOrigin(CellSize screen,
                                 const CellRect* owner) const = 0;
  // The host drew it in `frame` (moved onto the screen where needed).
  virtual void Placed(const CellRect& frame) { (void)frame; }
  // The dialog that owns it (nullptr: the desktop) and the dialog it shows
  // (nullptr when it is not a dialog), to find owners' frames.
  virtual const Dialog* OwnerDialog() const = 0;
  virtual const Dialog* ShownDialog() const { return nullptr; }

  // Brings its state in line with what changed behind it; before drawing.
  virtual void Sync() {}
  // Draws it in `frame`; returns where the terminal's cursor belongs.
  virtual std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                        const Look& look,
                                        bool active) const = 0;
  // Hands one key to what the window shows. Whether that ends it is the
  // dialog's or the chooser's to say, not the window's.
  virtual void HandleKey(const Key& key) = 0;
  // Whether the keys handed to it since the last call held one it refused,
  // for the host to beep.
  virtual bool TakeBeep() { return false; }
  // A line of key help for the bottom of the screen.
  virtual std::string HelpText() const = 0;
};

// The top-left corner for a window of `size` that wants `wanted`: moved the
// least so that the whole window is on a `screen`; (0, 0) where it cannot
// be.
CellPoint KeepOnScreen(CellPoint wanted, CellSize size, CellSize screen);

// The top-left corner that centres `size` over `over`.
CellPoint CentreOver(const CellRect& over, CellSize size);

// The top-left corner that centres `size` over the frame of the owner's
// window, `owner`, or over a `screen` when that is nullptr.
CellPoint CentreOverOwner(CellSize screen, const CellRect* owner,
                          CellSize size);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TTY_WINDOW_H_
