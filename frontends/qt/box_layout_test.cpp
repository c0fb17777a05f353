#include "frontends/qt/box_layout.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStringList>
#include <string>

#include "frontends/qt/dialog_font.h"

namespace brisk {
namespace {

// Base units of the shipped font, 7 x 14.
const DialogMetrics kMetrics(BaseUnits{7, 14});
constexpr int kIcon = 32;

QtBoxLayout Lay(const Box& box, int max_width = 400) {
  std::vector<QSize> hints(box.buttons.size(), QSize(60, 24));
  return LayoutQtBox(box, DialogFont(), kMetrics, kIcon, hints, max_width);
}

TEST(LayoutQtBox, WrapsTheTextAtItsWidthAndBreaksWordsLongerThanThat) {
  const QFont font = DialogFont();
  const QFontMetrics fm(font);
  const std::string path = "/home/user/" + std::string(120, 'p') + "/main.c";
  const QtBoxLayout layout =
      Lay(OkBox("The file " + path + " was successfully generated.\n\nDone.",
                "Code generator message", MessageIcon::kNone));
  const QStringList lines = layout.lines.split(u'\n');
  ASSERT_GT(lines.size(), 3);
  for (const QString& line : lines) {
    EXPECT_LE(fm.horizontalAdvance(line), 400) << line.toStdString();
    EXPECT_FALSE(line.endsWith(u' ')) << line.toStdString();
  }
  // Nothing of the text is lost, only the blanks where it wraps, and the
  // empty line stays.
  QString joined = lines.join(QString());
  joined.remove(u' ');
  EXPECT_EQ(joined.toStdString(),
            "Thefile" + path + "wassuccessfullygenerated.Done.");
  EXPECT_TRUE(lines.contains(QString()));
  // The label has room for every line.
  const QRect need = fm.boundingRect(
      QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, layout.lines);
  EXPECT_GE(layout.text.width(), need.width());
  EXPECT_GE(layout.text.height(), need.height());
}

TEST(LayoutQtBox, TheButtonsSitInACentredRowBelowTheTextAndTheIcon) {
  Box box = YesNoBox("Replace it?", "Q", MessageIcon::kWarning);
  box.buttons.push_back({"&Show changes", 8, false, nullptr});
  std::vector<QSize> hints = {QSize(40, 20), QSize(40, 20), QSize(120, 26)};
  const QtBoxLayout layout =
      LayoutQtBox(box, DialogFont(), kMetrics, kIcon, hints, 400);
  ASSERT_EQ(layout.buttons.size(), 3u);
  // At least 50 x 14 units, as large as the style asks, all as tall.
  EXPECT_EQ(layout.buttons[0].width(), kMetrics.ToPixelsX(50));
  EXPECT_EQ(layout.buttons[2].width(), 120 + kMetrics.ToPixelsX(6));
  for (const QRect& b : layout.buttons) EXPECT_EQ(b.height(), 26);
  for (size_t i = 1; i < layout.buttons.size(); ++i) {
    EXPECT_EQ(layout.buttons[i].left(),
              layout.buttons[i - 1].right() + 1 + kMetrics.ToPixelsX(4));
  }
  const int left = layout.buttons.front().left();
  const int right = layout.client.width() - 1 - layout.buttons.back().right();
  EXPECT_LE(std::abs(left - right), 1);
  // The short text stands beside the middle of the icon, the row below both.
  EXPECT_EQ(layout.icon.size(), QSize(kIcon, kIcon));
  EXPECT_GT(layout.text.left(), layout.icon.right());
  EXPECT_LE(std::abs(layout.text.center().y() - layout.icon.center().y()), 1);
  EXPECT_GT(layout.buttons[0].top(), layout.icon.bottom());
  EXPECT_LT(layout.buttons[0].bottom(), layout.client.height());
  // No icon: the text starts at the margin.
  EXPECT_TRUE(Lay(OkBox("x", "", MessageIcon::kNone)).icon.isEmpty());
  EXPECT_EQ(Lay(OkBox("x", "", MessageIcon::kNone)).text.left(),
            kMetrics.ToPixelsX(8));
}

TEST(BoxTextWidth, AboutSeventyFiveLettersAndTwoThirdsOfTheScreenAtMost) {
  EXPECT_EQ(BoxTextWidth(kMetrics, 1920), kMetrics.ToPixelsX(300));
  EXPECT_EQ(BoxTextWidth(kMetrics, 600), 400);
  EXPECT_EQ(BoxTextWidth(kMetrics, 0), kMetrics.ToPixelsX(300));
}

}  // namespace
}  // namespace brisk
