#ifndef BRISK_FRONTENDS_QT_DIALOG_METRICS_H_
#define BRISK_FRONTENDS_QT_DIALOG_METRICS_H_

#include <QPoint>
#include <QRect>
#include <QSize>

#include "resources/dialog_template.h"

class QFont;

namespace brisk {

// a * b / c rounded to the nearest integer, halves away from zero, computed
// without overflow; 0 when c is 0. The rounding Windows uses for dialog
// units, so that the same template gives the same pixels.
int MulDiv(int a, int b, int c);

// The dialog base units of a font: the average width of the letters "A" to
// "Z" and "a" to "z" and the height of a line, in pixels.
struct BaseUnits {
  int x = 0;
  int y = 0;
};

// Base units from the advance of the 52 letters (rounded as Windows rounds
// it, (width + 26) / 52) and the font height.
BaseUnits FontBaseUnits(const QFont& font);

// Turns dialog units into pixels for one font: 4 horizontal units to the
// average letter width, 8 vertical units to the line height.
class DialogMetrics {
 public:
  explicit DialogMetrics(BaseUnits base) : base_(base) {}
  static DialogMetrics ForFont(const QFont& font) {
    return DialogMetrics(FontBaseUnits(font));
  }

  int ToPixelsX(int du) const { return MulDiv(du, base_.x, 4); }
  int ToPixelsY(int du) const { return MulDiv(du, base_.y, 8); }
  QPoint ToPixels(int x, int y) const { return {ToPixelsX(x), ToPixelsY(y)}; }
  QSize SizeOf(const DialogRect& r) const {
    return {ToPixelsX(r.cx), ToPixelsY(r.cy)};
  }
  QRect RectOf(const DialogRect& r) const {
    return {ToPixels(r.x, r.y), SizeOf(r)};
  }

 private:
  BaseUnits base_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_DIALOG_METRICS_H_
