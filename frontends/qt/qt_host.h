#ifndef BRISK_FRONTENDS_QT_QT_HOST_H_
#define BRISK_FRONTENDS_QT_QT_HOST_H_

#include <QDialog>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QSize>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host.h"

class QEventLoop;
class QSocketNotifier;

namespace brisk {

class DialogWindow;

// The message box icon for `icon`: none, Critical, Warning or Information.
QMessageBox::Icon QtMessageIcon(MessageIcon icon);

// The Host of the Qt front end. Every dialog becomes a window built from
// its template (DialogWindow), which waits for input in a nested event loop;
// message boxes and the file chooser are Qt's own, owned by the window of
// the dialog that opens them. An exit request (ExitSignalFd()) closes an open
// message box or chooser, or else wakes the innermost dialog's wait, so that
// its modal loop (RunModal) sends it Escape; every dialog below it gets
// Escape when control returns to it. A resizable page opens at the size it
// had when it last closed in this run. Needs a QApplication.
class QtHost : public Host {
 public:
  explicit QtHost(const QFont& font);
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  void OpenDialog(Dialog& dialog) override;
  void WaitForInput(Dialog& dialog) override;
  void CloseDialog(Dialog& dialog) override;
  void ShowMessage(const Dialog* owner, std::string_view text,
                   std::string_view caption, MessageIcon icon) override;
  bool AskYesNo(const Dialog* owner, std::string_view text,
                std::string_view caption, MessageIcon icon) override;
  std::optional<std::string> ChooseOpenFile(
      const Dialog* owner, const OpenFileRequest& request) override;
  // Written to standard error at once: the windows do not cover it.
  void ShowDiagnostic(std::string_view text) override;

  // The window of the innermost open dialog; nullptr when none is open.
  DialogWindow* TopWindow() const;
  // The message box or file chooser that is open now, if any.
  QDialog* OpenBox() const { return box_.data(); }

 private:
  QWidget* WindowOf(const Dialog* dialog) const;
  static void ReturnFocusTo(QWidget* owner);
  void OnExitSignal();

  QFont font_;
  std::vector<std::unique_ptr<DialogWindow>> windows_;
  std::vector<QEventLoop*> waits_;  // the waits for input, innermost last
  QPointer<QDialog> box_;
  std::unique_ptr<QSocketNotifier> exit_notifier_;
  // The size each resizable dialog had when it last closed, by template
  // number: kept for the rest of the run.
  std::map<int, QSize> sizes_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_QT_HOST_H_
