#ifndef BRISK_FRONTENDS_TTY_TTY_HOST_H_
#define BRISK_FRONTENDS_TTY_TTY_HOST_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/tty/terminal.h"
#include "frontends/tty/tty_window.h"
#include "ui/host.h"

namespace brisk {

// The Host of the terminal front end. Each modal dialog (a page, a small
// dialog, a box) and the file chooser is a window on a stack, drawn over the
// ones below it; the top one takes the keys until it closes. The bottom row
// of the screen is the key-help line of the top window, and the windows are
// kept above it. A wait returns on an exit request (a signal), and the
// dialog layer closes what is open. While the screen is smaller than
// NeededScreen, a message asks for a larger terminal and says how to leave:
// the keys wait until it is large enough, but Escape ends the wizard (an
// exit request, so that every page stores what it showed and the settings
// are saved).
class TtyHost : public Host {
 public:
  // `working_dir`: the chooser's folder when a request names none.
  TtyHost(Terminal& terminal, std::string working_dir);

  void OpenDialog(Dialog& dialog) override;
  // Draws the windows and hands the next key to the dialog's window; returns
  // after it, or after a wake-up without a key (an exit request, a resize).
  void WaitForInput(Dialog& dialog) override;
  void CloseDialog(Dialog& dialog) override;
  // Kept, not written: standard error is the screen that curses draws on.
  // The front end writes them out once the terminal is restored.
  void ShowDiagnostic(std::string_view text) override;
  // The texts given to ShowDiagnostic, in order.
  const std::vector<std::string>& diagnostics() const { return diagnostics_; }
  // A full-screen pager (TtyTextWindow) over the windows open, until the user
  // closes it or an exit request arrives.
  void ShowText(const Dialog* owner, std::string_view caption,
                std::string_view text) override;

  // Draws every open window (or the "too small" message) and shows it.
  void Redraw();

 protected:
  void OpenChooser(FileChooser& chooser, const Dialog* owner) override;
  // As WaitForInput, for the chooser's window.
  void WaitForChooserInput(FileChooser& chooser) override;
  void CloseChooser(FileChooser& chooser) override;
  std::string WorkingFolder() const override { return working_dir_; }

 private:
  struct Open {
    std::unique_ptr<TtyWindow> window;
    CellRect frame;
    bool placed;
  };
  const CellRect* FrameOf(const Dialog* dialog) const;
  void Push(std::unique_ptr<TtyWindow> window);
  // Draws, waits for one key and hands it to the top window.
  void Step();

  Terminal* terminal_;
  std::string working_dir_;
  std::vector<Open> open_;
  std::vector<std::string> diagnostics_;
  bool too_small_ = false;
};

// The smallest screen the wizard works on: a page (68 x 23 cells) with the
// key-help line below it, 79 columns wide.
inline constexpr CellSize kMinimumScreen{24, 80};

// The screen that windows of the outer sizes `windows` need: kMinimumScreen,
// or more where a window and the key-help line below it need more.
CellSize NeededScreen(const std::vector<CellSize>& windows);

// The message shown on a screen of `screen` that is smaller than `needed`.
std::string TooSmallMessage(CellSize screen, CellSize needed);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TTY_HOST_H_
