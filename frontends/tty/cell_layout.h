#ifndef BRISK_FRONTENDS_TTY_CELL_LAYOUT_H_
#define BRISK_FRONTENDS_TTY_CELL_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "resources/dialog_template.h"

namespace brisk {

// A cell position on the terminal (or inside a window), 0-based.
struct CellPoint {
  int row = 0;
  int col = 0;
  friend bool operator==(CellPoint, CellPoint) = default;
};

struct CellSize {
  int rows = 0;
  int cols = 0;
  friend bool operator==(CellSize, CellSize) = default;
};

// A block of cells: `rows` x `cols` from (row, col).
struct CellRect {
  int row = 0;
  int col = 0;
  int rows = 0;
  int cols = 0;
  friend bool operator==(CellRect, CellRect) = default;

  int Bottom() const { return row + rows; }  // one past the last row
  int Right() const { return col + cols; }   // one past the last column
  bool Contains(int r, int c) const {
    return r >= row && r < Bottom() && c >= col && c < Right();
  }
  bool Intersects(const CellRect& o) const {
    return row < o.Bottom() && o.row < Bottom() && col < o.Right() &&
           o.col < Right();
  }
};

// Dialog units to character cells: 4 horizontal units to a column and 8
// vertical units to a row, as Windows defines the units for a font.
// Columns are cut to the cell that holds the unit (x 7 is column 1): a label
// then keeps the cells up to the control beside it, which a fixed-width
// caption needs more than the proportional font did. Rows round to the
// nearest line, halves up (y 4 is row 1).
int ColumnOf(int x_units);
int RowOf(int y_units);
// The row that holds the vertical centre of a one-line control at y, cy
// tall: its text is drawn there.
int TextRowOf(int y_units, int cy_units);

// The client area of a dialog of `cx` x `cy` units, in cells.
CellSize ClientCells(const DialogRect& rect);
// The whole window: the client area inside a one-cell frame whose top line
// holds the caption.
CellSize WindowCells(const DialogRect& rect);

// Where one control lives, in cells relative to the client area.
struct ControlCells {
  // The cells the control owns. One row for the one-line kinds; the frame
  // for a group box, list box and multi-line edit.
  CellRect body;
  // How many cells from body.col its caption may use on body.row: its own
  // width, or more where the cells to its right are free. Group boxes: the
  // cells of the top frame line between the corners.
  int room = 0;
};

// The layout of one dialog template.
struct DialogLayout {
  CellSize client;
  std::vector<ControlCells> controls;  // in template order
};

// Maps every control of `tmpl` to cells and works out how far each caption
// may run on to the right: into cells that no other control owns, across a
// group box's frame (which gives way), up to the client area's edge. The
// caption of a group box is an obstacle for the others. A resizable dialog
// given `extra` cells more than its template has them in its client area,
// and its controls follow GrowRuleOf (ui/layout_rules.h).
DialogLayout ComputeLayout(const DialogTemplate& tmpl, CellSize extra = {});

// The cells inside a control that shows content: the text cells of an edit
// ("[" text "]") or of a combo box's edit field ("[" text "v]"), the rows
// and columns inside the frame of a list box or a multi-line edit. Empty for
// the other kinds.
CellRect ContentCells(const ControlTemplate& control, const CellRect& body);

// True for the kinds whose body is a frame of several rows.
bool HasFrame(const ControlTemplate& control);

// The cells a control's caption takes when it shows `text` (as ParseCaption
// shows it, ui/caption.h): the check mark
// and brackets of check boxes and radio buttons, the brackets of buttons,
// the plain text of static texts and group boxes. 0 for the kinds whose
// text is content (edits, lists, combo boxes).
int CaptionCells(ControlKind kind, std::string_view text);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_CELL_LAYOUT_H_
