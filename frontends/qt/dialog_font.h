#ifndef BRISK_FRONTENDS_QT_DIALOG_FONT_H_
#define BRISK_FRONTENDS_QT_DIALOG_FONT_H_

#include <QFont>
#include <QString>

namespace brisk {

// The font the dialogs are shown in. The templates were laid out for 8-point
// "MS Sans Serif". Liberation Sans (metric-compatible with Arial, Debian
// package fonts-liberation2) at 9 points, 12 pixels at 96 dpi, has an
// average letter width of 7.0 pixels, so its base units are 7 x 14 and every
// caption fits its rectangle with room to spare. At 8 points (11 pixels) the
// average, 6.4, rounds down to 6 and the longer captions clip by up to 5 %;
// DejaVu Sans, wider, clips some caption at every size from 8 points up.
inline constexpr const char* kDialogFontFamily = "Liberation Sans";
inline constexpr int kDialogFontPoints = 9;

// True when `family` is Liberation Sans or one of the fonts with the same
// metrics (Arimo, Arial).
bool IsArialMetricFamily(const QString& family);

// The dialog font: Liberation Sans 8 points, or a metric-compatible font,
// or, when none is installed, the system's sans-serif font at 8 points.
// Needs a QGuiApplication.
QFont DialogFont();

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_DIALOG_FONT_H_
