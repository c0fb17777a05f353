/*
 * Measures a message box in cells and draws it. LayoutBox depends only on the box and the screen
 * width, and OuterSize and Draw each call it afresh, so no layout is stored that could go stale.
 * The two agree only while the canvas is as wide as the screen OuterSize was given. The text, icon
 * and caption come from box_, while the state of the buttons (enabled, focused, default) comes
 * from the dialog.
 */
#include "frontends/tty/box_window.h"

#include <algorithm>
#include <cctype>

#include "frontends/tty/dialog_view.h"
#include "frontends/tty/text_wrap.h"
#include "resources/caption.h"

namespace brisk {
namespace {

constexpr int kMargin = 2;       // blank cells left and right of the text
constexpr int kButtonCols = 10;  // "[   OK   ]", the narrowest button
constexpr int kButtonGap = 2;
constexpr int kMinTextCols = 16;

// Four cells go to a bracket and a blank on each side: "&Show changes" shows 12 characters and
// takes 16 cells, while "OK" would need 6 and gets 10.
int ButtonCols(const BoxButton& button) {
  return std::max(kButtonCols,
                  CellCount(ParseCaption(button.caption).text) + 4);
}

}  // namespace

BoxLayout LayoutBox(const Box& box, int screen_cols) {
  BoxLayout layout;
  const std::string_view word = IconWord(box.icon);
  const int icon_cols = word.empty() ? 0 : static_cast<int>(word.size()) + 2;
  layout.text_col = kMargin + icon_cols;
  // The widest text that still leaves the frame and the margins on screen.
  const int max_text =
      std::max(kMinTextCols, screen_cols - 2 - 2 * kMargin - icon_cols);
  // With the icon word "Error" (5 cells and 2 blanks) an 80-column screen leaves 80 - 2 - 4 - 7 =
  // 67 cells for a line.
  layout.lines = WrapText(box.text, max_text);
  // Without any text there is still one row, on which the icon word is drawn.
  if (layout.lines.empty()) layout.lines.emplace_back();
  int text_cols = 0;
  for (const std::string& line : layout.lines) {
    text_cols = std::max(text_cols, CellCount(line));
  }
  int row_cols = 0;
  for (const BoxButton& b : box.buttons) {
    row_cols += (row_cols > 0 ? kButtonGap : 0) + ButtonCols(b);
  }
  // A 58-cell line beside "Error" gives 9 + 58 + 2 = 69 client columns, if neither the caption nor
  // the buttons need more.
  const int client_cols =
      std::max({layout.text_col + text_cols + kMargin,
                CellCount(box.caption) + 4, row_cols + 2 * kMargin, 20});
  const int lines = static_cast<int>(layout.lines.size());
  // A blank row, the text, a blank row, the buttons.
  layout.button_row = lines + 2;
  // row_cols counts the gaps too. Two 10-cell buttons make 22, so in 69 columns they start at 23
  // and 35. The margins in client_cols keep col at 2 or more.
  int col = (client_cols - row_cols) / 2;
  for (const BoxButton& b : box.buttons) {
    const int cols = ButtonCols(b);
    layout.buttons.push_back(CellRect{layout.button_row, col, 1, cols});
    col += cols + kButtonGap;
  }
  // One row for the buttons themselves and two for the frame: two lines of text put the buttons on
  // row 4 and make the box 7 rows high.
  layout.outer = CellSize{layout.button_row + 1 + 2, client_cols + 2};
  return layout;
}

TtyBoxWindow::TtyBoxWindow(Dialog& dialog)
    : TtyDialogWindow(dialog), box_(BoxOf(dialog)) {}

CellSize TtyBoxWindow::OuterSize(CellSize screen) const {
  return LayoutBox(*box_, screen.cols).outer;
}

CellPoint TtyBoxWindow::WantedOrigin(CellSize screen,
                                     const CellRect* owner) const {
  return CentreOverOwner(screen, owner, OuterSize(screen));
}

std::optional<CellPoint> TtyBoxWindow::Draw(Canvas& canvas,
                                            const CellRect& frame,
                                            const Look& look,
                                            bool active) const {
  const BoxLayout layout = LayoutBox(*box_, canvas.Size().cols);
  DrawWindowFrame(canvas, frame, box_->caption, active);
  const int row = frame.row + 1;
  const int col = frame.col + 1;
  const std::string_view word = IconWord(box_->icon);
  if (!word.empty()) {
    canvas.Text(row + 1, col + kMargin, word, kStyleEmphasis);
  }
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    canvas.Text(row + 1 + static_cast<int>(i), col + layout.text_col,
                layout.lines[i], kStyleWindow);
  }
  const int def = Shown().DefaultLook();
  // Control i is matched to button i by position alone, so the dialog's controls must be in the
  // order of box.buttons.
  for (int i = 0; i < Shown().ControlCount() &&
                  i < static_cast<int>(layout.buttons.size());
       ++i) {
    const ControlState& c = Shown().Control(i);
    const CellRect& cells = layout.buttons[static_cast<size_t>(i)];
    DrawButton(canvas, row + cells.row, col + cells.col, cells.cols, cells.cols,
               c.text, i == def, active && i == Shown().Focus(), c.enabled,
               look);
  }
  return std::nullopt;
}

std::string TtyBoxWindow::HelpText() const {
  if (box_->buttons.size() <= 1)
    return "Enter, Space or Esc: close the message";
  std::string help;
  for (const BoxButton& b : box_->buttons) {
    const ShownCaption shown = ParseCaption(b.caption);
    // A button without a mnemonic has no letter to name, so it is left out here, though the Tab
    // hint below still counts it.
    if (shown.mnemonic < 0) continue;
    const char letter = static_cast<char>(
        std::toupper(static_cast<unsigned char>(shown.text[shown.mnemonic])));
    help += std::string(help.empty() ? "" : "  ") + letter +
            (b.id == box_->escape_id ? " or Esc" : "") + ": " + shown.text;
  }
  help += box_->buttons.size() == 2 ? "  Tab: the other button" : "  Tab: move";
  return help + "  Enter: the focused one";
}

}  // namespace brisk
