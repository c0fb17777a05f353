/*
 * Converts dialog templates, measured in dialog units, into character cells. ComputeLayout works
 * in passes that must keep their order: it places every body and applies the growth of a resizable
 * dialog, then collects the cells that captions must not enter, and last measures the room for
 * each caption against those final positions. Columns are rounded down from the left edge, while a
 * one-line control takes the row that its middle falls in, so controls of different heights on one
 * line share a row.
 */
#include "frontends/tty/cell_layout.h"

#include <algorithm>

#include "resources/caption.h"
#include "ui/layout_rules.h"

namespace brisk {
namespace {

// A dialog unit is a quarter of a character's width and an eighth of its height.
constexpr int kUnitsPerColumn = 4;
constexpr int kUnitsPerRow = 8;
// A combo box's template height includes its drop-down list; the closed
// box is one line of this height.
constexpr int kClosedComboUnits = 14;

// Rounds down for negative values as well, where plain division rounds towards zero: FloorDiv(-1,
// 4) is -1, not 0. `b` must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool IsCaptionKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLText:
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kAutoRadioButton:
      return true;
    default:
      return false;
  }
}

CellRect BodyOf(const ControlTemplate& c) {
  const DialogRect& r = c.rect;
  const int col = ColumnOf(r.x);
  // The width is the distance between two converted edges, not a converted cx, so controls that
  // touch in units also touch in cells. With x = 6 and cx = 10 the edges are columns 1 and 4,
  // which gives 3 cells, where cx alone would give 2.
  const int cols = std::max(1, ColumnOf(r.x + r.cx) - col);
  if (HasFrame(c)) {
    // The frame runs through the middle of the first and the last line of
    // text that fits the control, as a group box's frame runs through its
    // caption.
    const int top = FloorDiv(r.y + kUnitsPerRow / 2, kUnitsPerRow);
    // With y = 10 and cy = 40 the frame runs from row 14 / 8 = 1 to row 46 / 8 = 5, so 5 rows. A
    // flat control still gets 2, one for each edge.
    const int bottom = FloorDiv(r.y + r.cy - kUnitsPerRow / 2, kUnitsPerRow);
    return CellRect{top, col, std::max(2, bottom - top + 1), cols};
  }
  const int cy = c.kind == ControlKind::kComboBox ? kClosedComboUnits : r.cy;
  return CellRect{TextRowOf(r.y, cy), col, 1, cols};
}

}  // namespace

int ColumnOf(int x_units) { return FloorDiv(x_units, kUnitsPerColumn); }

// Rounds to the nearest row, halves up: 11 units are row 1 and 12 are row 2.
int RowOf(int y_units) {
  return FloorDiv(y_units + kUnitsPerRow / 2, kUnitsPerRow);
}

// The row that holds the middle, y + cy / 2, with both sides doubled so that an odd height loses
// no half unit: y = 10 and cy = 14 give 34 / 16 = 2.
int TextRowOf(int y_units, int cy_units) {
  return FloorDiv(2 * y_units + cy_units, 2 * kUnitsPerRow);
}

CellSize ClientCells(const DialogRect& rect) {
  return CellSize{RowOf(rect.cy), ColumnOf(rect.cx)};
}

CellSize WindowCells(const DialogRect& rect) {
  const CellSize client = ClientCells(rect);
  return CellSize{client.rows + 2, client.cols + 2};
}

bool HasFrame(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::kGroupBox:
    case ControlKind::kListBox:
      return true;
    case ControlKind::kEditText:
      return (control.style & kMultiLine) != 0;
    default:
      return false;
  }
}

// The cells inside `body` that hold the control's own text or rows, in the same coordinates as
// `body`. Widths and heights stop at 0 for a body too small to have an inside, and kinds without
// such content get an empty rectangle.
CellRect ContentCells(const ControlTemplate& control, const CellRect& body) {
  switch (control.kind) {
    case ControlKind::kEditText:
    case ControlKind::kListBox:
      if (HasFrame(control)) {
        return CellRect{body.row + 1, body.col + 1, std::max(0, body.rows - 2),
                        std::max(0, body.cols - 2)};
      }
      return CellRect{body.row, body.col + 1, 1, std::max(0, body.cols - 2)};
    case ControlKind::kComboBox:
      // One cell is given up on the left and two on the right: a 10-cell combo box keeps 7.
      return CellRect{body.row, body.col + 1, 1, std::max(0, body.cols - 3)};
    default:
      return CellRect{body.row, body.col, 0, 0};
  }
}

int CaptionCells(ControlKind kind, std::string_view text) {
  // The caption is parsed first, so that the "&" before a mnemonic letter takes no room.
  const int shown = static_cast<int>(ParseCaption(text).text.size());
  switch (kind) {
    case ControlKind::kLText:
    case ControlKind::kGroupBox:
      return shown;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      return shown + 2;  // "[" caption "]"
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kAutoRadioButton:
      return shown + 4;  // "[x] " caption
    default:
      return 0;
  }
}

DialogLayout ComputeLayout(const DialogTemplate& tmpl, CellSize extra) {
  DialogLayout layout;
  layout.client = ClientCells(tmpl.rect);
  if (tmpl.resizable) {
    layout.client.rows += std::max(0, extra.rows);
    layout.client.cols += std::max(0, extra.cols);
  } else {
    // Clearing `extra` turns the growth and moves below into no-ops for a dialog of fixed size.
    extra = CellSize{};
  }
  const size_t n = tmpl.controls.size();
  layout.controls.resize(n);
  for (size_t i = 0; i < n; ++i) {
    CellRect& body = layout.controls[i].body;
    body = BodyOf(tmpl.controls[i]);
    switch (GrowRuleOf(tmpl, i)) {
      case GrowRule::kGrows:
        body.rows += std::max(0, extra.rows);
        body.cols += std::max(0, extra.cols);
        break;
      case GrowRule::kMovesRight:
        body.col += std::max(0, extra.cols);
        break;
      case GrowRule::kStays:
        break;
    }
  }

  // Cells that a caption may not run into: the bodies of the other
  // controls, except a group box's frame, and the group boxes' captions.
  std::vector<CellRect> obstacles(n);
  for (size_t i = 0; i < n; ++i) {
    const ControlTemplate& c = tmpl.controls[i];
    const CellRect& body = layout.controls[i].body;
    if (c.kind == ControlKind::kGroupBox) {
      // The caption sits on the top edge, one cell in from the corner. Only these cells block
      // others, since controls inside the group would otherwise be blocked by its body.
      obstacles[i] =
          CellRect{body.row, body.col + 1, 1, CaptionCells(c.kind, c.caption)};
    } else {
      obstacles[i] = body;
    }
  }

  for (size_t i = 0; i < n; ++i) {
    const ControlTemplate& c = tmpl.controls[i];
    ControlCells& cells = layout.controls[i];
    if (c.kind == ControlKind::kGroupBox) {
      // The two corners of the frame stay free of the caption.
      cells.room = std::max(0, cells.body.cols - 2);
      continue;
    }
    if (!IsCaptionKind(c.kind)) {
      cells.room = cells.body.cols;
      continue;
    }
    const int row = cells.body.row;
    // Walks right from the control's first column, past its own right edge if nothing is there, to
    // the next obstacle on its row or the client's edge. A label at column 2 with an edit at
    // column 12 gets 10 cells, even if its body is only 8 wide. A control whose first column is
    // already taken gets 0.
    int end = cells.body.col;
    while (end < layout.client.cols) {
      bool taken = false;
      for (size_t j = 0; j < n && !taken; ++j) {
        // The control's own body is skipped; it covers the first column and would end the walk at
        // once.
        taken = j != i && obstacles[j].Contains(row, end);
      }
      if (taken) break;
      ++end;
    }
    cells.room = std::max(0, end - cells.body.col);
  }
  return layout;
}

}  // namespace brisk
