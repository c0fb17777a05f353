/*
 * Chooses the dialog font by walking one list of families in order of preference and taking the
 * first that is installed. The same list answers whether a family has the right metrics, so the
 * two cannot disagree.
 */
#include "frontends/qt/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace brisk {
namespace {

const QStringList& ArialMetricFamilies() {
  static const QStringList families = {QString::fromLatin1(kDialogFontFamily),
                                       QStringLiteral("Arimo"),
                                       QStringLiteral("Arial")};
  return families;
}

}  // namespace

bool IsArialMetricFamily(const QString& family) {
  return ArialMetricFamilies().contains(family, Qt::CaseInsensitive);
}

QFont DialogFont() {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : ArialMetricFamilies()) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      QFont font(family, kDialogFontPoints);
      font.setStyleHint(QFont::SansSerif);
      return font;
    }
  }
  // Letter widths may differ here; only the point size is kept.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(kDialogFontPoints);
  return font;
}

}  // namespace brisk
