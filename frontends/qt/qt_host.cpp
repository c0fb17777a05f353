/*
 * Gives callers blocking calls over Qt's event-driven windows: dialogs, text views and the file
 * chooser. Open dialogs form a stack in windows_, innermost last, and each wait runs its own event
 * loop, recorded in waits_, until the window signals. An exit signal ends the innermost wait
 * early. A window has to be opened before it is waited for, and dialogs are closed in the reverse
 * of the order they were opened in.
 */
#include "frontends/qt/qt_host.h"

#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <cstdio>

#include "frontends/qt/dialog_window.h"
#include "frontends/qt/file_chooser.h"
#include "frontends/qt/text_view_window.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {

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

// A message box on top wins over the chooser it may stand on; with neither open the result is
// null.
QDialog* QtHost::OpenBox() const {
  DialogWindow* top = TopWindow();
  if (top != nullptr && BoxOf(top->ShownDialog()) != nullptr) return top;
  return chooser_.get();
}

QWidget* QtHost::WindowOf(const Dialog* dialog) const {
  if (dialog == nullptr) return nullptr;
  for (const std::unique_ptr<DialogWindow>& window : windows_) {
    if (&window->ShownDialog() == dialog) return window.get();
  }
  return nullptr;
}

// While the chooser is up, a window with the same owner is placed over the chooser instead of the
// owner's page, so it is not hidden behind it. This also holds when both owners are null.
QWidget* QtHost::ParentFor(const Dialog* owner) const {
  if (chooser_ != nullptr && owner == chooser_owner_) return chooser_.get();
  return WindowOf(owner);
}

void QtHost::OpenDialog(Dialog& dialog) {
  windows_.push_back(
      std::make_unique<DialogWindow>(dialog, font_, ParentFor(dialog.Owner())));
  // A page the user made larger opens at that size again.
  if (const auto it = sizes_.find(dialog.Template().id); it != sizes_.end())
    windows_.back()->resize(it->second);
  windows_.back()->Open();
}

template <typename Window, typename... Signals>
void QtHost::Wait(Window* window, Signals... done) {
  // The loop is the receiver, so its connections vanish with it on return. Nested waits end
  // innermost first, which keeps pop_back matched to the push.
  QEventLoop loop;
  (QObject::connect(window, done, &loop, &QEventLoop::quit), ...);
  waits_.push_back(&loop);
  loop.exec();
  waits_.pop_back();
}

void QtHost::WaitForInput(Dialog& dialog) {
  // RunModal nests: the dialog it waits for has the innermost window.
  DialogWindow* window = TopWindow();
  // An ended dialog may have no signal left to give, and the loop would then not return.
  if (window == nullptr || dialog.Ended()) return;
  Wait(window, &DialogWindow::InputHandled, &DialogWindow::DialogEnded);
}

void QtHost::CloseDialog(Dialog& dialog) {
  QWidget* owner = ParentFor(dialog.Owner());
  if (!windows_.empty()) {
    DialogWindow& window = *windows_.back();
    // The size is kept per template id and must be read before pop_back destroys the window.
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

void QtHost::ShowDiagnostic(std::string_view text) {
  const std::string line = DiagnosticLine(text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void QtHost::ShowText(const Dialog* owner, std::string_view caption,
                      std::string_view text) {
  // After an exit request nothing new is shown, since the wait below would hold up the exit.
  if (ExitRequested()) return;
  QWidget* parent = ParentFor(owner);
  QtTextViewWindow window(caption, text, parent);
  window.setFont(font_);
  // The window lives on this stack frame, so the pointer is cleared again before returning.
  text_view_ = &window;
  window.show();
  window.activateWindow();
  Wait(&window, &QDialog::finished);
  text_view_ = nullptr;
  window.hide();
  ReturnFocusTo(parent);
}

void QtHost::OpenChooser(FileChooser& chooser, const Dialog* owner) {
  chooser_owner_ = owner;
  chooser_ = std::make_unique<QtChooserWindow>(chooser, WindowOf(owner));
  chooser_->setFont(font_);
  chooser_->show();
  chooser_->activateWindow();
}

void QtHost::WaitForChooserInput(FileChooser& chooser) {
  // A chooser that is Done drops its input without emitting InputHandled, so waiting for it would
  // block.
  if (chooser_ == nullptr || chooser.Done()) return;
  Wait(chooser_.get(), &QtChooserWindow::InputHandled);
}

void QtHost::CloseChooser(FileChooser&) {
  // Looked up before chooser_owner_ is cleared, and with WindowOf because ParentFor would return
  // the chooser window that is about to be destroyed.
  QWidget* owner = WindowOf(chooser_owner_);
  if (chooser_ != nullptr) chooser_->hide();
  chooser_.reset();
  chooser_owner_ = nullptr;
  ReturnFocusTo(owner);
}

void QtHost::OnExitSignal() {
  // The pipe stays readable until drained; the request itself is kept by
  // ExitRequested().
  char buffer[64];
  while (read(ExitSignalFd(), buffer, sizeof buffer) > 0) {
  }
  // Without a request the wait goes on. Otherwise quitting the innermost loop is enough to start,
  // as outer loops cannot return before it.
  if (!ExitRequested()) return;
  // The dialog layer answers the request once the wait returns.
  if (!waits_.empty()) waits_.back()->quit();
}

}  // namespace brisk
