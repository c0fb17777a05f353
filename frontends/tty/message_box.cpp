/*
 * Lays out and draws a framed box with a caption, an icon word, wrapped text and a row of buttons,
 * and closes the one-button kind on a key. The layout depends only on the text, caption, icon and
 * screen width, so none is stored: OuterSize and Draw each compute it afresh and agree only when
 * given the same width. BoxWindow draws the frame and the text, while the subclass says how wide
 * its buttons are and draws them on the row that the layout keeps free.
 */
#include "frontends/tty/message_box.h"

#include <algorithm>

#include "frontends/tty/dialog_view.h"
#include "frontends/tty/text_wrap.h"

namespace brisk {
namespace {

constexpr int kMargin = 2;       // blank cells left and right of the text
constexpr int kButtonCols = 10;  // "[   OK   ]"
// On a very narrow screen the text still gets this width, and the box may then be wider than the
// screen.
constexpr int kMinTextCols = 16;

}  // namespace

std::string_view IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return "Error";
    case MessageIcon::kWarning:
      return "Warning";
    case MessageIcon::kInformation:
      return "Information";
    case MessageIcon::kNone:
      break;
  }
  return "";
}

MessageBoxLayout LayoutMessageBox(std::string_view text,
                                  std::string_view caption, MessageIcon icon,
                                  int screen_cols) {
  MessageBoxLayout layout;
  const std::string_view word = IconWord(icon);
  const int icon_cols = word.empty() ? 0 : static_cast<int>(word.size()) + 2;
  layout.text_col = kMargin + icon_cols;
  // The widest text that still leaves the frame and the margins on screen.
  const int max_text =
      std::max(kMinTextCols, screen_cols - 2 - 2 * kMargin - icon_cols);
  // With 80 columns and the word "Error", max_text is 80 - 2 - 4 - 7 = 67 cells.
  layout.lines = WrapText(text, max_text);
  // An empty text still takes one row, so button_row is at least 3.
  if (layout.lines.empty()) layout.lines.emplace_back();
  int text_cols = 0;
  for (const std::string& line : layout.lines) {
    text_cols = std::max(text_cols, CellCount(line));
  }
  // The text "ok" with no icon and no caption needs 6, 4 and 14 columns, so the minimum of 20
  // decides.
  const int client_cols =
      std::max({layout.text_col + text_cols + kMargin, CellCount(caption) + 4,
                kButtonCols + 2 * kMargin, 20});
  const int lines = static_cast<int>(layout.lines.size());
  // A blank row, the text, a blank row, the button.
  layout.button_row = lines + 2;
  // The client rows run from 0 to button_row, and the frame adds two: one line of text gives 3 + 1
  // + 2 = 6 rows.
  layout.outer = CellSize{layout.button_row + 1 + 2, client_cols + 2};
  return layout;
}

BoxWindow::BoxWindow(const Dialog* owner, std::string_view text,
                     std::string_view caption, MessageIcon icon)
    : owner_(owner), text_(text), caption_(caption), icon_(icon) {}

MessageBoxLayout BoxWindow::Layout(int screen_cols) const {
  return LayoutMessageBox(text_, caption_, icon_, screen_cols);
}

CellSize BoxWindow::OuterSize(CellSize screen) const {
  const CellSize outer = Layout(screen.cols).outer;
  // The layout allows for a single button only, so a subclass with a wider row of buttons widens
  // the box here.
  return CellSize{outer.rows, std::max(outer.cols, ButtonsCols() + 2)};
}

CellPoint BoxWindow::WantedOrigin(CellSize screen,
                                  const CellRect* owner) const {
  const CellRect over =
      owner != nullptr ? *owner : CellRect{0, 0, screen.rows, screen.cols};
  return CentreOver(over, OuterSize(screen));
}

std::optional<CellPoint> BoxWindow::Draw(Canvas& canvas, const CellRect& frame,
                                         const Look& look, bool active) const {
  // This has to be the width that OuterSize saw, or the lines and the button row would not match
  // `frame`.
  const MessageBoxLayout layout = Layout(canvas.Size().cols);
  DrawWindowFrame(canvas, frame, caption_, active);
  const int row = frame.row + 1;
  const int col = frame.col + 1;
  const std::string_view word = IconWord(icon_);
  if (!word.empty()) {
    canvas.Text(row + 1, col + kMargin, word, kStyleEmphasis);
  }
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    canvas.Text(row + 1 + static_cast<int>(i), col + layout.text_col,
                layout.lines[i], kStyleWindow);
  }
  // The width comes from the frame and not from the layout, because OuterSize may have widened the
  // box.
  DrawButtons(canvas, row + layout.button_row, col, frame.cols - 2, look,
              active);
  return std::nullopt;
}

int MessageWindow::ButtonsCols() const { return kButtonCols + 2 * kMargin; }

void MessageWindow::DrawButtons(Canvas& canvas, int row, int left, int cols,
                                const Look& look, bool active) const {
  DrawButton(canvas, row, left + (cols - kButtonCols) / 2, kButtonCols,
             kButtonCols, "OK", true, active, true, look);
}

void MessageWindow::HandleKey(const Key& key) {
  switch (key.code) {
    case Key::kEnter:
    case Key::kEscape:
      done_ = true;
      break;
    case Key::kChar:
      // A plain space presses the button but Alt+Space does not; the letter o counts only with
      // Alt.
      if ((key.ch == U' ' && !key.alt) ||
          (key.alt && (key.ch == U'o' || key.ch == U'O'))) {
        done_ = true;
      }
      break;
    default:
      break;
  }
}

std::string MessageWindow::HelpText() const {
  return "Enter, Space or Esc: close the message";
}

}  // namespace brisk
