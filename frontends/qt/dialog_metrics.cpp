/*
 * Holds the rounding arithmetic behind the conversion of dialog units to pixels, and the measuring
 * of a font that supplies its factors.
 */
#include "frontends/qt/dialog_metrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstdint>

namespace brisk {

int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const int64_t product = static_cast<int64_t>(a) * b;
  // Half the divisor is added to the magnitude and the sign put back last: (42 + 2) / 4 = 11, so
  // -10.5 gives -11.
  const int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude =
      ((product < 0 ? -product : product) + half) / (c < 0 ? -int64_t{c} : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

BaseUnits FontBaseUnits(const QFont& font) {
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(kLetters);
  return BaseUnits{(width + 26) / 52, metrics.height()};
}

}  // namespace brisk
