#include "frontends/tty/question_box.h"

#include <algorithm>

#include "frontends/tty/dialog_view.h"
#include "frontends/tty/message_box.h"

namespace brisk {
namespace {

constexpr int kMargin = 2;
constexpr int kButtonCols = 10;
constexpr int kButtonGap = 2;
// Both buttons, the gap between them and the margins.
constexpr int kButtonsClient = 2 * kButtonCols + kButtonGap + 2 * kMargin;

CellSize QuestionSize(const MessageBoxLayout& layout) {
  return CellSize{layout.outer.rows,
                  std::max(layout.outer.cols, kButtonsClient + 2)};
}

}  // namespace

QuestionWindow::QuestionWindow(const Dialog* owner, std::string_view text,
                               std::string_view caption, MessageIcon icon)
    : owner_(owner), text_(text), caption_(caption), icon_(icon) {}

CellSize QuestionWindow::OuterSize(CellSize screen) const {
  return QuestionSize(LayoutMessageBox(text_, caption_, icon_, screen.cols));
}

CellPoint QuestionWindow::WantedOrigin(CellSize screen,
                                       const CellRect* owner) const {
  return CentredOverOwner(screen, owner, OuterSize(screen));
}

std::optional<CellPoint> QuestionWindow::Draw(Canvas& canvas,
                                              const CellRect& frame,
                                              const Look& look,
                                              bool active) const {
  const MessageBoxLayout layout =
      LayoutMessageBox(text_, caption_, icon_, canvas.Size().cols);
  DrawMessageBody(canvas, frame, layout, caption_, icon_, active);
  const int row = frame.row + 1;
  const int col = frame.col + 1;
  const int client_cols = frame.cols - 2;
  const int first = col + (client_cols - (2 * kButtonCols + kButtonGap)) / 2;
  // The focused button is the one Enter presses, and is drawn as the
  // default.
  DrawButton(canvas, row + layout.button_row, first, kButtonCols, kButtonCols,
             "&Yes", yes_focused_, active && yes_focused_, true, look);
  DrawButton(canvas, row + layout.button_row, first + kButtonCols + kButtonGap,
             kButtonCols, kButtonCols, "&No", !yes_focused_,
             active && !yes_focused_, true, look);
  return std::nullopt;
}

void QuestionWindow::HandleKey(const Key& key) {
  switch (key.code) {
    case Key::kEnter:
      answer_ = yes_focused_;
      break;
    case Key::kEscape:
      answer_ = false;
      break;
    case Key::kTab:
    case Key::kBackTab:
    case Key::kLeft:
    case Key::kRight:
    case Key::kUp:
    case Key::kDown:
      yes_focused_ = !yes_focused_;
      break;
    case Key::kChar:
      if (key.ch == ' ') {
        answer_ = yes_focused_;
      } else if (key.ch == 'y' || key.ch == 'Y') {
        answer_ = true;
      } else if (key.ch == 'n' || key.ch == 'N') {
        answer_ = false;
      }
      break;
    default:
      break;
  }
}

std::string QuestionWindow::HelpText() const {
  return "Y: Yes  N or Esc: No  Tab: the other button  Enter: the focused one";
}

}  // namespace brisk
