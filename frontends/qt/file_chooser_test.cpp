// The Qt chooser draws the chooser's model and hands it the keys; what the
// model decides is tested with it (ui/file_chooser_test.cpp).
#include "frontends/qt/file_chooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "frontends/qt/dialog_font.h"
#include "frontends/qt/qt_test_support.h"
#include "frontends/qt/qt_text.h"
#include "testing/temp_dir.h"
#include "ui/file_choice.h"

namespace brisk {
namespace {

const std::vector<FileFilter> kCFilters = {{"C Files(*.c)", "*.c"},
                                           {"All Files(*.*)", "*.*"}};

// A folder with a subfolder, a C file and a file without a dot, and the
// chooser's window over it, shown and active.
class QtChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkdir(ToQString(dir_.File("sub"))));
    WriteFileBytes(dir_.File("main.c"), "keep");
    WriteFileBytes(dir_.File("Makefile"), "");
    WriteFileBytes(dir_.File("sub/inner.c"), "");
  }
  void Open(const std::string& proposed = "") {
    chooser_ = std::make_unique<FileChooser>(
        OpenFileRequest{kCFilters, dir_.Path(), proposed}, "/");
    window_ = std::make_unique<QtChooserWindow>(*chooser_, nullptr);
    window_->setFont(DialogFont());
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return QApplication::activeWindow() == window_.get(); },
        5000));
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < window_->Listing()->count(); ++i) {
      rows.append(window_->Listing()->item(i)->text());
    }
    return rows;
  }

  TempDir dir_;
  std::unique_ptr<FileChooser> chooser_;
  std::unique_ptr<QtChooserWindow> window_;
};

TEST_F(QtChooser, ShowsTheFolderItsListingTheNameAndTheTypes) {
  Open("proposed.c");
  EXPECT_EQ(window_->windowTitle(), "Open");
  EXPECT_EQ(window_->FolderLabel()->toolTip(), ToQString(dir_.Path()));
  EXPECT_EQ(Rows(), (QStringList{"../", "sub/", "main.c"}));
  EXPECT_EQ(window_->NameField()->text(), "proposed.c");
  EXPECT_TRUE(window_->NameField()->hasFocus());
  ASSERT_EQ(window_->TypeBox()->count(), 2);
  EXPECT_EQ(window_->TypeBox()->itemText(0), "C Files(*.c)");
  EXPECT_EQ(window_->TypeBox()->itemText(1), "All Files(*.*)");
  EXPECT_EQ(window_->TypeBox()->currentIndex(), 0);
  // Another type lists its files; "*.*" also those without a dot.
  window_->TypeBox()->setFocus();
  Press(Qt::Key_Down);
  EXPECT_EQ(chooser_->FilterIndex(), 1);
  EXPECT_EQ(Rows(), (QStringList{"../", "sub/", "main.c", "Makefile"}));
}

// A typed name is the file chosen, in the folder shown or where its own
// path leads; Enter in the name field is Open.
TEST_F(QtChooser, ATypedNameAndEnterChooseItsFullPath) {
  struct Case {
    QString typed;
    std::string expected;
  };
  const Case cases[] = {
      {QStringLiteral("new_file"), dir_.File("new_file")},  // no suffix added
      {QStringLiteral("main.c"), dir_.File("main.c")},  // no overwrite question
      {QStringLiteral("sub/deeper.asm"), dir_.File("sub/deeper.asm")},
      {ToQString(dir_.File("sub/full.c")), dir_.File("sub/full.c")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Open();
    QTest::keyClicks(window_->NameField(), c.typed);
    EXPECT_EQ(chooser_->Name(), ToStdString(c.typed));
    Press(Qt::Key_Return);
    ASSERT_TRUE(chooser_->Done());
    EXPECT_EQ(chooser_->Chosen(), c.expected);
    EXPECT_TRUE(window_->isVisible()) << "the host takes it down";
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("main.c")), "keep");
}

TEST_F(QtChooser, TheListingOpensFoldersGoesUpAndChoosesFiles) {
  Open();
  window_->Listing()->setFocus();
  Press(Qt::Key_Down);  // "sub/"
  EXPECT_EQ(chooser_->Selection(), 1);
  Press(Qt::Key_Return);
  EXPECT_EQ(chooser_->Folder(), dir_.File("sub"));
  EXPECT_EQ(Rows(), (QStringList{"../", "inner.c"}));
  Press(Qt::Key_Backspace);
  EXPECT_EQ(chooser_->Folder(), dir_.Path());
  // A file chosen in the listing puts its name into the field.
  window_->Listing()->setFocus();
  Press(Qt::Key_End);
  EXPECT_EQ(window_->NameField()->text(), "main.c");
  Press(Qt::Key_Return);
  ASSERT_TRUE(chooser_->Done());
  EXPECT_EQ(chooser_->Chosen(), dir_.File("main.c"));
}

TEST_F(QtChooser, EscapeAndCancelChooseNothingAndAProblemKeepsItOpen) {
  Open();
  QTest::keyClicks(window_->NameField(), QStringLiteral("missing/out.c"));
  QTest::mouseClick(window_->OpenButton(), Qt::LeftButton);
  EXPECT_FALSE(chooser_->Done());
  EXPECT_EQ(chooser_->TakeProblem(),
            ChosenFileProblem(dir_.File("missing/out.c")));
  Press(Qt::Key_Escape);
  ASSERT_TRUE(chooser_->Done());
  EXPECT_EQ(chooser_->Chosen(), std::nullopt);

  Open();
  QTest::mouseClick(window_->CancelButton(), Qt::LeftButton);
  ASSERT_TRUE(chooser_->Done());
  EXPECT_EQ(chooser_->Chosen(), std::nullopt);
}

}  // namespace
}  // namespace brisk
