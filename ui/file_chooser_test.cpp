#include "ui/file_chooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "ui/file_choice.h"

namespace brisk {
namespace {

TEST(MatchesFilter, PatternsAsTheWindowsChooserReadsThem) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"main.c", "*.c", true},      {"main.C", "*.c", true},
      {"main.cc", "*.c", false},    {"main.c.bak", "*.c", false},
      {"c", "*.c", false},          {"main.asm", "*.asm", true},
      {"main.c", "*.asm", false},   {"README", "*.*", true},
      {"main.c", "*.*", true},      {"README", "*", true},
      {"a.c", "?.c", true},         {"ab.c", "?.c", false},
      {"x.asm", "*.c;*.asm", true}, {"x.inc", "*.c; *.asm", false},
      {"x.c", "*.c; *.asm", true},  {"abcabd", "*abd", true},
      {"abc", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " / " << c.pattern);
    EXPECT_EQ(MatchesFilter(c.name, c.pattern), c.matches);
  }
}

// A folder with two subfolders, C and assembler files, a file without a
// dot and a hidden file.
class ChooserFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(dir_.File("src").c_str(), 0700);
    mkdir(dir_.File("Build").c_str(), 0700);
    mkdir(dir_.File(".git").c_str(), 0700);
    for (const char* name :
         {"main.c", "util.asm", "README", "Beta.C", "alpha.c", ".hidden.c"}) {
      WriteFileBytes(dir_.File(name), "x");
    }
    WriteFileBytes(dir_.File("src/inner.c"), "x");
  }
  static std::vector<std::string> Names(const std::vector<FolderEntry>& es) {
    std::vector<std::string> names;
    for (const FolderEntry& e : es) {
      names.push_back(e.is_folder ? e.name + "/" : e.name);
    }
    return names;
  }
  TempDir dir_;
};

TEST_F(ChooserFolder, EachFilterListsFoldersAndTheFilesItMatches) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.c", {"../", "Build/", "src/", "alpha.c", "Beta.C", "main.c"}},
      {"*.asm", {"../", "Build/", "src/", "util.asm"}},
      {"*.*",
       {"../", "Build/", "src/", "alpha.c", "Beta.C", "main.c", "README",
        "util.asm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const FolderListing listing = ListFolder(dir_.Path(), c.pattern);
    EXPECT_TRUE(listing.ok);
    EXPECT_EQ(Names(listing.entries), c.names);
  }
  // The root has no "..".
  const FolderListing root = ListFolder("/", "*.c");
  ASSERT_TRUE(root.ok);
  ASSERT_FALSE(root.entries.empty());
  EXPECT_NE(root.entries.front().name, "..");
}

TEST_F(ChooserFolder, AFolderThatCannotBeReadIsReported) {
  const FolderListing listing = ListFolder(dir_.File("missing"), "*.*");
  EXPECT_FALSE(listing.ok);
  EXPECT_NE(listing.error.find(dir_.File("missing")), std::string::npos);
  EXPECT_TRUE(listing.entries.empty());
}

TEST_F(ChooserFolder, OpensInTheRequestedFolderWithTheProposedName) {
  const OpenFileRequest request{
      {{"C Files(*.c)", "*.c"}, {"All Files(*.*)", "*.*"}},
      dir_.Path() + "/",
      "/somewhere/else/last.c"};
  FileChooser chooser(request, "/");
  EXPECT_EQ(chooser.Folder(), dir_.Path());
  EXPECT_EQ(chooser.Name(), "last.c");
  EXPECT_EQ(chooser.FilterIndex(), 0);
  EXPECT_EQ(Names(chooser.Entries()),
            (std::vector<std::string>{"../", "Build/", "src/", "alpha.c",
                                      "Beta.C", "main.c"}));
  chooser.SetFilter(1);
  EXPECT_EQ(chooser.Entries().size(), 8u);

  // No folder asked for (or one that is gone): the working folder.
  FileChooser here(OpenFileRequest{{}, "", ""}, dir_.File("src"));
  EXPECT_EQ(here.Folder(), dir_.File("src"));
  EXPECT_EQ(here.Name(), "");
  EXPECT_EQ(here.Filters()[0].pattern, "*.*");
  FileChooser gone(OpenFileRequest{{}, dir_.File("gone"), ""}, dir_.Path());
  EXPECT_EQ(gone.Folder(), dir_.Path());
}

TEST_F(ChooserFolder, MovesBetweenFoldersAndChoosesFullPaths) {
  FileChooser chooser(
      OpenFileRequest{{{"C Files(*.c)", "*.c"}}, dir_.Path(), ""}, "/");
  // Enter on "src/" opens it; on ".." goes back up.
  chooser.Select(2);
  EXPECT_EQ(chooser.Name(), "");  // folders leave the name alone
  EXPECT_EQ(chooser.ActivateSelection().kind, FileChooser::Outcome::kStay);
  EXPECT_EQ(chooser.Folder(), dir_.File("src"));
  EXPECT_EQ(Names(chooser.Entries()),
            (std::vector<std::string>{"../", "inner.c"}));
  chooser.Select(0);
  chooser.ActivateSelection();
  EXPECT_EQ(chooser.Folder(), dir_.Path());

  // Selecting a file puts its name into the field; Enter chooses it.
  chooser.Select(5);
  EXPECT_EQ(chooser.Name(), "main.c");
  const FileChooser::Outcome picked = chooser.ActivateSelection();
  EXPECT_EQ(picked.kind, FileChooser::Outcome::kChosen);
  EXPECT_EQ(picked.text, dir_.File("main.c"));

  // A typed name: a new file, kept as typed, without an extension added.
  chooser.SetName("new_file");
  FileChooser::Outcome typed = chooser.Accept();
  EXPECT_EQ(typed.kind, FileChooser::Outcome::kChosen);
  EXPECT_EQ(typed.text, dir_.File("new_file"));
  chooser.SetName("src/../src/deep.c");
  EXPECT_EQ(chooser.Accept().text, dir_.File("src/deep.c"));
  chooser.SetName(dir_.File("Build/abs.asm"));
  EXPECT_EQ(chooser.Accept().text, dir_.File("Build/abs.asm"));

  // A typed folder opens it and empties the field.
  chooser.SetName("Build");
  EXPECT_EQ(chooser.Accept().kind, FileChooser::Outcome::kStay);
  EXPECT_EQ(chooser.Folder(), dir_.File("Build"));
  EXPECT_EQ(chooser.Name(), "");

  // The chosen file's folder must exist; the message is the dialog layer's.
  chooser.SetName("nowhere/x.c");
  const FileChooser::Outcome refused = chooser.Accept();
  EXPECT_EQ(refused.kind, FileChooser::Outcome::kError);
  EXPECT_EQ(refused.text, ChosenFileProblem(dir_.File("Build/nowhere/x.c")));
  EXPECT_NE(refused.text.find(dir_.File("Build/nowhere")), std::string::npos);
  EXPECT_EQ(chooser.Folder(), dir_.File("Build"));
  // So is a folder named with its '/' that does not exist.
  chooser.SetName("nowhere/");
  const FileChooser::Outcome no_folder = chooser.Accept();
  EXPECT_EQ(no_folder.kind, FileChooser::Outcome::kError);
  EXPECT_EQ(no_folder.text, ChosenFileProblem(dir_.File("Build/nowhere/")));
  EXPECT_EQ(chooser.Folder(), dir_.File("Build"));

  // An empty name with a folder selected opens the folder.
  chooser.SetName("");
  chooser.Select(0);
  EXPECT_EQ(chooser.Accept().kind, FileChooser::Outcome::kStay);
  EXPECT_EQ(chooser.Folder(), dir_.Path());
}

TEST_F(ChooserFolder, AFolderThatCannotBeOpenedKeepsTheOneShown) {
  FileChooser chooser(OpenFileRequest{{}, dir_.Path(), ""}, "/");
  std::string error;
  EXPECT_FALSE(chooser.Open("main.c", &error));
  EXPECT_NE(error.find(dir_.File("main.c")), std::string::npos);
  EXPECT_FALSE(chooser.Open("missing", &error));
  EXPECT_EQ(chooser.Folder(), dir_.Path());
  EXPECT_EQ(chooser.Entries().size(), 8u);
}

// The user's input as a front end hands it over: what ends the chooser, and
// what it has to tell.
TEST_F(ChooserFolder, TheUsersInputEndsItOrLeavesAProblemToTell) {
  FileChooser chooser(
      OpenFileRequest{{{"C Files(*.c)", "*.c"}}, dir_.File("src"), ""}, "/");
  EXPECT_EQ(chooser.Request().initial_dir, dir_.File("src"));
  chooser.UserUp();
  EXPECT_EQ(chooser.Folder(), dir_.Path());
  EXPECT_EQ(chooser.TakeProblem(), "");
  // Enter on the listing opens "src/", then chooses "inner.c".
  chooser.Select(2);
  chooser.UserOpen(true);
  EXPECT_EQ(chooser.Folder(), dir_.File("src"));
  chooser.SetName("nowhere/x.c");
  chooser.UserOpen(false);
  EXPECT_FALSE(chooser.Done());
  EXPECT_EQ(chooser.TakeProblem(),
            ChosenFileProblem(dir_.File("src/nowhere/x.c")));
  EXPECT_EQ(chooser.TakeProblem(), "") << "told once";
  chooser.Select(1);
  chooser.UserOpen(true);
  EXPECT_TRUE(chooser.Done());
  EXPECT_EQ(chooser.Chosen(), dir_.File("src/inner.c"));
  // Once done, nothing changes it.
  chooser.UserCancel();
  EXPECT_EQ(chooser.Chosen(), dir_.File("src/inner.c"));

  FileChooser cancelled(OpenFileRequest{{}, dir_.Path(), ""}, "/");
  cancelled.UserCancel();
  EXPECT_TRUE(cancelled.Done());
  EXPECT_EQ(cancelled.Chosen(), std::nullopt);
  // A host that answers without a window hands over its answer as it is.
  FileChooser answered(OpenFileRequest{{}, dir_.Path(), ""}, "/");
  answered.Finish("/no/such/folder/x.c");
  EXPECT_EQ(answered.Chosen(), "/no/such/folder/x.c");
}

// Going up from a folder that is gone tells why and stays.
TEST_F(ChooserFolder, GoingUpFromAFolderThatIsGoneIsAProblem) {
  FileChooser chooser(OpenFileRequest{{}, dir_.File("src"), ""}, "/");
  ASSERT_EQ(chooser.Folder(), dir_.File("src"));
  std::filesystem::remove_all(dir_.Path());
  chooser.UserUp();
  EXPECT_FALSE(chooser.Done());
  EXPECT_NE(chooser.TakeProblem().find("cannot be read"), std::string::npos);
  EXPECT_EQ(chooser.Folder(), dir_.File("src"));
}

}  // namespace
}  // namespace brisk
