// The yardstick for brisk's start-up: the smallest Qt 6 Widgets program that
// shows one empty dialog on the same platform and ends when it is closed
// (Escape). measure.sh times both the same way.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Minimal Dialog"));
  dialog.resize(400, 250);
  dialog.show();
  return dialog.exec() == QDialog::Rejected ? 0 : 1;
}
