#ifndef BRISK_FRONTENDS_TTY_TERMINAL_H_
#define BRISK_FRONTENDS_TTY_TERMINAL_H_

#include <optional>

#include "frontends/tty/canvas.h"
#include "frontends/tty/keys.h"

namespace brisk {

// The screen and keyboard that TtyHost drives: curses on a real terminal,
// a scripted fake in the tests.
class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual CellSize Size() const = 0;
  virtual Look ScreenLook() const = 0;
  // The screen to draw the next picture on, blanked in the desktop style.
  virtual Canvas& BeginFrame() = 0;
  // Shows the picture drawn since BeginFrame, with the cursor at `cursor`
  // (hidden when there is none).
  virtual void EndFrame(std::optional<CellPoint> cursor) = 0;
  // Waits for the next key. Returns nullopt when it woke for something
  // else: an exit request (ExitRequested()), or nothing in particular.
  virtual std::optional<Key> WaitKey() = 0;
  // Paints the whole screen anew at the next EndFrame (Ctrl+L).
  virtual void Repaint() {}
  // Sounds the terminal's bell, or flashes the screen where it has none.
  virtual void Beep() {}
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TERMINAL_H_
