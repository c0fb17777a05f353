/*
 * Turns UTF-8 into character cells and builds the shared drawing operations on two virtual
 * methods: Fill and Clear end in Text, and Box ends in Draw, so a new kind of canvas gets them for
 * free. MemoryCanvas sends both through Put, which clips its writes. One character is one cell
 * throughout, and CellCount, FitCells and PadCells measure text by that same rule.
 */
#include "frontends/tty/canvas.h"

#include <algorithm>

#include "text/utf8.h"

namespace brisk {

std::u32string CellChars(std::string_view text) {
  std::u32string cells;
  cells.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    // The loop relies on a length of at least 1, for malformed input too; a zero would never let
    // it end.
    at += c.length;
    char32_t shown = c.code_point;
    // A tab becomes a single blank, with no tab stops, so that the count of cells stays the count
    // of characters. The range from 0x80 to 0x9F holds the C1 control characters, which some
    // terminals act on like those below 32.
    if (shown == U'\t') {
      shown = U' ';
    } else if (!c.valid || shown < 32 || shown == 127 ||
               (shown >= 0x80 && shown < 0xA0)) {
      shown = U'?';
    }
    cells.push_back(shown);
  }
  return cells;
}

int CellCount(std::string_view text) {
  return static_cast<int>(Utf8Length(text));
}

// The clamp comes before the cast: -1 as a size_t would be a huge count and keep the whole text
// instead of none.
std::string FitCells(std::string_view text, int cells) {
  return std::string(text.substr(
      0, Utf8Offset(text, static_cast<size_t>(std::max(0, cells)))));
}

std::string PadCells(std::string_view text, int cells) {
  std::string out = FitCells(text, cells);
  const int shown = CellCount(out);
  // "abc" in 5 cells gets two blanks; in 2 cells it is already cut to "ab" and gets none.
  if (shown < cells) out.append(static_cast<size_t>(cells - shown), ' ');
  return out;
}

void Canvas::Fill(int row, int col, int count, char ch, unsigned style) {
  // A negative count would turn into an enormous string length.
  if (count <= 0) return;
  Text(row, col, std::string(count, ch), style);
}

void Canvas::Clear(const CellRect& rect, unsigned style) {
  for (int r = rect.row; r < rect.Bottom(); ++r) {
    Fill(r, rect.col, rect.cols, ' ', style);
  }
}

void Canvas::Box(const CellRect& rect, unsigned style) {
  // Opposite edges need a row or column each, so anything thinner is not drawn at all.
  if (rect.rows < 2 || rect.cols < 2) return;
  const int last_row = rect.Bottom() - 1;
  const int last_col = rect.Right() - 1;
  Draw(rect.row, rect.col, Glyph::kTopLeft, style);
  Draw(rect.row, last_col, Glyph::kTopRight, style);
  Draw(last_row, rect.col, Glyph::kBottomLeft, style);
  Draw(last_row, last_col, Glyph::kBottomRight, style);
  // The edges leave out the corners drawn above; a 2 by 2 frame is corners only.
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
      chars_(size.rows, std::u32string(size.cols, U' ')),
      styles_(size.rows, std::vector<unsigned>(size.cols, kStyleDesktop)) {}

void MemoryCanvas::Put(int row, int col, char32_t ch, unsigned style) {
  if (row < 0 || row >= size_.rows || col < 0 || col >= size_.cols) return;
  chars_[row][col] = ch;
  styles_[row][col] = style;
}

void MemoryCanvas::Text(int row, int col, std::string_view text,
                        unsigned style) {
  const std::u32string cells = CellChars(text);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Each cell is clipped on its own, so "abcd" written at column -2 still shows "cd" at column
    // 0.
    Put(row, col + static_cast<int>(i), cells[i], style);
  }
}

void MemoryCanvas::Draw(int row, int col, Glyph glyph, unsigned style) {
  char32_t ch = U'+';
  switch (glyph) {
    case Glyph::kHLine:
      ch = U'-';
      break;
    case Glyph::kVLine:
      ch = U'|';
      break;
    case Glyph::kArrowUp:
      ch = U'^';
      break;
    case Glyph::kArrowDown:
      ch = U'v';
      break;
    // The four corners keep the '+' set above.
    default:
      break;
  }
  Put(row, col, ch, style);
}

std::string MemoryCanvas::Row(int row) const {
  std::string out;
  if (row < 0 || row >= size_.rows) return out;
  for (const char32_t ch : chars_[row]) AppendUtf8(out, ch);
  return out;
}

char32_t MemoryCanvas::At(int row, int col) const {
  // Zero marks a position outside the canvas; an untouched cell holds a blank instead.
  if (row < 0 || row >= size_.rows || col < 0 || col >= size_.cols) return 0;
  return chars_[row][col];
}

unsigned MemoryCanvas::StyleAt(int row, int col) const {
  // Zero is also kStyleWindow, so the style alone does not tell a window cell from a position
  // outside.
  if (row < 0 || row >= size_.rows || col < 0 || col >= size_.cols) return 0;
  return styles_[row][col];
}

std::string MemoryCanvas::Dump() const {
  std::string out;
  for (int r = 0; r < size_.rows; ++r) {
    if (r > 0) out += '\n';
    out += Row(r);
  }
  return out;
}

}  // namespace brisk
