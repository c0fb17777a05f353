/*
 * Checks the conversion from dialog units to pixels from the bottom up: first the rounding
 * division alone, then rectangles converted with fixed base units, then base units measured from
 * real fonts. Only the last part depends on the fonts installed.
 */
#include "frontends/qt/dialog_metrics.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "frontends/qt/dialog_font.h"

namespace brisk {
namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  // The remarks give the exact quotient before rounding. Each operand is negative in some row,
  // since the sign is worked out apart from the magnitude.
  const Case cases[] = {
      {7, 6, 4, 11},    // 10.5
      {1, 6, 4, 2},     // 1.5
      {2, 6, 4, 3},     // exact
      {3, 13, 8, 5},    // 4.875
      {5, 13, 8, 8},    // 8.125
      {4, 13, 8, 7},    // 6.5
      {-7, 6, 4, -11},  // -10.5
      {7, -6, 4, -11},  // -10.5
      {7, 6, -4, -11},  // -10.5
      {-7, -6, 4, 11},  // 10.5
      {0, 13, 8, 0},
      {5, 6, 0, 0},                          // no divisor
      {1 << 20, 1 << 20, 1 << 20, 1 << 20},  // product beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " * " << c.b << " / " << c.c);
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
  }
}

TEST(DialogMetrics, ConvertsDialogUnitsWithWindowsRounding) {
  // 6 x 13 are the base units of 8-point "MS Sans Serif" at 96 dpi.
  const DialogMetrics metrics(BaseUnits{6, 13});
  // Across, 210 * 6 / 4 = 315 and 50 * 6 / 4 = 75; down, 7 * 13 / 8 = 11.375 gives 11 and 14 * 13
  // / 8 = 22.75 gives 23.
  EXPECT_EQ(metrics.RectOf({210, 7, 50, 14}), QRect(315, 11, 75, 23));
  EXPECT_EQ(metrics.RectOf({7, 120, 92, 40}), QRect(11, 195, 138, 65));
  EXPECT_EQ(metrics.SizeOf({0, 0, 267, 169}), QSize(401, 275));
  EXPECT_EQ(metrics.ToPixels(94, 52), QPoint(141, 85));
  const DialogMetrics other(BaseUnits{7, 15});
  EXPECT_EQ(other.RectOf({1, 1, 3, 5}), QRect(2, 2, 5, 9));
}

TEST(FontBaseUnits, AverageLetterWidthAndLineHeight) {
  for (const QFont& font :
       {DialogFont(), QFont(QStringLiteral("DejaVu Sans"), 12)}) {
    SCOPED_TRACE(font.family().toStdString());
    const QFontMetrics metrics(font);
    const BaseUnits base = FontBaseUnits(font);
    EXPECT_EQ(base.y, metrics.height());
    // The nearest whole number to the average advance of the 52 letters.
    int width = 0;
    // Adds up single letters, where FontBaseUnits measures all 52 as one string.
    for (char c = 'A'; c <= 'Z'; ++c) {
      width += metrics.horizontalAdvance(QChar(c));
      width += metrics.horizontalAdvance(QChar(c - 'A' + 'a'));
    }
    EXPECT_GE(base.x * 52, width - 26);
    EXPECT_LT(base.x * 52, width + 26);
    // A width of 0 would turn every horizontal length into 0 pixels.
    EXPECT_GT(base.x, 0);
  }
}

}  // namespace
}  // namespace brisk
