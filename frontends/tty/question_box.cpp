/*
 * Draws the Yes and No buttons of a question box and turns keys into an answer. The state is the
 * focused button and an answer that stays unset until a key or an exit request gives one; moving
 * the focus never closes the box.
 */
#include "frontends/tty/question_box.h"

#include "frontends/tty/dialog_view.h"

namespace brisk {
namespace {

constexpr int kMargin = 2;
constexpr int kButtonCols = 10;
constexpr int kButtonGap = 2;

}  // namespace

// Both buttons, the gap between them and the margins.
int QuestionWindow::ButtonsCols() const {
  return 2 * kButtonCols + kButtonGap + 2 * kMargin;
}

void QuestionWindow::DrawButtons(Canvas& canvas, int row, int left, int cols,
                                 const Look& look, bool active) const {
  // In 26 client columns the pair, 22 wide, starts 2 cells in, and No starts 12 cells after Yes.
  const int first = left + (cols - (2 * kButtonCols + kButtonGap)) / 2;
  // The focused button is the one Enter presses, and is drawn as the
  // default.
  DrawButton(canvas, row, first, kButtonCols, kButtonCols, "&Yes", yes_focused_,
             active && yes_focused_, true, look);
  DrawButton(canvas, row, first + kButtonCols + kButtonGap, kButtonCols,
             kButtonCols, "&No", !yes_focused_, active && !yes_focused_, true,
             look);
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
      // With two buttons, every direction leads to the other one.
      yes_focused_ = !yes_focused_;
      break;
    case Key::kChar:
      // key.alt is not looked at, so y and Alt+Y answer alike.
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
