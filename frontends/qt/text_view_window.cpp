/*
 * Lays out a modal, read-only text dialog: the text goes through ViewLines and is joined into one
 * string for the view, and the first size is measured from the view's own font, so the font has to
 * be set before that.
 */
#include "frontends/qt/text_view_window.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "frontends/qt/qt_text.h"
#include "ui/text_view.h"

namespace brisk {

QtTextViewWindow::QtTextViewWindow(std::string_view caption,
                                   std::string_view text, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQString(caption));
  setModal(true);
  view_ = new QPlainTextEdit(this);
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                 Qt::TextSelectableByKeyboard);
  std::string shown;
  for (const std::string& line : ViewLines(text)) {
    shown += line;
    shown += '\n';
  }
  // The loop ends each line with a line feed; the last one would show as an extra empty line. An
  // empty string has nothing to pop.
  if (!shown.empty()) shown.pop_back();
  view_->setPlainText(ToQString(shown));
  auto* buttons = new QDialogButtonBox(this);
  close_ = buttons->addButton(QDialogButtonBox::Close);
  // A Close button has the reject role, so its click arrives as rejected, never as accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addWidget(buttons);
  const QFontMetrics metrics(view_->font());
  QSize wanted(metrics.horizontalAdvance(QString(100, QChar('x'))) + 40,
               metrics.lineSpacing() * 32 + 60);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The smaller value wins in each direction on its own.
    wanted = wanted.boundedTo(screen->availableSize() * 9 / 10);
  }
  resize(wanted);
  view_->setFocus();
}

}  // namespace brisk
