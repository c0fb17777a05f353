#ifndef BRISK_FRONTENDS_QT_FILE_CHOOSER_H_
#define BRISK_FRONTENDS_QT_FILE_CHOOSER_H_

#include <QDialog>
#include <functional>

#include "ui/file_chooser.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brisk {

// The open-file chooser's window ("Open"), which draws the chooser's model
// (ui/file_chooser.h), the same that the terminal's chooser draws, and
// hands it the user's input:
//
//   Look in: /home/user/project
//   +--------------------------------------------+
//   | ../                                        |
//   | src/                                       |
//   | main.c                                     |
//   +--------------------------------------------+
//   File name:     [main.c                ]  [  Open  ]
//   Files of type: [C Files(*.c)         v]  [ Cancel ]
//
// Tab moves between the name, the type, the two buttons and the listing, as
// in the terminal. In the listing a row chosen puts a file's name into the
// name field; Enter (or a double click) opens a folder or chooses a file,
// Backspace goes to the parent folder. Enter elsewhere and Alt+O are Open,
// Escape and the close box Cancel; Alt+I, Alt+N and Alt+T reach the listing,
// the name and the type. Whether an input ends the chooser, and what the
// user is told, is the model's and Host::ChooseOpenFile's: the window never
// closes itself.
class QtChooserWindow : public QDialog {
  Q_OBJECT

 public:
  // `chooser` outlives the window.
  QtChooserWindow(FileChooser& chooser, QWidget* parent);

  FileChooser& Chooser() const { return chooser_; }
  QListWidget* Listing() const { return list_; }
  QLineEdit* NameField() const { return name_; }
  QComboBox* TypeBox() const { return type_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* FolderLabel() const { return folder_; }

  // Shows what the model holds now.
  void Sync();

 signals:
  // The window handed one input to the model and shows the outcome.
  void InputHandled();

 public slots:
  void reject() override;
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Runs one input against the model, then Sync, and tells the host.
  void Forward(const std::function<void()>& input);
  void ShowFolder();

  FileChooser& chooser_;
  QLabel* folder_;
  QListWidget* list_;
  QLineEdit* name_;
  QComboBox* type_;
  QPushButton* open_;
  QPushButton* cancel_;
  bool syncing_ = false;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_FILE_CHOOSER_H_
