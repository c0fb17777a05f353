#include "frontends/qt/box_layout.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

#include "frontends/qt/qt_text.h"
#include "frontends/qt/summary_edit.h"

namespace brisk {
namespace {

// Dialog units of the box's spacing.
constexpr int kMargin = 8;
constexpr int kIconGap = 8;
constexpr int kButtonsAbove = 8;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kButtonPadding = 6;

// The lines that `paragraph` takes at `width` pixels.
QStringList WrapParagraph(const QString& paragraph, const QFont& font,
                          int width) {
  if (paragraph.isEmpty()) return {QString()};
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid();
       line = layout.createLine()) {
    line.setLineWidth(width);
    // The blank where a line wraps is not shown.
    QString shown = paragraph.mid(line.textStart(), line.textLength());
    while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
    lines.append(shown);
  }
  layout.endLayout();
  return lines;
}

}  // namespace

int BoxTextWidth(const DialogMetrics& metrics, int screen_width) {
  const int wanted = metrics.ToPixelsX(4 * 75);
  return screen_width > 0 ? std::min(wanted, screen_width * 2 / 3) : wanted;
}

QtBoxLayout LayoutQtBox(const Box& box, const QFont& font,
                        const DialogMetrics& metrics, int icon_size,
                        const std::vector<QSize>& button_hints,
                        int max_text_width) {
  QtBoxLayout layout;
  // A number stays with its unit and sign where the text wraps.
  const QString text = UnbrokenText(box.text);
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    lines.append(WrapParagraph(paragraph, font, std::max(1, max_text_width)));
  }
  layout.lines = lines.join(u'\n');

  const QFontMetrics fm(font);
  // How a label draws the lines, plus a pixel for a fraction of one.
  const QSize text_size =
      fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20),
                      Qt::AlignLeft | Qt::AlignTop, layout.lines)
          .size() +
      QSize(1, 0);
  const int margin_x = metrics.ToPixelsX(kMargin);
  const int margin_y = metrics.ToPixelsY(kMargin);
  const bool has_icon = box.icon != MessageIcon::kNone;
  int text_x = margin_x;
  if (has_icon) {
    layout.icon = QRect(margin_x, margin_y, icon_size, icon_size);
    text_x += icon_size + metrics.ToPixelsX(kIconGap);
  }
  // A text shorter than the icon stands beside its middle.
  const int icon_height = has_icon ? icon_size : 0;
  const int text_y =
      margin_y + std::max(0, (icon_height - text_size.height()) / 2);
  layout.text = QRect(QPoint(text_x, text_y), text_size);
  const int content_bottom =
      std::max(layout.text.bottom() + 1, margin_y + icon_height);

  // The buttons are as tall as the tallest; each as wide as its caption.
  int row_height = metrics.ToPixelsY(kButtonHeight);
  for (const QSize& hint : button_hints) {
    row_height = std::max(row_height, hint.height());
  }
  std::vector<QSize> sizes;
  int row_width = 0;
  const int gap = metrics.ToPixelsX(kButtonGap);
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    // The style's size leaves the caption little air: give it some.
    const int hint =
        i < button_hints.size()
            ? button_hints[i].width() + metrics.ToPixelsX(kButtonPadding)
            : 0;
    const QSize size(std::max(hint, metrics.ToPixelsX(kButtonWidth)),
                     row_height);
    row_width += (i > 0 ? gap : 0) + size.width();
    sizes.push_back(size);
  }
  const int width =
      std::max({layout.text.right() + 1 + margin_x, row_width + 2 * margin_x,
                fm.horizontalAdvance(ToQString(box.caption)) + 4 * margin_x});
  const int row_y = content_bottom + metrics.ToPixelsY(kButtonsAbove);
  int x = (width - row_width) / 2;
  for (const QSize& size : sizes) {
    layout.buttons.push_back(QRect(QPoint(x, row_y), size));
    x += size.width() + gap;
  }
  layout.client = QSize(width, row_y + row_height + margin_y);
  return layout;
}

}  // namespace brisk
