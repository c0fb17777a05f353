/*
 * Keeps the open windows on a stack, draws them from the bottom up before each wait, and hands the
 * key to the top one. Opening pushes a window, waiting runs one Step, and closing pops the top
 * whatever its argument, so windows must close in reverse order of opening. Redraw leaves two
 * things for later: the frames, by which owned windows are positioned, and too_small_, by which
 * Step decides whether the key may reach a window.
 */
#include "frontends/tty/tty_host.h"

#include <algorithm>
#include <utility>

#include "frontends/tty/box_window.h"
#include "frontends/tty/chooser_window.h"
#include "frontends/tty/dialog_window.h"
#include "frontends/tty/text_window.h"
#include "frontends/tty/text_wrap.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {

std::string TooSmallMessage(CellSize screen, CellSize needed) {
  return "This terminal has " + std::to_string(screen.cols) + " x " +
         std::to_string(screen.rows) + " cells.\nThe wizard needs at least " +
         std::to_string(needed.cols) + " x " + std::to_string(needed.rows) +
         ": please make it larger.\nEsc ends the wizard (the settings are "
         "saved, as with Exit).";
}

// Rows and columns grow separately, so they may come from different windows. A 23 x 68 window
// leaves the minimum of 24 x 80; one of 30 x 90 gives 31 x 90.
CellSize NeededScreen(const std::vector<CellSize>& windows) {
  CellSize needed = kMinimumScreen;
  for (const CellSize& size : windows) {
    // The key-help line takes the bottom row.
    needed.rows = std::max(needed.rows, size.rows + 1);
    needed.cols = std::max(needed.cols, size.cols);
  }
  return needed;
}

TtyHost::TtyHost(Terminal& terminal, std::string working_dir)
    : terminal_(&terminal), working_dir_(std::move(working_dir)) {}

void TtyHost::Push(std::unique_ptr<TtyWindow> window) {
  // Until Redraw sets placed, FrameOf passes over the window, so its empty frame positions
  // nothing.
  open_.push_back(Open{std::move(window), CellRect{}, false});
}

void TtyHost::OpenDialog(Dialog& dialog) {
  if (BoxOf(dialog) != nullptr) {
    Push(std::make_unique<TtyBoxWindow>(dialog));
  } else {
    Push(std::make_unique<TtyDialogWindow>(dialog));
  }
}

// RunModal nests: the dialog it waits for is the one on top of the stack.
void TtyHost::WaitForInput(Dialog&) { Step(); }

void TtyHost::CloseDialog(Dialog&) { open_.pop_back(); }

void TtyHost::OpenChooser(FileChooser& chooser, const Dialog* owner) {
  Push(std::make_unique<ChooserWindow>(chooser, owner));
}

void TtyHost::WaitForChooserInput(FileChooser&) { Step(); }

void TtyHost::CloseChooser(FileChooser&) { open_.pop_back(); }

void TtyHost::ShowDiagnostic(std::string_view text) {
  diagnostics_.emplace_back(text);
}

void TtyHost::ShowText(const Dialog* owner, std::string_view caption,
                       std::string_view text) {
  auto window = std::make_unique<TtyTextWindow>(caption, text, owner);
  // Push takes the ownership, but the window stays at its heap address, so this reference holds
  // until the pop below.
  const TtyTextWindow& view = *window;
  Push(std::move(window));
  while (!view.Done() && !ExitRequested()) Step();
  open_.pop_back();
}

// Null for no owner, or for one not open or not placed yet. The pointer goes into open_, so it
// must not be kept across a push or pop.
const CellRect* TtyHost::FrameOf(const Dialog* dialog) const {
  if (dialog == nullptr) return nullptr;
  for (const Open& open : open_) {
    if (open.placed && open.window->ShownDialog() == dialog) {
      return &open.frame;
    }
  }
  return nullptr;
}

void TtyHost::Step() {
  if (open_.empty()) return;
  Redraw();
  const std::optional<Key> key = terminal_->WaitKey();
  // The caller's loop gets the chance to see an exit request; after a resize, its next Step draws
  // at the new size.
  if (!key || key->code == Key::kResize) return;
  if (key->code == Key::kRedraw) {
    terminal_->Repaint();
    return;
  }
  if (too_small_) {
    // Nothing can be seen to work on; Escape still ends the wizard, as Exit
    // on the page would.
    if (key->code == Key::kEscape) RequestExit();
    return;
  }
  // Refers to the window, not to its entry in open_: if the key opens another window, the vector
  // may move its entries.
  TtyWindow& window = *open_.back().window;
  window.HandleKey(*key);
  if (window.TakeBeep()) terminal_->Beep();
}

void TtyHost::Redraw() {
  const CellSize screen = terminal_->Size();
  // The windows go above the key-help line.
  const CellSize desk{std::max(0, screen.rows - 1), screen.cols};
  std::vector<CellSize> sizes;
  // Every size is taken before anything is placed, because a single window that does not fit
  // replaces the whole picture with the message. sizes[i] belongs to open_[i].
  for (Open& open : open_) {
    open.window->Sync();
    sizes.push_back(open.window->OuterSize(desk));
  }
  const CellSize needed = NeededScreen(sizes);
  Canvas& canvas = terminal_->BeginFrame();
  too_small_ = needed.rows > screen.rows || needed.cols > screen.cols;
  if (too_small_) {
    // Nothing is placed meanwhile, so the windows keep their positions.
    const std::vector<std::string> lines =
        WrapText(TooSmallMessage(screen, needed), std::max(1, screen.cols));
    // Three lines on 20 rows start at row 8; a message taller than the screen starts at row 0, so
    // its beginning is what shows.
    const int top =
        std::max(0, (screen.rows - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int col = std::max(0, (screen.cols - CellCount(lines[i])) / 2);
      canvas.Text(top + static_cast<int>(i), col, lines[i], kStyleDesktop);
    }
    terminal_->EndFrame(std::nullopt);
    return;
  }

  std::optional<CellPoint> cursor;
  for (size_t i = 0; i < open_.size(); ++i) {
    Open& open = open_[i];
    const CellSize size = sizes[i];
    // An owner lies below the windows it owns, so its frame is already the one of this pass.
    const CellPoint wanted =
        open.window->WantedOrigin(desk, FrameOf(open.window->OwnerDialog()));
    // On 24 x 80 the desk has 23 rows: a window of 18 x 59 that wants row 8, column 24 moves to
    // row 5, column 21.
    const CellPoint at = KeepOnScreen(wanted, size, desk);
    open.frame = CellRect{at.row, at.col, size.rows, size.cols};
    open.placed = true;
    // Before Draw, since a window may lay out its content for the frame here, as the text pager
    // does.
    open.window->Placed(open.frame);
    const bool active = i + 1 == open_.size();
    const std::optional<CellPoint> at_cursor =
        open.window->Draw(canvas, open.frame, terminal_->ScreenLook(), active);
    // Lower windows are drawn too, but the cursor belongs to the one that takes the keys.
    if (active) cursor = at_cursor;
  }
  if (!open_.empty()) {
    // Not into the bottom-right cell, which some terminals scroll from.
    canvas.Text(screen.rows - 1, 0,
                FitCells(open_.back().window->HelpText(), screen.cols - 1),
                kStyleDesktop);
  }
  terminal_->EndFrame(cursor);
}

}  // namespace brisk
