#include "frontends/qt/dialog_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QValidator>
#include <algorithm>
#include <optional>

#include "frontends/qt/box_layout.h"
#include "frontends/qt/qt_text.h"
#include "frontends/qt/summary_edit.h"
#include "resources/caption.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/layout_rules.h"

namespace brisk {
namespace {

// Check boxes and radio buttons whose state only the Dialog sets: a click
// reports itself but changes nothing on the screen until the Dialog says so,
// so a plain check box stays as it is unless the page changes it.
class DialogCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

class DialogRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
};

// A push button that draws its focus as a dotted rectangle inside it, apart
// from the thick frame of the default button. Fusion marks both the focus
// and the default button with the same highlighted frame, so that the focus
// on the default button looked the same as none.
class DialogPushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect inside =
        style()
            ->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this)
            .adjusted(1, 1, -2, -2);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.drawRect(inside);
  }
};

// A list box that draws a dotted rectangle around its current row while it
// has the focus: Fusion shows the selection alike with or without the
// focus, so that the focus on a list could not be seen.
class DialogListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (!hasFocus()) return;
    QRect row = visualRect(currentIndex());
    if (!row.isValid()) {
      // No current row: the focus is on the list as a whole.
      row = viewport()->rect();
    }
    const bool selected = currentIndex().isValid() &&
                          selectionModel()->isSelected(currentIndex());
    QPainter painter(viewport());
    painter.setPen(QPen(
        palette().color(selected ? QPalette::HighlightedText : QPalette::Text),
        1, Qt::DotLine));
    painter.drawRect(row.adjusted(0, 0, -1, -1));
  }
  void focusInEvent(QFocusEvent* event) override {
    QListWidget::focusInEvent(event);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    viewport()->update();
  }
};

// A combo box that tells when its list is shown and hidden, whoever opened
// or closed it (the Dialog, the mouse, Qt's own keys in the list).
class DialogComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    QComboBox::showPopup();
    popup_open_ = true;
    if (on_shown) on_shown();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!popup_open_) return;
    popup_open_ = false;
    if (on_hidden) on_hidden();
  }
  bool PopupOpen() const { return popup_open_; }

  std::function<void()> on_shown;
  std::function<void()> on_hidden;

 private:
  bool popup_open_ = false;
};

// What a one-line edit takes as it is typed into: what the Dialog accepts
// (Dialog::AcceptsEdit: digits only for a numeric edit, no more than its
// limit). Anything else is refused, and the window beeps.
class DialogEditValidator : public QValidator {
 public:
  DialogEditValidator(const Dialog& dialog, int index, QObject* parent)
      : QValidator(parent), dialog_(dialog), index_(index) {}

  State validate(QString& input, int& /*pos*/) const override {
    return dialog_.AcceptsEdit(index_, ToStdString(input)) ? Acceptable
                                                           : Invalid;
  }

 private:
  const Dialog& dialog_;
  int index_;
};

// A caption as Qt's buttons and group boxes take it: the text as shown,
// with its ampersands doubled and one '&' before the mnemonic letter, so
// that Qt underlines the letter the Dialog reaches with Alt.
QString MarkedText(std::string_view caption) {
  const ShownCaption shown = ParseCaption(caption);
  std::string marked;
  for (size_t i = 0; i < shown.text.size(); ++i) {
    if (static_cast<int>(i) == shown.mnemonic) marked += '&';
    if (shown.text[i] == '&') marked += '&';
    marked += shown.text[i];
  }
  return ToQString(marked);
}

// The dialog's key for a key event, if it is one.
std::optional<DialogKey> DialogKeyOf(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods =
      key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
  const int code = key.key();
  if (code == Qt::Key_Backtab ||
      (code == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
    return DialogKey::kShiftTab;
  }
  // Alt+Down, Alt+Up and F4 work a combo box's list.
  if (mods == Qt::AltModifier && (code == Qt::Key_Down || code == Qt::Key_Up)) {
    return DialogKey::kDropDown;
  }
  if (mods != Qt::NoModifier) return std::nullopt;
  if (code == Qt::Key_F4) return DialogKey::kDropDown;
  switch (code) {
    case Qt::Key_Tab:
      return DialogKey::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return DialogKey::kEnter;
    case Qt::Key_Escape:
      return DialogKey::kEscape;
    case Qt::Key_Space:
      return DialogKey::kSpace;
    case Qt::Key_Up:
      return DialogKey::kUp;
    case Qt::Key_Down:
      return DialogKey::kDown;
    case Qt::Key_Left:
      return DialogKey::kLeft;
    case Qt::Key_Right:
      return DialogKey::kRight;
    default:
      return std::nullopt;
  }
}

// The letter or digit of a key typed without Alt (Shift allowed), 0 for any
// other key.
char PlainLetterOf(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods =
      key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
  const int code = key.key();
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return 0;
  if ((code >= Qt::Key_A && code <= Qt::Key_Z) ||
      (code >= Qt::Key_0 && code <= Qt::Key_9)) {
    return static_cast<char>(code);
  }
  return 0;
}

// The standard picture of a box's icon.
QStyle::StandardPixmap IconPixmap(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return QStyle::SP_MessageBoxCritical;
    case MessageIcon::kWarning:
      return QStyle::SP_MessageBoxWarning;
    case MessageIcon::kInformation:
    case MessageIcon::kNone:
      break;
  }
  return QStyle::SP_MessageBoxInformation;
}

// The letter of Alt with a letter or digit (Shift too), 0 for any other key.
char MnemonicLetterOf(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods =
      key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
  const int code = key.key();
  if (mods != Qt::AltModifier &&
      mods != (Qt::AltModifier | Qt::ShiftModifier)) {
    return 0;
  }
  if ((code >= Qt::Key_A && code <= Qt::Key_Z) ||
      (code >= Qt::Key_0 && code <= Qt::Key_9)) {
    return static_cast<char>(code);
  }
  return 0;
}

// Multi-line edits keep CR LF line ends; the widget shows plain line feeds.
QString MultiLineText(std::string_view text) {
  QString shown = ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

std::string MultiLineBytes(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return ToStdString(text);
}

// Sets a button's caption and drops the shortcut Qt derives from its "&":
// mnemonics go through the Dialog (see DialogWindow::HandleKey).
void SetButtonText(QAbstractButton* button, const QString& text) {
  if (button->text() == text) return;
  button->setText(text);
  button->setShortcut(QKeySequence());
}

bool SameRows(const std::vector<ListEntry>& entries, const QStringList& rows) {
  if (static_cast<qsizetype>(entries.size()) != rows.size()) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ToQString(entries[i].text) != rows[static_cast<qsizetype>(i)]) {
      return false;
    }
  }
  return true;
}

QStringList RowsOf(const std::vector<ListEntry>& entries) {
  QStringList rows;
  rows.reserve(static_cast<qsizetype>(entries.size()));
  for (const ListEntry& e : entries) rows.append(ToQString(e.text));
  return rows;
}

QStringList ListRows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
  return rows;
}

QStringList ComboRows(const QComboBox* combo) {
  QStringList rows;
  for (int i = 0; i < combo->count(); ++i) rows.append(combo->itemText(i));
  return rows;
}

}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, const QFont& font,
                           QWidget* owner_window)
    : QDialog(owner_window),
      dialog_(dialog),
      metrics_(DialogMetrics::ForFont(font)),
      owner_window_(owner_window) {
  setFont(font);
  Build();
  Sync();
  // The buttons' sizes follow their captions, which Sync has set.
  if (BoxOf(dialog_) != nullptr) LayOutBox();
  // Keys are taken before the widgets see them, so that the Dialog's keys do
  // what the Dialog says rather than what Qt does; focus changes are seen so
  // that the Dialog learns of clicks that move the focus.
  qApp->installEventFilter(this);
}

DialogWindow::~DialogWindow() { qApp->removeEventFilter(this); }

void DialogWindow::Build() {
  const DialogTemplate& tmpl = dialog_.Template();
  setWindowTitle(ToQString(tmpl.caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  if (tmpl.resizable) {
    // Never smaller than the template; larger as the user drags it.
    setMinimumSize(metrics_.SizeOf(tmpl.rect));
    resize(metrics_.SizeOf(tmpl.rect));
    setSizeGripEnabled(true);
  } else {
    setFixedSize(metrics_.SizeOf(tmpl.rect));
  }

  widgets_.reserve(static_cast<size_t>(dialog_.ControlCount()));
  for (int i = 0; i < dialog_.ControlCount(); ++i) {
    widgets_.push_back(CreateControl(i));
  }
  // Group boxes are frames behind the controls they surround.
  for (int i = 0; i < dialog_.ControlCount(); ++i) {
    if (dialog_.Control(i).tmpl->kind == ControlKind::kGroupBox) {
      widgets_[static_cast<size_t>(i)]->lower();
    }
  }
  // Qt's own focus chain in template order as well, for anything that walks
  // it (accessibility, focus after a disabled control).
  QWidget* previous = nullptr;
  for (int i = 0; i < dialog_.ControlCount(); ++i) {
    if (!IsTabStop(dialog_.Control(i).tmpl->kind)) continue;
    QWidget* w = widgets_[static_cast<size_t>(i)];
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void DialogWindow::LayOutBox() {
  const Box& box = *BoxOf(dialog_);
  const int icon_size =
      style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  std::vector<QSize> hints;
  for (QWidget* widget : widgets_) hints.push_back(widget->sizeHint());
  const QScreen* screen = owner_window_ != nullptr
                              ? owner_window_->screen()
                              : QGuiApplication::primaryScreen();
  const int screen_width =
      screen != nullptr ? screen->availableGeometry().width() : 0;
  const QtBoxLayout layout =
      LayoutQtBox(box, font(), metrics_, icon_size, hints,
                  BoxTextWidth(metrics_, screen_width));
  if (box.icon != MessageIcon::kNone) {
    box_icon_ = new QLabel(this);
    box_icon_->setPixmap(style()
                             ->standardIcon(IconPixmap(box.icon), nullptr, this)
                             .pixmap(icon_size, icon_size));
    box_icon_->setGeometry(layout.icon);
  }
  box_text_ = new QLabel(this);
  box_text_->setTextFormat(Qt::PlainText);
  box_text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  box_text_->setText(layout.lines);
  box_text_->setGeometry(layout.text);
  for (size_t i = 0; i < widgets_.size() && i < layout.buttons.size(); ++i) {
    widgets_[i]->setGeometry(layout.buttons[i]);
  }
  setFixedSize(layout.client);
}

QWidget* DialogWindow::CreateControl(int index) {
  const ControlTemplate& ct = *dialog_.Control(index).tmpl;
  QWidget* widget = nullptr;
  switch (ct.kind) {
    case ControlKind::kLText: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      widget = label;
      break;
    }
    case ControlKind::kEditText:
      if ((ct.style & (kMultiLine | kReadOnly)) == (kMultiLine | kReadOnly)) {
        auto* summary = new SummaryEdit(this);
        summary->setFrameShape((ct.style & kBorder) != 0 ? QFrame::StyledPanel
                                                         : QFrame::NoFrame);
        widget = summary;
      } else if ((ct.style & kMultiLine) != 0) {
        auto* edit = new QPlainTextEdit(this);
        edit->setReadOnly((ct.style & kReadOnly) != 0);
        if (edit->isReadOnly()) {
          // Its cursor shows where the focus is (a read-only edit has none
          // of its own), and the keys move it to read or copy the text.
          edit->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                        Qt::TextSelectableByKeyboard);
        }
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // A word wider than the edit (a long name) breaks too: never cut.
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->setFrameShape((ct.style & kBorder) != 0 ? QFrame::StyledPanel
                                                      : QFrame::NoFrame);
        if (!edit->isReadOnly()) {
          connect(
              edit, &QPlainTextEdit::textChanged, this, [this, index, edit] {
                Forward([&] {
                  dialog_.UserEdit(index, MultiLineBytes(edit->toPlainText()));
                });
              });
        }
        widget = edit;
      } else {
        auto* edit = new QLineEdit(this);
        edit->setFrame((ct.style & kBorder) != 0);
        edit->setReadOnly((ct.style & kReadOnly) != 0);
        edit->setValidator(new DialogEditValidator(dialog_, index, edit));
        connect(edit, &QLineEdit::inputRejected, this,
                [] { QApplication::beep(); });
        connect(edit, &QLineEdit::textEdited, this,
                [this, index](const QString& text) {
                  Forward([&] { dialog_.UserEdit(index, ToStdString(text)); });
                });
        widget = edit;
      }
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* button = new DialogPushButton(this);
      // Enter is the Dialog's: no button presses itself on Enter.
      button->setAutoDefault(false);
      button->setDefault(ct.kind == ControlKind::kDefPushButton);
      widget = button;
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
      widget = new DialogCheckBox(this);
      break;
    case ControlKind::kAutoRadioButton: {
      auto* radio = new DialogRadioButton(this);
      // The Dialog clears the rest of the group, not Qt.
      radio->setAutoExclusive(false);
      widget = radio;
      break;
    }
    case ControlKind::kGroupBox: {
      auto* box = new QGroupBox(this);
      box->setFocusPolicy(Qt::NoFocus);
      widget = box;
      break;
    }
    case ControlKind::kListBox: {
      auto* list = new DialogListWidget(this);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setUniformItemSizes(true);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setVerticalScrollBarPolicy((ct.style & kVScroll) != 0
                                           ? Qt::ScrollBarAsNeeded
                                           : Qt::ScrollBarAlwaysOff);
      connect(list, &QListWidget::itemSelectionChanged, this,
              [this, index, list] {
                const QList<QListWidgetItem*> selected = list->selectedItems();
                if (selected.isEmpty()) return;
                const int row = list->row(selected.first());
                Forward([&] { dialog_.UserSelect(index, row); });
              });
      widget = list;
      break;
    }
    case ControlKind::kComboBox: {
      auto* combo = new DialogComboBox(this);
      // The list shown by the mouse is the Dialog's open list as well; one
      // that Qt closes (a choice, Escape, a click outside) closes it there.
      combo->on_shown = [this, index] {
        if (syncing_ || dialog_.DroppedList() == index) return;
        Forward([&] {
          dialog_.UserFocus(index);
          dialog_.UserKey(DialogKey::kDropDown);
        });
      };
      combo->on_hidden = [this, index] {
        if (syncing_ || dialog_.DroppedList() != index) return;
        Forward([&] { dialog_.UserKey(DialogKey::kEscape); });
      };
      connect(combo, &QComboBox::highlighted, this, [this](int row) {
        if (dialog_.DroppedList() < 0 || row == dialog_.DropHighlight()) return;
        Forward([&] { dialog_.UserHighlight(row); });
      });
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      // The edit field takes what is typed as typed, without completion.
      combo->setCompleter(nullptr);
      connect(combo->lineEdit(), &QLineEdit::textEdited, this,
              [this, index](const QString& text) {
                Forward([&] { dialog_.UserEdit(index, ToStdString(text)); });
              });
      connect(combo, &QComboBox::activated, this, [this, index](int row) {
        Forward([&] { dialog_.UserSelect(index, row); });
      });
      widget = combo;
      break;
    }
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    connect(button, &QAbstractButton::clicked, this,
            [this, index] { Forward([&] { dialog_.UserClick(index); }); });
  }
  if (!IsTabStop(ct.kind)) widget->setFocusPolicy(Qt::NoFocus);
  widget->setGeometry(ControlGeometry(index, widget, QSize()));
  return widget;
}

QRect DialogWindow::ControlGeometry(int index, const QWidget* widget,
                                    QSize extra) const {
  const ControlTemplate& ct = *dialog_.Control(index).tmpl;
  QRect geometry = metrics_.RectOf(ct.rect);
  if (ct.kind == ControlKind::kComboBox) {
    // The template's height includes the drop-down list; the closed box is
    // as tall as its font makes it.
    geometry.setHeight(
        std::min(geometry.height(), widget->sizeHint().height()));
  }
  switch (GrowRuleOf(dialog_.Template(), static_cast<size_t>(index))) {
    case GrowRule::kGrows:
      geometry.setSize(geometry.size() + extra);
      break;
    case GrowRule::kMovesRight:
      geometry.translate(extra.width(), 0);
      break;
    case GrowRule::kStays:
      break;
  }
  return geometry;
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!dialog_.Template().resizable || widgets_.empty()) return;
  const QSize extra = (size() - metrics_.SizeOf(dialog_.Template().rect))
                          .expandedTo(QSize(0, 0));
  for (size_t i = 0; i < widgets_.size(); ++i) {
    widgets_[i]->setGeometry(
        ControlGeometry(static_cast<int>(i), widgets_[i], extra));
  }
}

int DialogWindow::ControlIndexOf(const QWidget* widget) const {
  if (widget == nullptr) return -1;
  for (size_t i = 0; i < widgets_.size(); ++i) {
    if (widgets_[i] == widget || widgets_[i]->isAncestorOf(widget)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int DialogWindow::FocusIndex() const {
  return ControlIndexOf(QApplication::focusWidget());
}

QPoint DialogWindow::InitialPosition() const {
  if (dialog_.HasPosition()) {
    return {dialog_.Position().x, dialog_.Position().y};
  }
  QPoint origin;
  if (owner_window_ != nullptr) {
    origin = owner_window_->mapToGlobal(QPoint(0, 0));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    origin = screen->geometry().topLeft();
  }
  if (BoxOf(dialog_) != nullptr) {
    const QScreen* screen = owner_window_ != nullptr
                                ? owner_window_->screen()
                                : QGuiApplication::primaryScreen();
    const QRect desk =
        screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect over =
        owner_window_ != nullptr ? owner_window_->frameGeometry() : desk;
    QPoint at = over.center() - QPoint(width() / 2, height() / 2);
    // A box wider than its page stays whole on the screen.
    if (!desk.isEmpty()) {
      at.setX(
          std::max(desk.left(), std::min(at.x(), desk.right() + 1 - width())));
      at.setY(
          std::max(desk.top(), std::min(at.y(), desk.bottom() + 1 - height())));
    }
    return at;
  }
  const DialogRect& r = dialog_.Template().rect;
  return origin + metrics_.ToPixels(r.x, r.y);
}

void DialogWindow::Open() {
  move(InitialPosition());
  show();
  activateWindow();
  ShowFocus();
  // Qt selects an edit's text on focus only for Tab and in an active window:
  // the focus the dialog opens with is given once the window is shown.
  synced_focus_moves_ = dialog_.FocusMoves();
  FocusControl(dialog_.Focus(), Qt::TabFocusReason);
  ReportPosition();
}

void DialogWindow::Sync() {
  if (synced_once_ && dialog_.Revision() == synced_revision_) return;
  synced_once_ = true;
  synced_revision_ = dialog_.Revision();
  // Disabling the focused widget makes Qt move its focus by Qt's own rule;
  // that is no click of the user's, and Qt's focus is put where the Dialog
  // has it below.
  syncing_ = true;
  for (int i = 0; i < dialog_.ControlCount(); ++i) SyncControl(i);
  syncing_ = false;
  if (dialog_.HasPosition()) {
    const QPoint wanted(dialog_.Position().x, dialog_.Position().y);
    if (wanted != frameGeometry().topLeft()) move(wanted);
  }
  if (isVisible() && dialog_.FocusMoves() != synced_focus_moves_) {
    synced_focus_moves_ = dialog_.FocusMoves();
    FocusControl(dialog_.Focus(), focus_reason_);
  }
  ShowFocus();
}

void DialogWindow::ShowFocus() {
  if (testAttribute(Qt::WA_KeyboardFocusChange)) return;
  setAttribute(Qt::WA_KeyboardFocusChange);
  if (QWidget* focused = focusWidget()) focused->update();
}

void DialogWindow::SyncControl(int index) {
  const ControlState& c = dialog_.Control(index);
  QWidget* widget = widgets_[static_cast<size_t>(index)];
  const QSignalBlocker blocker(widget);
  if (widget->isEnabled() != c.enabled) widget->setEnabled(c.enabled);
  switch (c.tmpl->kind) {
    case ControlKind::kLText: {
      // QLabel would show the ampersands themselves.
      auto* label = static_cast<QLabel*>(widget);
      const QString text = ToQString(ParseCaption(c.text).text);
      if (label->text() != text) label->setText(text);
      break;
    }
    case ControlKind::kEditText:
      if (auto* summary = qobject_cast<SummaryEdit*>(widget)) {
        summary->SetText(c.text);
      } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        const QString text = MultiLineText(c.text);
        if (edit->toPlainText() != text) edit->setPlainText(text);
      } else {
        auto* line = static_cast<QLineEdit*>(widget);
        const QString text = ToQString(c.text);
        if (line->text() != text) line->setText(text);
      }
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* button = static_cast<QPushButton*>(widget);
      SetButtonText(button, MarkedText(c.text));
      // The default frame is on the button that Enter presses.
      const bool look = index == dialog_.DefaultLook();
      if (button->isDefault() != look) button->setDefault(look);
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kAutoRadioButton: {
      auto* button = static_cast<QAbstractButton*>(widget);
      SetButtonText(button, MarkedText(c.text));
      if (button->isChecked() != c.checked) button->setChecked(c.checked);
      break;
    }
    case ControlKind::kGroupBox: {
      auto* box = static_cast<QGroupBox*>(widget);
      const QString text = MarkedText(c.text);
      if (box->title() != text) box->setTitle(text);
      break;
    }
    case ControlKind::kListBox: {
      auto* list = static_cast<QListWidget*>(widget);
      if (!SameRows(c.entries, ListRows(list))) {
        list->clear();
        list->addItems(RowsOf(c.entries));
      }
      const QList<QListWidgetItem*> selected = list->selectedItems();
      const int shown = selected.isEmpty() ? -1 : list->row(selected.first());
      if (shown != c.selection) {
        if (c.selection < 0) {
          list->clearSelection();
          list->setCurrentRow(-1);
        } else {
          list->setCurrentRow(c.selection);
        }
      }
      break;
    }
    case ControlKind::kComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      const QSignalBlocker edit_blocker(combo->lineEdit());
      if (!SameRows(c.entries, ComboRows(combo))) {
        combo->clear();
        combo->addItems(RowsOf(c.entries));
      }
      if (combo->currentIndex() != c.selection) {
        combo->setCurrentIndex(c.selection);
      }
      const QString text = ToQString(c.text);
      if (combo->currentText() != text) combo->setEditText(text);
      auto* dropping = static_cast<DialogComboBox*>(combo);
      const bool dropped = dialog_.DroppedList() == index;
      if (dropped && !dropping->PopupOpen()) {
        dropping->showPopup();
      } else if (!dropped && dropping->PopupOpen()) {
        dropping->hidePopup();
      }
      if (dropped && dialog_.DropHighlight() >= 0) {
        combo->view()->setCurrentIndex(
            combo->model()->index(dialog_.DropHighlight(), 0));
      }
      break;
    }
  }
}

void DialogWindow::Forward(const std::function<void()>& input) {
  if (busy_ || dialog_.Ended()) return;
  busy_ = true;
  input();
  busy_ = false;
  Sync();
  emit InputHandled();
  if (dialog_.Ended()) emit DialogEnded();
}

void DialogWindow::Escape() {
  Forward([&] { dialog_.UserEscape(); });
}

void DialogWindow::reject() { Escape(); }

void DialogWindow::accept() {
  Forward([&] { dialog_.UserKey(DialogKey::kEnter); });
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The close box is Escape; the window goes when its Dialog has ended.
  event->ignore();
  Escape();
}

void DialogWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (isVisible()) ReportPosition();
}

void DialogWindow::ReportPosition() {
  const QPoint frame = frameGeometry().topLeft();
  const ScreenPoint point{frame.x(), frame.y()};
  if (!dialog_.HasPosition() || dialog_.Position() != point) {
    dialog_.UserMoved(point);
  }
}

void DialogWindow::FocusControl(int index, Qt::FocusReason reason) {
  if (index < 0 || index >= static_cast<int>(widgets_.size())) return;
  QWidget* widget = widgets_[static_cast<size_t>(index)];
  widget->setFocus(reason);
  // Focus moved by the dialog (opening, Tab, a mnemonic) selects an edit's
  // text where the Dialog says so, so that typing replaces it; Qt does so
  // only for Tab, and not for a window that is not active yet.
  if (!dialog_.SelectsTextOnEntry(index)) return;
  QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
  if (edit != nullptr) edit->selectAll();
}

bool DialogWindow::HandleKey(const QKeyEvent& key, bool claim_only) {
  if (const char letter = PlainLetterOf(key);
      letter != 0 && dialog_.TakesLetter(letter)) {
    if (!claim_only) {
      focus_reason_ = Qt::ShortcutFocusReason;
      Forward([&] { dialog_.UserLetter(letter); });
      focus_reason_ = Qt::TabFocusReason;
    }
    return true;
  }
  if (const char letter = MnemonicLetterOf(key); letter != 0) {
    if (dialog_.MnemonicTarget(letter) < 0) return false;
    if (!claim_only) {
      focus_reason_ = Qt::ShortcutFocusReason;
      Forward([&] { dialog_.UserMnemonic(letter); });
      focus_reason_ = Qt::TabFocusReason;
    }
    return true;
  }
  const std::optional<DialogKey> dialog_key = DialogKeyOf(key);
  if (!dialog_key || !dialog_.TakesKey(*dialog_key)) return false;
  if (!claim_only) {
    switch (*dialog_key) {
      case DialogKey::kShiftTab:
        focus_reason_ = Qt::BacktabFocusReason;
        break;
      case DialogKey::kUp:
      case DialogKey::kDown:
      case DialogKey::kLeft:
      case DialogKey::kRight:
        focus_reason_ = Qt::OtherFocusReason;
        break;
      default:
        focus_reason_ = Qt::TabFocusReason;
        break;
    }
    Forward([&] { dialog_.UserKey(*dialog_key); });
    focus_reason_ = Qt::TabFocusReason;
  }
  return true;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride &&
      type != QEvent::FocusIn && type != QEvent::MouseButtonRelease) {
    return false;
  }
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != this && !isAncestorOf(widget)) return false;
  if (type == QEvent::MouseButtonRelease) {
    // A click makes Qt hide the focus of buttons and check boxes until the
    // next Tab; it is to show all the same.
    ShowFocus();
    return false;
  }
  if (type == QEvent::FocusIn) {
    // A click, or the window system, moved Qt's focus; the focus moves made
    // by the Dialog come back here too and change nothing. What the focus
    // decides (the default look) is shown at once.
    if (!syncing_) {
      dialog_.UserFocus(ControlIndexOf(widget));
      if (!busy_) Sync();
    }
    return false;
  }
  if (busy_ || dialog_.Ended()) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (type == QEvent::ShortcutOverride) {
    // Claim the key so that no Qt shortcut takes it; the key press follows.
    if (!HandleKey(key, /*claim_only=*/true)) return false;
    event->accept();
    return true;
  }
  return HandleKey(key, /*claim_only=*/false);
}

}  // namespace brisk
