#ifndef BRISK_FRONTENDS_QT_QT_TEXT_H_
#define BRISK_FRONTENDS_QT_QT_TEXT_H_

#include <QString>
#include <string>
#include <string_view>

namespace brisk {

// The dialogs hold their texts as bytes; on Linux those bytes are UTF-8, the
// encoding of file names and of what the user types, so a path shown in an
// edit and read back names the same file.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStdString(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_QT_TEXT_H_
