#include "frontends/qt/file_chooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <string>

#include "frontends/qt/qt_text.h"
#include "testing/temp_dir.h"
#include "ui/file_choice.h"

namespace brisk {
namespace {

TEST(QtFilePatterns, AllFilesMatchesNamesWithoutADot) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"*.c", "*.c"},         {"*.asm", "*.asm"},    {"*.*", "*"},
      {"*.c;*.h", "*.c *.h"}, {"*.c; *.*", "*.c *"}, {"", "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(QtFilePatterns(c.pattern).toStdString(), c.expected);
  }
  EXPECT_TRUE(QDir::match(QtFilePatterns("*.*"), QStringLiteral("Makefile")));
  EXPECT_FALSE(QDir::match(QtFilePatterns("*.c"), QStringLiteral("main.h")));
}

TEST(QtNameFilters, KeepTheDescriptionAndAppendThePatterns) {
  const QStringList filters =
      QtNameFilters({{"C Files(*.c)", "*.c"}, {"All Files(*.*)", "*.*"}});
  EXPECT_EQ(filters, (QStringList{QStringLiteral("C Files(*.c) (*.c)"),
                                  QStringLiteral("All Files(*.*) (*)")}));
}

const std::vector<FileFilter> kCFilters = {{"C Files(*.c)", "*.c"},
                                           {"All Files(*.*)", "*.*"}};

// Runs the chooser and hands it to `script` once it is on the screen.
std::optional<std::string> RunChooser(
    const OpenFileRequest& request,
    const std::function<void(OpenFileChooser&)>& script) {
  QPointer<QDialog> open;
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<OpenFileChooser*>(open.data());
    ASSERT_NE(chooser, nullptr);
    ran = true;
    script(*chooser);
  });
  // Whatever the script left open is closed, so a failing test cannot hang.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (open) open->reject();
  });
  guard.start(20000);
  std::optional<std::string> result =
      RunOpenFileChooser(nullptr, request, &open);
  EXPECT_TRUE(ran);
  return result;
}

void TypeNameAndAccept(OpenFileChooser& chooser, const QString& name) {
  auto* edit = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  QMetaObject::invokeMethod(&chooser, "accept");
}

// What the chooser lists in `folder` once that is `expected`, or after five
// seconds: the file model fills in from a thread of its own.
std::set<std::string> ListingOnceItIs(OpenFileChooser& chooser,
                                      const QString& folder,
                                      const std::set<std::string>& expected) {
  auto* model = chooser.findChild<QFileSystemModel*>(
      QStringLiteral("qt_filesystem_model"));
  std::set<std::string> names;
  if (model == nullptr) {
    ADD_FAILURE() << "no file model";
    return names;
  }
  const QModelIndex root = model->index(folder);
  // On a time-out the caller's comparison shows what was listed.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        names.clear();
        for (int row = 0; row < model->rowCount(root); ++row) {
          names.insert(
              ToStdString(model->index(row, 0, root).data().toString()));
        }
        return names == expected;
      },
      5000));
  return names;
}

TEST(OpenFileChooser, IsSetUpAsTheWizardAsks) {
  const TempDir dir;
  OpenFileRequest request{kCFilters, dir.Path(), ""};
  OpenFileChooser chooser(nullptr, request);
  EXPECT_TRUE(chooser.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(chooser.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_FALSE(chooser.testOption(QFileDialog::ReadOnly));
  EXPECT_EQ(chooser.fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_TRUE(chooser.defaultSuffix().isEmpty());
  EXPECT_EQ(chooser.directory().absolutePath(), ToQString(dir.Path()));
  // The type list shows the descriptions as given, first one chosen.
  auto* types = chooser.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 2);
  EXPECT_EQ(types->itemText(0), "C Files(*.c)");
  EXPECT_EQ(types->itemText(1), "All Files(*.*)");
  EXPECT_EQ(types->currentIndex(), 0);
}

TEST(OpenFileChooser, FiltersListTheirFilesAndAllFilesListsEveryFile) {
  const TempDir dir;
  WriteFileBytes(dir.File("main.c"), "");
  WriteFileBytes(dir.File("notes.txt"), "");
  WriteFileBytes(dir.File("Makefile"), "");
  ASSERT_TRUE(QDir().mkdir(ToQString(dir.File("sub"))));
  const auto result = RunChooser({kCFilters, dir.Path(), ""}, [&](auto& c) {
    const QString folder = ToQString(dir.Path());
    const std::set<std::string> c_files = {"main.c", "sub"};
    EXPECT_EQ(ListingOnceItIs(c, folder, c_files), c_files);
    c.selectNameFilter(QtNameFilters(kCFilters)[1]);
    const std::set<std::string> all_files = {"main.c", "notes.txt", "Makefile",
                                             "sub"};
    EXPECT_EQ(ListingOnceItIs(c, folder, all_files), all_files);
    c.reject();
  });
  EXPECT_FALSE(result.has_value());
}

TEST(OpenFileChooser, AcceptsANewFileInAnExistingFolderAsAFullPath) {
  const TempDir dir;
  ASSERT_TRUE(QDir().mkdir(ToQString(dir.File("sub"))));
  struct Case {
    QString typed;
    std::string expected;
  };
  const Case cases[] = {
      {QStringLiteral("new_file"), dir.File("new_file")},  // no suffix added
      {QStringLiteral("out.c"), dir.File("out.c")},
      {QStringLiteral("sub/deeper.asm"), dir.File("sub/deeper.asm")},
      {ToQString(dir.File("sub/full.c")), dir.File("sub/full.c")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const auto result =
        RunChooser({kCFilters, dir.Path(), ""},
                   [&](auto& chooser) { TypeNameAndAccept(chooser, c.typed); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
  }
}

TEST(OpenFileChooser, ChoosingAnExistingFileAsksNoOverwriteQuestion) {
  const TempDir dir;
  WriteFileBytes(dir.File("old.c"), "keep");
  const auto result = RunChooser({kCFilters, dir.Path(), ""}, [&](auto& c) {
    TypeNameAndAccept(c, QStringLiteral("old.c"));
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, dir.File("old.c"));
  EXPECT_EQ(brisk::ReadFileBytes(dir.File("old.c")), "keep");
}

TEST(OpenFileChooser, ProposesTheGivenFileInItsFolder) {
  const TempDir dir;
  const TempDir other;
  WriteFileBytes(dir.File("last.c"), "");
  // A full path opens its own folder, whatever the initial folder.
  OpenFileChooser full(nullptr, {kCFilters, other.Path(), dir.File("last.c")});
  EXPECT_EQ(full.directory().absolutePath(), ToQString(dir.Path()));
  auto* edit = full.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "last.c");
  // A bare name goes into the initial folder.
  OpenFileChooser bare(nullptr, {kCFilters, other.Path(), "proposed.c"});
  EXPECT_EQ(bare.directory().absolutePath(), ToQString(other.Path()));
  edit = bare.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "proposed.c");
  // A folder that does not exist (or none) means the working folder.
  for (const std::string& missing : {other.File("gone"), std::string()}) {
    OpenFileChooser fallback(nullptr, {kCFilters, missing, ""});
    EXPECT_EQ(fallback.directory().absolutePath(), QDir::currentPath());
  }
}

TEST(OpenFileChooser, RefusesAFileInAFolderThatDoesNotExist) {
  const TempDir dir;
  QString message;
  bool still_open = false;
  const auto result = RunChooser({kCFilters, dir.Path(), ""}, [&](auto& c) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      message = box->text();
      box->accept();
    });
    TypeNameAndAccept(c, QStringLiteral("missing/out.c"));
    still_open = c.isVisible();
    c.reject();
  });
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(still_open);
  EXPECT_EQ(message, ToQString(ChosenFileProblem(dir.File("missing/out.c"))));
}

}  // namespace
}  // namespace brisk
