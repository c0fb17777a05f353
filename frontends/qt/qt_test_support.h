#ifndef BRISK_FRONTENDS_QT_QT_TEST_SUPPORT_H_
#define BRISK_FRONTENDS_QT_QT_TEST_SUPPORT_H_

// Helpers shared by the Qt front end's tests: a dialog procedure that does
// what each test tells it and records the commands it receives, and key
// presses sent the way the window system sends them (to the focus widget,
// shortcuts first).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "ui/dialog.h"
#include "ui/dialog_proc.h"

namespace brisk {

class ScriptProc : public DialogProc {
 public:
  void OnInit(Dialog& dialog) override {
    if (on_init) on_init(dialog);
  }
  void OnCommand(Dialog& dialog, int id) override {
    commands.push_back(id);
    if (on_command) on_command(dialog, id);
    if (const auto it = end_on.find(id); it != end_on.end()) {
      dialog.End(it->second);
    }
  }

  std::function<void(Dialog&)> on_init;
  std::function<void(Dialog&, int)> on_command;
  std::map<int, int> end_on;  // command -> result it ends the dialog with
  std::vector<int> commands;
};

// A key press and release on whatever has the keyboard focus. When a window
// has just closed, the focus comes back to its owner a moment later.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; },
                       5000)) {
    ADD_FAILURE() << "no window has the keyboard focus";
    return;
  }
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = QApplication::activeWindow();
  QTest::keyClick(target, key, modifiers);
}

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_QT_TEST_SUPPORT_H_
