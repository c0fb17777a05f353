// Runs the Qt front end's tests on Qt's offscreen platform, with the dialog
// font and style that the program uses, and with Qt's own settings (the file
// chooser's history) kept in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QStyleFactory>

#include "frontends/qt/dialog_font.h"
#include "testing/temp_dir.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const brisk::testing::TempDir config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  const brisk::testing::TempDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(brisk::DialogFont());
  return RUN_ALL_TESTS();
}
