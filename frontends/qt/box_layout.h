#ifndef BRISK_FRONTENDS_QT_BOX_LAYOUT_H_
#define BRISK_FRONTENDS_QT_BOX_LAYOUT_H_

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "frontends/qt/dialog_metrics.h"
#include "ui/box.h"

namespace brisk {

// Where the parts of a box (ui/box.h) go in its window, in pixels of the
// client area.
struct QtBoxLayout {
  QSize client;
  QRect icon;     // empty when the box has none
  QRect text;     // room for `lines` in the font, with nothing cut
  QString lines;  // the text, a line feed where it wraps
  std::vector<QRect> buttons;
};

// Lays out `box` for `font`: the text wrapped at `max_text_width` pixels
// (between words where it can, anywhere in a word longer than that), beside
// the icon of `icon_size` pixels square; below them the buttons in a row,
// centred, each as large as its `button_hints` entry (the size the style
// asks for its caption) with 6 dialog units more of width, at least 50 x 14
// units, 4 units apart. The
// box is as wide as the widest of the text with the icon, the row of buttons
// and the caption.
QtBoxLayout LayoutQtBox(const Box& box, const QFont& font,
                        const DialogMetrics& metrics, int icon_size,
                        const std::vector<QSize>& button_hints,
                        int max_text_width);

// The widest a box's text is let be on a screen `screen_width` pixels wide:
// about 75 average letters, and never more than two thirds of the screen.
int BoxTextWidth(const DialogMetrics& metrics, int screen_width);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_BOX_LAYOUT_H_
