/*
 * Computes window corners in cells; centring never looks at the screen's edges, which only
 * KeepOnScreen enforces.
 */
#include "frontends/tty/tty_window.h"

#include <algorithm>

namespace brisk {

CellPoint KeepOnScreen(CellPoint wanted, CellSize size, CellSize screen) {
  CellPoint at = wanted;
  // Max comes last so an oversized window keeps its top: 30 rows on 24 give at most -6, then 0.
  at.row = std::max(0, std::min(at.row, screen.rows - size.rows));
  at.col = std::max(0, std::min(at.col, screen.cols - size.cols));
  return at;
}

CellPoint CentreOver(const CellRect& over, CellSize size) {
  // A larger window starts before `over`: 10 rows over 4 at row 5 give row 2.
  return CellPoint{over.row + (over.rows - size.rows) / 2,
                   over.col + (over.cols - size.cols) / 2};
}

CellPoint CentreOverOwner(CellSize screen, const CellRect* owner,
                          CellSize size) {
  return CentreOver(
      owner != nullptr ? *owner : CellRect{0, 0, screen.rows, screen.cols},
      size);
}

}  // namespace brisk
