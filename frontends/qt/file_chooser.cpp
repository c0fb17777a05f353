/*
 * Turns clicks, keys and typed text into calls on a FileChooser and redraws the widgets from its
 * state. The handlers go through Forward, which runs the input, calls Sync and then emits
 * InputHandled, so whoever waits on that signal finds the outcome already on screen. While Sync
 * changes widgets, syncing_ is set, so the signals this raises are not taken for input. Once the
 * chooser is Done, further input is dropped and the window stays up until its holder hides it.
 */
#include "frontends/qt/file_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "frontends/qt/qt_text.h"

namespace brisk {

QtChooserWindow::QtChooserWindow(FileChooser& chooser, QWidget* parent)
    : QDialog(parent),
      chooser_(chooser),
      folder_(new QLabel(this)),
      list_(new QListWidget(this)),
      name_(new QLineEdit(this)),
      type_(new QComboBox(this)),
      open_(new QPushButton(QStringLiteral("&Open"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(QStringLiteral("Open"));
  setWindowModality(Qt::ApplicationModal);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* look_in = new QLabel(QStringLiteral("Look &in:"), this);
  look_in->setBuddy(list_);
  auto* name_label = new QLabel(QStringLiteral("File &name:"), this);
  name_label->setBuddy(name_);
  auto* type_label = new QLabel(QStringLiteral("Files of &type:"), this);
  type_label->setBuddy(type_);
  // A folder name may look like markup, which QLabel would otherwise detect and render.
  folder_->setTextFormat(Qt::PlainText);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformItemSizes(true);
  type_->setEditable(false);
  // Items are added in the order of Filters(), so a row of the box is also the index that
  // SetFilter takes and FilterIndex returns.
  for (const FileFilter& f : chooser_.Filters()) {
    type_->addItem(ToQString(f.description));
  }
  open_->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(look_in, 0, 0);
  grid->addWidget(folder_, 0, 1, 1, 2);
  grid->addWidget(list_, 1, 0, 1, 3);
  grid->addWidget(name_label, 2, 0);
  grid->addWidget(name_, 2, 1);
  grid->addWidget(open_, 2, 2);
  grid->addWidget(type_label, 3, 0);
  grid->addWidget(type_, 3, 1);
  grid->addWidget(cancel_, 3, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  // As in the terminal: the name, the type, the buttons, then the listing.
  setTabOrder(name_, type_);
  setTabOrder(type_, open_);
  setTabOrder(open_, cancel_);
  setTabOrder(cancel_, list_);
  const QFontMetrics fm(font());
  // About 80 characters by 24 lines in the font held now; a later setFont does not redo this.
  resize(fm.averageCharWidth() * 80, fm.height() * 24);

  // This signal also fires when code changes the list, hence the syncing_ test. Row -1 means that
  // no row is current.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (syncing_ || row < 0) return;
    Forward([&] { chooser_.Select(row); });
  });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this] { Forward([&] { chooser_.UserOpen(true); }); });
  // textEdited, unlike textChanged, is silent on setText, so Sync filling the field does not come
  // back as typing.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Forward([&] { chooser_.SetName(ToStdString(text)); });
  });
  connect(type_, &QComboBox::activated, this,
          [this](int index) { Forward([&] { chooser_.SetFilter(index); }); });
  connect(open_, &QPushButton::clicked, this,
          [this] { Forward([&] { chooser_.UserOpen(false); }); });
  connect(cancel_, &QPushButton::clicked, this, &QtChooserWindow::reject);
  list_->installEventFilter(this);

  // The name must be filled in before selectAll, so that typing replaces a proposed name.
  Sync();
  name_->setFocus(Qt::TabFocusReason);
  name_->selectAll();
}

void QtChooserWindow::Sync() {
  syncing_ = true;
  ShowFolder();
  QStringList rows;
  for (const FolderEntry& e : chooser_.Entries()) {
    rows.append(ToQString(e.is_folder ? e.name + "/" : e.name));
  }
  QStringList shown;
  for (int i = 0; i < list_->count(); ++i) shown.append(list_->item(i)->text());
  // Rows that read the same are kept, so typing a name does not rebuild the listing. The icons
  // stay right too: a file "sub" that becomes a folder reads "sub/", which differs.
  if (shown != rows) {
    list_->clear();
    for (size_t i = 0; i < chooser_.Entries().size(); ++i) {
      const bool folder = chooser_.Entries()[i].is_folder;
      list_->addItem(new QListWidgetItem(
          style()->standardIcon(folder ? QStyle::SP_DirIcon
                                       : QStyle::SP_FileIcon),
          rows[static_cast<qsizetype>(i)]));
    }
  }
  if (list_->currentRow() != chooser_.Selection()) {
    list_->setCurrentRow(chooser_.Selection());
  }
  const QString name = ToQString(chooser_.Name());
  // setText would move the cursor to the end. After an "x" typed into the middle of "main.c" the
  // model already holds the same text, so the cursor stays put.
  if (name_->text() != name) name_->setText(name);
  if (type_->currentIndex() != chooser_.FilterIndex()) {
    type_->setCurrentIndex(chooser_.FilterIndex());
  }
  syncing_ = false;
}

void QtChooserWindow::ShowFolder() {
  const QString folder = ToQString(chooser_.Folder());
  // The end of a long path is the part that tells where one is.
  folder_->setText(
      QFontMetrics(folder_->font())
          .elidedText(folder, Qt::ElideLeft, std::max(1, folder_->width())));
  folder_->setToolTip(folder);
}

// The path is cut to the label's width, so a new width needs it cut afresh.
void QtChooserWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowFolder();
}

void QtChooserWindow::Forward(const std::function<void()>& input) {
  if (syncing_ || chooser_.Done()) return;
  input();
  Sync();
  emit InputHandled();
}

// Escape, the Cancel button and the close box all arrive here. QDialog::reject is deliberately not
// called, as it would hide the window.
void QtChooserWindow::reject() {
  Forward([&] { chooser_.UserCancel(); });
}

// Enter where no button takes it (QDialog's default button is Open).
void QtChooserWindow::accept() {
  Forward([&] { chooser_.UserOpen(false); });
}

bool QtChooserWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_ || event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // Enter on the numeric keypad carries KeypadModifier and must pass; other combinations, such as
  // Shift+Backspace, are left to the list.
  if (key.modifiers() != Qt::NoModifier &&
      key.modifiers() != Qt::KeypadModifier) {
    return false;
  }
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Returning true keeps the key from going on to the dialog, whose default button would run
      // UserOpen(false) as well.
      Forward([&] { chooser_.UserOpen(true); });
      return true;
    case Qt::Key_Backspace:
      Forward([&] { chooser_.UserUp(); });
      return true;
    default:
      return false;
  }
}

}  // namespace brisk
