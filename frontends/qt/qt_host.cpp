#include "frontends/qt/qt_host.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QIcon>
#include <QSocketNotifier>
#include <cstdio>

#include "frontends/qt/dialog_window.h"
#include "frontends/qt/file_chooser.h"
#include "frontends/qt/qt_text.h"
#include "frontends/qt/summary_edit.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {

QMessageBox::Icon QtMessageIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kNone:
      return QMessageBox::NoIcon;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kInformation:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

QtHost::QtHost(const QFont& font) : font_(font) {
  const int fd = ExitSignalFd();
  if (fd >= 0) {
    exit_notifier_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd),
                                                       QSocketNotifier::Read);
    QObject::connect(exit_notifier_.get(), &QSocketNotifier::activated,
                     exit_notifier_.get(), [this] { OnExitSignal(); });
  }
}

QtHost::~QtHost() = default;

DialogWindow* QtHost::TopWindow() const {
  return windows_.empty() ? nullptr : windows_.back().get();
}

QWidget* QtHost::WindowOf(const Dialog* dialog) const {
  if (dialog == nullptr) return nullptr;
  for (const std::unique_ptr<DialogWindow>& window : windows_) {
    if (&window->ShownDialog() == dialog) return window.get();
  }
  return nullptr;
}

void QtHost::OpenDialog(Dialog& dialog) {
  windows_.push_back(
      std::make_unique<DialogWindow>(dialog, font_, WindowOf(dialog.Owner())));
  // A page the user made larger opens at that size again.
  if (const auto it = sizes_.find(dialog.Template().id); it != sizes_.end())
    windows_.back()->resize(it->second);
  windows_.back()->Open();
}

void QtHost::WaitForInput(Dialog& dialog) {
  // RunModal nests: the dialog it waits for has the innermost window.
  DialogWindow* window = TopWindow();
  if (window == nullptr || dialog.Ended()) return;
  QEventLoop loop;
  QObject::connect(window, &DialogWindow::InputHandled, &loop,
                   &QEventLoop::quit);
  QObject::connect(window, &DialogWindow::DialogEnded, &loop,
                   &QEventLoop::quit);
  waits_.push_back(&loop);
  loop.exec();
  waits_.pop_back();
}

void QtHost::CloseDialog(Dialog& dialog) {
  QWidget* owner = WindowOf(dialog.Owner());
  if (!windows_.empty()) {
    DialogWindow& window = *windows_.back();
    if (dialog.Template().resizable)
      sizes_[dialog.Template().id] = window.size();
    window.hide();
    windows_.pop_back();
  }
  ReturnFocusTo(owner);
}

void QtHost::ReturnFocusTo(QWidget* owner) {
  // As when a modal dialog ends on Windows: its owner is active again, also
  // where no window manager hands the focus back.
  if (owner != nullptr && owner->isVisible()) owner->activateWindow();
}

void QtHost::ShowMessage(const Dialog* owner, std::string_view text,
                         std::string_view caption, MessageIcon icon) {
  if (ExitRequested()) return;
  QWidget* owner_window = WindowOf(owner);
  QMessageBox box(QtMessageIcon(icon), ToQString(caption), UnbrokenText(text),
                  QMessageBox::Ok, owner_window);
  box.setTextFormat(Qt::PlainText);
  box.setFont(font_);
  // A plain OK, without the icon some styles put on dialog buttons.
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  box_ = &box;
  box.exec();
  box_ = nullptr;
  box.hide();
  ReturnFocusTo(owner_window);
}

void QtHost::ShowDiagnostic(std::string_view text) {
  const std::string line = DiagnosticLine(text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool QtHost::AskYesNo(const Dialog* owner, std::string_view text,
                      std::string_view caption, MessageIcon icon) {
  if (ExitRequested()) return false;
  QWidget* owner_window = WindowOf(owner);
  QMessageBox box(QtMessageIcon(icon), ToQString(caption), UnbrokenText(text),
                  QMessageBox::Yes | QMessageBox::No, owner_window);
  box.setTextFormat(Qt::PlainText);
  box.setFont(font_);
  // No is the answer that changes nothing: Enter gives it, and so do
  // Escape and the close box.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No}) {
    if (QAbstractButton* button = box.button(b)) button->setIcon(QIcon());
  }
  box_ = &box;
  const int answer = box.exec();
  box_ = nullptr;
  box.hide();
  ReturnFocusTo(owner_window);
  return answer == QMessageBox::Yes && !ExitRequested();
}

std::optional<std::string> QtHost::ChooseOpenFile(
    const Dialog* owner, const OpenFileRequest& request) {
  if (ExitRequested()) return std::nullopt;
  QWidget* owner_window = WindowOf(owner);
  std::optional<std::string> path =
      RunOpenFileChooser(owner_window, request, &box_);
  ReturnFocusTo(owner_window);
  return path;
}

void QtHost::OnExitSignal() {
  // The pipe stays readable until drained; the request itself is kept by
  // ExitRequested().
  char buffer[64];
  while (read(ExitSignalFd(), buffer, sizeof buffer) > 0) {
  }
  if (!ExitRequested()) return;
  if (box_ != nullptr) {
    // The dialog that opened the box sees the request when the box returns.
    box_->reject();
    return;
  }
  if (!waits_.empty()) waits_.back()->quit();
}

}  // namespace brisk
