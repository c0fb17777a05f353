#include "frontends/tty/canvas.h"

namespace brisk {

char Printable(char ch) {
  if (ch == '\t') return ' ';
  const unsigned char u = static_cast<unsigned char>(ch);
  return u >= 32 && u < 127 ? ch : '?';
}

void Canvas::Fill(int row, int col, int count, char ch, unsigned style) {
  if (count <= 0) return;
  Text(row, col, std::string(count, ch), style);
}

void Canvas::Clear(const CellRect& rect, unsigned style) {
  for (int r = rect.row; r < rect.Bottom(); ++r) {
    Fill(r, rect.col, rect.cols, ' ', style);
  }
}

void Canvas::Box(const CellRect& rect, unsigned style) {
  if (rect.rows < 2 || rect.cols < 2) return;
  const int last_row = rect.Bottom() - 1;
  const int last_col = rect.Right() - 1;
  Draw(rect.row, rect.col, Glyph::kTopLeft, style);
  Draw(rect.row, last_col, Glyph::kTopRight, style);
  Draw(last_row, rect.col, Glyph::kBottomLeft, style);
  Draw(last_row, last_col, Glyph::kBottomRight, style);
  for (int c = rect.col + 1; c < last_col; ++c) {
    Draw(rect.row, c, Glyph::kHLine, style);
    Draw(last_row, c, Glyph::kHLine, style);
  }
  for (int r = rect.row + 1; r < last_row; ++r) {
    Draw(r, rect.col, Glyph::kVLine, style);
    Draw(r, last_col, Glyph::kVLine, style);
  }
}

MemoryCanvas::MemoryCanvas(CellSize size)
    : size_(size),
      chars_(size.rows, std::string(size.cols, ' ')),
      styles_(size.rows, std::vector<unsigned>(size.cols, kStyleDesktop)) {}

void MemoryCanvas::Put(int row, int col, char ch, unsigned style) {
  if (row < 0 || row >= size_.rows || col < 0 || col >= size_.cols) return;
  chars_[row][col] = ch;
  styles_[row][col] = style;
}

void MemoryCanvas::Text(int row, int col, std::string_view text,
                        unsigned style) {
  for (size_t i = 0; i < text.size(); ++i) {
    Put(row, col + static_cast<int>(i), Printable(text[i]), style);
  }
}

void MemoryCanvas::Draw(int row, int col, Glyph glyph, unsigned style) {
  char ch = '+';
  switch (glyph) {
    case Glyph::kHLine:
      ch = '-';
      break;
    case Glyph::kVLine:
      ch = '|';
      break;
    case Glyph::kArrowUp:
      ch = '^';
      break;
    case Glyph::kArrowDown:
      ch = 'v';
      break;
    default:
      break;
  }
  Put(row, col, ch, style);
}

std::string MemoryCanvas::Row(int row) const {
  if (row < 0 || row >= size_.rows) return std::string();
  return chars_[row];
}

char MemoryCanvas::At(int row, int col) const {
  if (row < 0 || row >= size_.rows || col < 0 || col >= size_.cols) return 0;
  return chars_[row][col];
}

unsigned MemoryCanvas::StyleAt(int row, int col) const {
  if (row < 0 || row >= size_.rows || col < 0 || col >= size_.cols) return 0;
  return styles_[row][col];
}

std::string MemoryCanvas::Dump() const {
  std::string out;
  for (int r = 0; r < size_.rows; ++r) {
    if (r > 0) out += '\n';
    out += chars_[r];
  }
  return out;
}

}  // namespace brisk
