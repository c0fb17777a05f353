#include "frontends/tty/tty_host.h"

#include <algorithm>
#include <utility>

#include "frontends/tty/chooser_window.h"
#include "frontends/tty/dialog_window.h"
#include "frontends/tty/message_box.h"
#include "frontends/tty/question_box.h"
#include "frontends/tty/text_wrap.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {

std::string TooSmallMessage(CellSize screen, CellSize needed) {
  return "This terminal has " + std::to_string(screen.cols) + " x " +
         std::to_string(screen.rows) + " cells.\nThe wizard needs at least " +
         std::to_string(needed.cols) + " x " + std::to_string(needed.rows) +
         ": please make it larger.";
}

TtyHost::TtyHost(Terminal& terminal, std::string working_dir)
    : terminal_(&terminal), working_dir_(std::move(working_dir)) {}

void TtyHost::OpenDialog(Dialog& dialog) {
  dialogs_.push_back(std::make_unique<TtyDialogWindow>(dialog));
  open_.push_back(Open{dialogs_.back().get(), CellRect{}, false});
}

// RunModal nests: the dialog it waits for is the one on top of the stack.
void TtyHost::WaitForInput(Dialog&) { Step(*open_.back().window); }

void TtyHost::CloseDialog(Dialog&) {
  open_.pop_back();
  dialogs_.pop_back();
}

void TtyHost::ShowMessage(const Dialog* owner, std::string_view text,
                          std::string_view caption, MessageIcon icon) {
  if (ExitRequested()) return;
  MessageWindow window(owner, text, caption, icon);
  Run(window);
}

bool TtyHost::AskYesNo(const Dialog* owner, std::string_view text,
                       std::string_view caption, MessageIcon icon) {
  if (ExitRequested()) return false;
  QuestionWindow window(owner, text, caption, icon);
  Run(window);
  return window.Yes() && !ExitRequested();
}

std::optional<std::string> TtyHost::ChooseOpenFile(
    const Dialog* owner, const OpenFileRequest& request) {
  if (ExitRequested()) return std::nullopt;
  ChooserWindow window(*this, owner, request, working_dir_);
  Run(window);
  return window.Result();
}

const CellRect* TtyHost::FrameOf(const Dialog* dialog) const {
  if (dialog == nullptr) return nullptr;
  for (const Open& open : open_) {
    if (open.placed && open.window->ShownDialog() == dialog) {
      return &open.frame;
    }
  }
  return nullptr;
}

void TtyHost::Run(TtyWindow& window) {
  open_.push_back(Open{&window, CellRect{}, false});
  bool exit_sent = false;
  while (!window.Done()) {
    if (ExitRequested() && !exit_sent) {
      // Once only: a window that does not close on it still takes keys.
      exit_sent = true;
      window.OnExitRequest();
      continue;
    }
    Step(window);
  }
  open_.pop_back();
}

void TtyHost::Step(TtyWindow& window) {
  Redraw();
  const std::optional<Key> key = terminal_->WaitKey();
  if (!key || key->code == Key::kResize) return;
  if (key->code == Key::kRedraw) {
    terminal_->Repaint();
    return;
  }
  if (too_small_) return;
  window.HandleKey(*key);
}

void TtyHost::Redraw() {
  const CellSize screen = terminal_->Size();
  CellSize needed{0, 0};
  for (Open& open : open_) {
    open.window->Sync();
    const CellSize size = open.window->OuterSize(screen);
    needed.rows = std::max(needed.rows, size.rows);
    needed.cols = std::max(needed.cols, size.cols);
  }
  Canvas& canvas = terminal_->BeginFrame();
  too_small_ = needed.rows > screen.rows || needed.cols > screen.cols;
  if (too_small_) {
    // Nothing is placed meanwhile, so the windows keep their positions.
    const std::vector<std::string> lines =
        WrapText(TooSmallMessage(screen, needed), std::max(1, screen.cols));
    const int top =
        std::max(0, (screen.rows - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int col =
          std::max(0, (screen.cols - static_cast<int>(lines[i].size())) / 2);
      canvas.Text(top + static_cast<int>(i), col, lines[i], kStyleDesktop);
    }
    terminal_->EndFrame(std::nullopt);
    return;
  }

  std::optional<CellPoint> cursor;
  int bottom = 0;
  for (size_t i = 0; i < open_.size(); ++i) {
    Open& open = open_[i];
    const CellSize size = open.window->OuterSize(screen);
    const CellPoint wanted =
        open.window->WantedOrigin(screen, FrameOf(open.window->OwnerDialog()));
    const CellPoint at = KeepOnScreen(wanted, size, screen);
    open.frame = CellRect{at.row, at.col, size.rows, size.cols};
    open.placed = true;
    open.window->Placed(open.frame);
    const bool active = i + 1 == open_.size();
    const std::optional<CellPoint> at_cursor =
        open.window->Draw(canvas, open.frame, terminal_->ScreenLook(), active);
    if (active) cursor = at_cursor;
    bottom = std::max(bottom, open.frame.Bottom());
  }
  if (!open_.empty() && bottom < screen.rows) {
    std::string help = open_.back().window->HelpText();
    if (static_cast<int>(help.size()) > screen.cols) help.resize(screen.cols);
    canvas.Text(screen.rows - 1, 0, help, kStyleDesktop);
  }
  terminal_->EndFrame(cursor);
}

}  // namespace brisk
