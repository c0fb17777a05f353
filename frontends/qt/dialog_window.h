#ifndef BRISK_FRONTENDS_QT_DIALOG_WINDOW_H_
#define BRISK_FRONTENDS_QT_DIALOG_WINDOW_H_

#include <QDialog>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <vector>

#include "frontends/qt/dialog_metrics.h"

class QFont;
class QKeyEvent;
class QLabel;

namespace brisk {

class Dialog;

// The window of one open Dialog. It builds one widget per control of the
// template at the control's rectangle (dialog units turned into pixels for
// `font`), shows what the Dialog holds (the focus too), and turns every
// click, edit, selection and key into the Dialog's User* calls; the Dialog
// decides, the window only re-reads it. A box (BoxOf, ui/box.h) has its
// icon, its text and its buttons laid out by LayoutQtBox instead, and opens
// centred over its owner. Keys of the dialog's vocabulary
// (DialogKey, Alt with a letter) go to the Dialog whenever it takes them;
// the others are the focused widget's own. It never closes itself: when the
// Dialog has ended it emits DialogEnded and its owner takes it down. A
// resizable template's window can be made larger than the template (with
// a size grip), its controls following the dialog layer's GrowRuleOf.
class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  // `owner_window` is the window of the dialog's owner, nullptr when the
  // dialog belongs to the desktop (a wizard page): the window is then a
  // top-level window of its own, else one that stays over its owner.
  DialogWindow(Dialog& dialog, const QFont& font, QWidget* owner_window);
  ~DialogWindow() override;

  Dialog& ShownDialog() const { return dialog_; }
  const DialogMetrics& Metrics() const { return metrics_; }
  // The widget that shows control `index` of the template.
  QWidget* ControlWidget(int index) const { return widgets_[index]; }
  // The control whose widget is `widget` or holds it; -1 when none does.
  int ControlIndexOf(const QWidget* widget) const;
  // A box's icon and text; nullptr for a dialog that is no box (and for the
  // icon of a box that has none).
  QLabel* BoxIcon() const { return box_icon_; }
  QLabel* BoxText() const { return box_text_; }
  // The control whose widget has Qt's keyboard focus; -1 when none has. It is
  // the Dialog's focus: the window moves Qt's focus where the Dialog puts it
  // and reports a click that moves Qt's focus to the Dialog.
  int FocusIndex() const;

  // Where the window frame's top-left corner goes when it opens: the
  // Dialog's position when it has one, otherwise the template position
  // relative to the owner's client area (the screen's top-left corner for
  // the desktop); a box's centred over its owner (or the screen).
  QPoint InitialPosition() const;
  // Places and shows the window, puts the focus where the Dialog says and
  // reports the frame position to the Dialog.
  void Open();
  // Brings every widget up to date with the Dialog if it changed since the
  // last call, and Qt's focus where the Dialog moved it. Sets values without
  // emitting the widgets' signals.
  void Sync();

 signals:
  // The window handed one input to the Dialog and shows the outcome.
  void InputHandled();
  // The Dialog has ended (after an input forwarded by this window).
  void DialogEnded();

 public slots:
  // QDialog's own Escape and Enter handling end in the Dialog too.
  void reject() override;
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // A resizable dialog lays its controls out again (GrowRuleOf).
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Build();
  // Puts a box's icon, text and buttons where LayoutQtBox says.
  void LayOutBox();
  QWidget* CreateControl(int index);
  // Where control `index`, shown by `widget`, goes in a window `extra`
  // pixels larger than its template.
  QRect ControlGeometry(int index, const QWidget* widget, QSize extra) const;
  void SyncControl(int index);
  // Runs one user input against the Dialog, then Sync; emits InputHandled,
  // and DialogEnded when the Dialog has ended.
  void Forward(const std::function<void()>& input);
  // Escape, also for the close box and QDialog's own rejection.
  void Escape();
  // Handles a key press (or, with `claim_only`, a shortcut override) of the
  // dialog's vocabulary; false when the key is not one the Dialog takes now.
  bool HandleKey(const QKeyEvent& key, bool claim_only);
  // Gives Qt's focus to control `index` as the Dialog moved it there.
  void FocusControl(int index, Qt::FocusReason reason);
  void ReportPosition();
  // Qt draws the focus of buttons and check boxes only after the keyboard
  // has moved it (WA_KeyboardFocusChange), and forgets it on a click; here
  // the focus always shows, from the moment the window opens.
  void ShowFocus();

  Dialog& dialog_;
  DialogMetrics metrics_;
  QWidget* owner_window_;
  std::vector<QWidget*> widgets_;
  QLabel* box_icon_ = nullptr;
  QLabel* box_text_ = nullptr;
  uint64_t synced_revision_ = 0;
  uint64_t synced_focus_moves_ = 0;
  bool synced_once_ = false;
  bool syncing_ = false;
  bool busy_ = false;
  // How the next focus move of the Dialog's came about, for Qt's widgets.
  Qt::FocusReason focus_reason_ = Qt::TabFocusReason;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_DIALOG_WINDOW_H_
