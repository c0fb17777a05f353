#ifndef BRISK_FRONTENDS_TTY_CANVAS_H_
#define BRISK_FRONTENDS_TTY_CANVAS_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontends/tty/cell_layout.h"

namespace brisk {

// How a cell is drawn. The terminal maps these to attributes and colours;
// a monochrome terminal still tells every one of them apart or the views
// draw a different glyph (see Look).
enum CellStyle : unsigned {
  kStyleWindow = 0,               // a window's client area
  kStyleDesktop = 1u << 0,        // the screen behind the windows
  kStyleFrame = 1u << 1,          // a window's frame
  kStyleTitle = 1u << 2,          // the caption of the active window
  kStyleFocus = 1u << 3,          // the control that has the focus (reverse)
  kStyleDisabled = 1u << 4,       // a disabled control (dim)
  kStyleMnemonic = 1u << 5,       // the "&" letter of a caption (underline)
  kStyleField = 1u << 6,          // the inside of an edit or a list
  kStyleDefault = 1u << 7,        // the default push button (bold)
  kStyleSelected = 1u << 8,       // the selected row of a list
  kStyleEmphasis = 1u << 9,       // a message box's icon word (bold)
  kStyleTextSelected = 1u << 10,  // the selected text of an edit
};

// Line-drawing cells.
enum class Glyph {
  kHLine,
  kVLine,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
  kArrowUp,
  kArrowDown,
};

// What the terminal can show, for the views to pick a look.
struct Look {
  // Dim text exists. Without it a disabled control is drawn with '-' in
  // place of its brackets.
  bool dim = true;
};

// A surface of character cells that the views draw on: the terminal's
// screen, or memory in the tests.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual CellSize Size() const = 0;
  // Writes `text`, UTF-8, on row `row` from column `col`, one character to
  // a cell (CellChars); whatever falls outside the canvas is dropped.
  virtual void Text(int row, int col, std::string_view text,
                    unsigned style) = 0;
  virtual void Draw(int row, int col, Glyph glyph, unsigned style) = 0;

  // `count` cells of `ch` from (row, col).
  void Fill(int row, int col, int count, char ch, unsigned style);
  // Fills `rect` with blanks.
  void Clear(const CellRect& rect, unsigned style);
  // A frame of line-drawing cells around the edge of `rect`.
  void Box(const CellRect& rect, unsigned style);
};

// A canvas in memory: characters and styles per cell. Line-drawing cells
// become '-', '|', '+', '^' and 'v'.
class MemoryCanvas : public Canvas {
 public:
  explicit MemoryCanvas(CellSize size);
  CellSize Size() const override { return size_; }
  void Text(int row, int col, std::string_view text, unsigned style) override;
  void Draw(int row, int col, Glyph glyph, unsigned style) override;

  // Row `row` as UTF-8 text, trailing blanks kept.
  std::string Row(int row) const;
  char32_t At(int row, int col) const;
  unsigned StyleAt(int row, int col) const;
  // Every row joined with '\n'.
  std::string Dump() const;

 private:
  void Put(int row, int col, char32_t ch, unsigned style);

  CellSize size_;
  std::vector<std::u32string> chars_;
  std::vector<std::vector<unsigned>> styles_;
};

// The characters of UTF-8 `text` as the cells show them, one to a cell: a
// tab as a blank, and '?' for a control character or a byte that is not
// well-formed UTF-8.
std::u32string CellChars(std::string_view text);

// The number of cells `text` takes (its characters, Utf8Length).
int CellCount(std::string_view text);

// The first `cells` characters of `text` (all of it when it is shorter):
// cutting a text to fit never splits a character.
std::string FitCells(std::string_view text, int cells);

// `text` cut to `cells` characters and padded with blanks to exactly that
// many.
std::string PadCells(std::string_view text, int cells);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_CANVAS_H_
