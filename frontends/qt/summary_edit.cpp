#include "frontends/qt/summary_edit.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <vector>

#include "frontends/qt/qt_text.h"
#include "ui/layout_rules.h"

namespace brisk {

QString UnbrokenText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size() + 16);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == ' ' && !BreaksAtBlank(line, i)) {
        kept += "\xC2\xA0";  // U+00A0 in UTF-8
      } else {
        kept += line[i];
      }
    }
    if (end == text.size()) break;
    kept += '\n';
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n')
      ++start;
  }
  return ToQString(kept);
}

SummaryEdit::SummaryEdit(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  // Its cursor shows where the focus is (a read-only edit has none of its
  // own), and the keys move it to read or copy the text.
  setTextInteractionFlags(Qt::TextSelectableByMouse |
                          Qt::TextSelectableByKeyboard);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  // A word wider than the edit (a long name) breaks too: never cut.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SummaryEdit::SetText(std::string_view text) {
  if (text == text_ && indented_width_ >= 0) return;
  text_ = std::string(text);
  setPlainText(UnbrokenText(text_));
  indented_width_ = -1;
  Indent();
}

void SummaryEdit::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  Indent();
}

void SummaryEdit::Indent() {
  const int width = viewport()->width();
  if (width == indented_width_) return;
  indented_width_ = width;
  const QFontMetricsF metrics(font());
  // The text's own width: the document's margin is on both sides.
  const qreal room = width - 2 * document()->documentMargin();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  for (QTextBlock block = document()->begin(); block.isValid();
       block = block.next()) {
    const QString line = block.text();
    qreal indent = 0;
    for (const size_t column : ContinuationColumns(ToStdString(line))) {
      const qreal px =
          metrics.horizontalAdvance(line.left(static_cast<qsizetype>(column)));
      if (2 * px <= room) {
        indent = px;
        break;
      }
    }
    QTextBlockFormat format = block.blockFormat();
    if (format.leftMargin() == indent && format.textIndent() == -indent)
      continue;
    format.setLeftMargin(indent);
    format.setTextIndent(-indent);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
  cursor.endEditBlock();
}

}  // namespace brisk
