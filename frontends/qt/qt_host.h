#ifndef BRISK_FRONTENDS_QT_QT_HOST_H_
#define BRISK_FRONTENDS_QT_QT_HOST_H_

#include <QDialog>
#include <QFont>
#include <QSize>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/host.h"

class QEventLoop;
class QSocketNotifier;

namespace brisk {

class DialogWindow;
class QtChooserWindow;
class QtTextViewWindow;

// The Host of the Qt front end. Every dialog becomes a window built from
// its template (DialogWindow), a box one laid out from its text and buttons,
// and the file chooser a window that draws the chooser's model
// (QtChooserWindow); each waits for input in a nested event loop. A box that
// opens while the chooser is open (its warning) belongs to the chooser's
// window. An exit request (ExitSignalFd()) wakes the innermost wait, so that
// the dialog layer closes what is open; every window below gets its Escape
// when control returns to it. A resizable page opens at the size it had when
// it last closed in this run. Needs a QApplication.
class QtHost : public Host {
 public:
  explicit QtHost(const QFont& font);
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  void OpenDialog(Dialog& dialog) override;
  void WaitForInput(Dialog& dialog) override;
  void CloseDialog(Dialog& dialog) override;
  // Written to standard error at once: the windows do not cover it.
  void ShowDiagnostic(std::string_view text) override;
  // A QtTextViewWindow over the owner's window, until the user closes it
  // or an exit request arrives.
  void ShowText(const Dialog* owner, std::string_view caption,
                std::string_view text) override;

  // The text view open now, if any.
  QtTextViewWindow* OpenTextView() const { return text_view_; }

  // The window of the innermost open dialog; nullptr when none is open.
  DialogWindow* TopWindow() const;
  // The box (a DialogWindow) or file chooser that is open on top now, if
  // any.
  QDialog* OpenBox() const;

 protected:
  void OpenChooser(FileChooser& chooser, const Dialog* owner) override;
  void WaitForChooserInput(FileChooser& chooser) override;
  void CloseChooser(FileChooser& chooser) override;

 private:
  QWidget* WindowOf(const Dialog* dialog) const;
  // The window that a dialog owned by `owner` opens over.
  QWidget* ParentFor(const Dialog* owner) const;
  // Runs a nested event loop until `window` emits one of `done` (or an
  // exit request arrives).
  template <typename Window, typename... Signals>
  void Wait(Window* window, Signals... done);
  static void ReturnFocusTo(QWidget* owner);
  void OnExitSignal();

  QFont font_;
  std::vector<std::unique_ptr<DialogWindow>> windows_;
  std::unique_ptr<QtChooserWindow> chooser_;
  const Dialog* chooser_owner_ = nullptr;
  QtTextViewWindow* text_view_ = nullptr;
  std::vector<QEventLoop*> waits_;  // the waits for input, innermost last
  std::unique_ptr<QSocketNotifier> exit_notifier_;
  // The size each resizable dialog had when it last closed, by template
  // number: kept for the rest of the run.
  std::map<int, QSize> sizes_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_QT_HOST_H_
