#ifndef BRISK_FRONTENDS_QT_QT_TEST_SUPPORT_H_
#define BRISK_FRONTENDS_QT_QT_TEST_SUPPORT_H_

// Helpers shared by the Qt front end's tests: key presses sent the way the
// window system sends them (to the focus widget, shortcuts first).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace brisk {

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
