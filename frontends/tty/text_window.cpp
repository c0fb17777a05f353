/*
 * Splits a text into lines once, wraps them into rows for the frame's width, and draws the rows
 * from the pager's top between a caption and a position line. Placed has to run before Draw: it
 * fills the rows and gives the pager their count and the page height. Keys move the pager or set
 * the done or beep flag, and the next drawing shows the new page.
 */
#include "frontends/tty/text_window.h"

#include <algorithm>

namespace brisk {

TtyTextWindow::TtyTextWindow(std::string_view caption, std::string_view text,
                             const Dialog* owner)
    : caption_(caption), lines_(ViewLines(text)), owner_(owner) {}

void TtyTextWindow::Placed(const CellRect& frame) {
  // The rows depend on the width alone, so a new height keeps them. The starting -1 makes the
  // first frame lay them out.
  if (frame.cols != width_) {
    width_ = frame.cols;
    rows_ = ViewRows(lines_, static_cast<size_t>(std::max(1, width_)));
  }
  // The caption above the text, where the page stands below it.
  pager_.Resize(rows_.size(), static_cast<size_t>(std::max(1, frame.rows - 2)));
}

std::optional<CellPoint> TtyTextWindow::Draw(Canvas& canvas,
                                             const CellRect& frame, const Look&,
                                             bool) const {
  canvas.Clear(frame, kStyleWindow);
  canvas.Text(frame.row, frame.col, PadCells(" " + caption_, frame.cols),
              kStyleTitle);
  // The same height as Placed gives the pager: a frame of 23 rows shows 21.
  const int page = std::max(1, frame.rows - 2);
  for (int r = 0; r < page; ++r) {
    const size_t row = pager_.Top() + static_cast<size_t>(r);
    if (row >= rows_.size()) break;
    canvas.Text(frame.row + 1 + r, frame.col, rows_[row], kStyleWindow);
  }
  // In a one-row frame this line would overwrite the caption.
  if (frame.rows >= 2) {
    canvas.Text(frame.row + frame.rows - 1, frame.col,
                PadCells(" " + pager_.Where(), frame.cols), kStyleFrame);
  }
  return std::nullopt;
}

void TtyTextWindow::HandleKey(const Key& key) {
  switch (key.code) {
    case Key::kUp:
      pager_.LineUp();
      return;
    case Key::kDown:
      pager_.LineDown();
      return;
    case Key::kPageUp:
      pager_.PageUp();
      return;
    case Key::kPageDown:
      pager_.PageDown();
      return;
    case Key::kHome:
      pager_.Home();
      return;
    case Key::kEnd:
      pager_.End();
      return;
    case Key::kEscape:
    case Key::kEnter:
      done_ = true;
      return;
    case Key::kChar:
      if (!key.alt && key.ch == U' ') {
        pager_.PageDown();
        return;
      }
      if (!key.alt && (key.ch == U'q' || key.ch == U'Q')) {
        done_ = true;
        return;
      }
      break;
    default:
      break;
  }
  // Reached by keys that did nothing, Alt+Space and Alt+Q among them.
  beep_ = true;
}

bool TtyTextWindow::TakeBeep() {
  const bool beep = beep_;
  beep_ = false;
  return beep;
}

std::string TtyTextWindow::HelpText() const {
  return "Up/Down: line  PgUp/PgDn: page  Home/End: start/end  Esc: back";
}

}  // namespace brisk
