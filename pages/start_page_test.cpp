/*
 * Drives the Start page with scripted user actions and checks what its controls show, what the
 * settings hold afterwards and what the settings file in a temporary folder contains. Actions are
 * played in order, while answers for the file chooser are queued separately, before the run. The
 * fixture keeps settings and file path from one run to the next, so a test can reopen the page
 * over earlier results, and loops over several cases reset the settings first.
 */
#include "pages/start_page.h"

#include "pages/page_test_support.h"
#include "settings/settings_store.h"
#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

class StartPageTest : public PageTest {
 protected:
  // Runs the Start page over `settings_` with `host`.
  int Run(ScriptedHost& host) {
    // Each run gets a new page, built with the current settings_path_, so a test can redirect the
    // write by changing that member between runs.
    StartPage page(settings_, host, settings_path_);
    return RunPage(host, kStartDialog, page);
  }

  // Must be declared before settings_path_, whose initializer calls it: members are initialized in
  // order of declaration.
  TempDir dir_;
  std::string settings_path_ = dir_.File("velmo.ini");
  ProjectSettings settings_;
};

TEST_F(StartPageTest, FirstOpeningShowsAnEmptyNameAndTheLanguageC) {
  ScriptedHost host({Escape()});
  Run(host);
  const DialogRecord& page = host.Dialogs().at(0);
  EXPECT_EQ(page.Opened(kIdFileName).text, "");
  EXPECT_TRUE(page.Opened(kIdUseInterrupt).checked);
  EXPECT_FALSE(page.Opened(kIdUseTask).checked);
  EXPECT_FALSE(page.Opened(kIdPullUp).checked);
  // The parentheses around the vector keep the commas of its list from splitting the macro's
  // arguments.
  EXPECT_EQ(
      page.Opened(kIdLanguage).entries,
      (std::vector<std::string>{"C (Tarn dialect)", "Asm (MPASM dialect)"}));
  EXPECT_EQ(page.Opened(kIdLanguage).selection, 0);
  EXPECT_EQ(page.Opened(kIdLanguage).text, "C (Tarn dialect)");
}

TEST_F(StartPageTest, OpensWithTheStoredValues) {
  settings_.OutputFile = "/work/fw/main.asm";
  settings_.UseInterrupt = 0;
  settings_.UseTask = 7;  // any non-zero flag shows checked
  settings_.PullUp = 1;
  settings_.Language = OutputLanguage::kAsm;
  ScriptedHost host({Escape()});
  Run(host);
  const DialogRecord& page = host.Dialogs().at(0);
  EXPECT_EQ(page.Opened(kIdFileName).text, "/work/fw/main.asm");
  EXPECT_FALSE(page.Opened(kIdUseInterrupt).checked);
  EXPECT_TRUE(page.Opened(kIdUseTask).checked);
  EXPECT_TRUE(page.Opened(kIdPullUp).checked);
  EXPECT_EQ(page.Opened(kIdLanguage).selection, 1);
}

TEST_F(StartPageTest, NextAndExitStoreTheControlsAndWritePath) {
  for (int button : {kIdNext, kIdCancel}) {
    SCOPED_TRACE(button);
    // Without this reset the second pass would start from the values stored by the first, and the
    // same clicks would toggle the flags the other way.
    settings_ = ProjectSettings();
    settings_.UseTask = 5;
    settings_.Path = "/home/user/firmware/";
    // The clicks toggle what is shown: interrupts go from 1 to 0, tasks from 5, shown checked, to
    // 0, and pull-ups from 0 to 1.
    ScriptedHost host({Type(kIdFileName, "/tmp/out.asm"),
                       Click(kIdUseInterrupt), Click(kIdUseTask),
                       Click(kIdPullUp), Select(kIdLanguage, 1),
                       Click(button)});
    EXPECT_EQ(Run(host), button);
    EXPECT_EQ(settings_.OutputFile.Str(), "/tmp/out.asm");
    EXPECT_EQ(settings_.UseInterrupt, 0);
    EXPECT_EQ(settings_.UseTask, 0);
    EXPECT_EQ(settings_.PullUp, 1);
    EXPECT_EQ(settings_.Language, OutputLanguage::kAsm);
    EXPECT_EQ(ReadPathKey(settings_path_), "/home/user/firmware/");
  }
}

TEST_F(StartPageTest, PathIsWrittenAlsoWhenEmpty) {
  // An older value is put in the file first, so that reading "" afterwards proves that the key was
  // overwritten and not merely absent.
  ASSERT_TRUE(WritePathKey(settings_path_, "/old/folder/").ok());
  ScriptedHost host({Click(kIdNext)});
  Run(host);
  EXPECT_EQ(ReadPathKey(settings_path_), "");
}

TEST_F(StartPageTest, BrowseOffersTheFiltersOfTheSelectedLanguage) {
  struct Case {
    int row;
    OutputLanguage language;
    std::vector<std::pair<std::string, std::string>> filters;
  };
  const Case cases[] = {
      {0,
       OutputLanguage::kC,
       {{"C Files(*.c)", "*.c"}, {"All Files(*.*)", "*.*"}}},
      {1,
       OutputLanguage::kAsm,
       {{"ASM Files(*.asm)", "*.asm"}, {"All Files(*.*)", "*.*"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    settings_ = ProjectSettings();
    settings_.Path = "/projects/";
    // The chooser is cancelled: nothing changes but the language.
    ScriptedHost host(
        {Select(kIdLanguage, c.row), Click(kIdBrowseFile), Escape()});
    host.AnswerChooser(std::nullopt);
    Run(host);
    ASSERT_EQ(host.ChooserRequests().size(), 1u);
    const OpenFileRequest& request = host.ChooserRequests()[0].request;
    // Copied into pairs, so that the request can be compared with the table's row in one check.
    std::vector<std::pair<std::string, std::string>> filters;
    for (const FileFilter& f : request.filters) {
      filters.emplace_back(f.description, f.pattern);
    }
    EXPECT_EQ(filters, c.filters);
    EXPECT_EQ(request.initial_dir, "/projects/");
    EXPECT_EQ(request.file_name, "");
    // The chooser is opened over the Start page, not without an owner.
    EXPECT_EQ(host.ChooserRequests()[0].owner_id, kStartDialog);
    // Browse stores the selected language before it asks for a file, so cancelling the chooser
    // does not undo it.
    EXPECT_EQ(settings_.Language, c.language);
    EXPECT_EQ(settings_.Path, "/projects/");
    EXPECT_EQ(settings_.BrowseFileName, "");
    EXPECT_EQ(host.Dialogs().at(0).Closed(kIdFileName).text, "");
  }
}

TEST_F(StartPageTest, ChoosingAFileShowsItAndKeepsItsFolder) {
  settings_.Path = "/start/";
  // The two Browse clicks take the two queued answers in order: a file first, then a cancel, which
  // must leave the first choice in place.
  ScriptedHost host(
      {Click(kIdBrowseFile), Click(kIdBrowseFile), Click(kIdNext)});
  host.AnswerChooser("/home/u/proj/main.c");
  host.AnswerChooser(std::nullopt);
  Run(host);
  ASSERT_EQ(host.ChooserRequests().size(), 2u);
  EXPECT_EQ(host.ChooserRequests()[0].request.initial_dir, "/start/");
  // The second chooser opens in the folder of the first choice and proposes
  // the file chosen there.
  EXPECT_EQ(host.ChooserRequests()[1].request.initial_dir, "/home/u/proj/");
  EXPECT_EQ(host.ChooserRequests()[1].request.file_name, "/home/u/proj/main.c");
  EXPECT_EQ(host.Dialogs().at(0).Closed(kIdFileName).text,
            "/home/u/proj/main.c");
  EXPECT_EQ(settings_.OutputFile.Str(), "/home/u/proj/main.c");
  EXPECT_EQ(settings_.BrowseFileName, "/home/u/proj/main.c");
  EXPECT_EQ(settings_.Path, "/home/u/proj/");
  // Leaving writes the folder that Browse derived from the choice, not the "/start/" with which
  // the page opened.
  EXPECT_EQ(ReadPathKey(settings_path_), "/home/u/proj/");
}

TEST_F(StartPageTest, ANameTypedAfterAChoiceReplacesIt) {
  ScriptedHost host(
      {Click(kIdBrowseFile), Type(kIdFileName, "typed.c"), Click(kIdNext)});
  host.AnswerChooser("/a/chosen.c");
  Run(host);
  // Leave reads the edit last, so the typed text wins as output file, while the chooser's own
  // memory keeps the file chosen there.
  EXPECT_EQ(settings_.OutputFile.Str(), "typed.c");
  EXPECT_EQ(settings_.BrowseFileName, "/a/chosen.c");
}

TEST_F(StartPageTest, LongPathsAreKeptWhole) {
  // The folder has 1 + 200 + 1 = 202 characters, the chosen name 202 + 102 = 304 and the typed one
  // 1 + 300 + 4 = 305. A buffer of 260 characters anywhere on the way would cut the last two.
  const std::string folder = "/" + std::string(200, 'd') + "/";
  const std::string chosen = folder + std::string(100, 'f') + ".c";
  const std::string typed = "/" + std::string(300, 't') + ".asm";
  ScriptedHost host({Click(kIdBrowseFile), Click(kIdNext)});
  host.AnswerChooser(chosen);
  Run(host);
  EXPECT_EQ(settings_.OutputFile.Str(), chosen);
  EXPECT_EQ(settings_.BrowseFileName, chosen);
  EXPECT_EQ(settings_.Path, folder);
  EXPECT_EQ(ReadPathKey(settings_path_), folder);

  // A second run covers the other way in: this name comes from the edit and never passes through
  // the chooser.
  ScriptedHost typing({Type(kIdFileName, typed), Click(kIdNext)});
  Run(typing);
  EXPECT_EQ(settings_.OutputFile.Str(), typed);
}

TEST_F(StartPageTest, WithoutASelectedLanguageBrowseDoesNothing) {
  // Differs from the default, C, so that falling back to the default would be noticed.
  settings_.Language = OutputLanguage::kAsm;
  // Text typed into the combo box leaves no row selected, so Browse returns before it builds a
  // request. No chooser answer is queued, since none may be asked for.
  ScriptedHost host(
      {Type(kIdLanguage, "Pascal"), Click(kIdBrowseFile), Click(kIdNext)});
  Run(host);
  EXPECT_TRUE(host.ChooserRequests().empty());
  // No row selected: the language stays as it was.
  EXPECT_EQ(settings_.Language, OutputLanguage::kAsm);
}

TEST_F(StartPageTest, AboutOpensOverThePageAndChangesNothing) {
  settings_.PagePosition = {200, 100};
  // After each click on About the next actions go to the About box until it closes. Only the last
  // Escape reaches the Start page.
  ScriptedHost host({Type(kIdFileName, "x.c"), Click(kIdAbout),
                     Expect(kAboutDialog), Escape(), Click(kIdAbout),
                     Click(kIdOk), Escape()});
  Run(host);
  ASSERT_EQ(host.DialogIds(),
            (std::vector<int>{kStartDialog, kAboutDialog, kAboutDialog}));
  for (const DialogRecord* about : host.DialogsWithId(kAboutDialog)) {
    EXPECT_EQ(about->owner_id, kStartDialog);
    EXPECT_FALSE(about->moved);
    // Its template position, 94,52, from the Start page.
    EXPECT_EQ(about->position, (ScreenPoint{294, 152}));
  }
  // Escape ends the About box with 0 but the Start page with kIdCancel, so the two results are
  // checked apart.
  EXPECT_EQ(host.Dialogs()[1].result, 0);
  EXPECT_EQ(host.Dialogs()[2].result, kIdOk);
  const DialogRecord& page = host.Dialogs()[0];
  EXPECT_EQ(page.Closed(kIdFileName).text, "x.c");
  EXPECT_EQ(page.Closed(kIdCancel).text, "Exit");
  EXPECT_EQ(page.result, kIdCancel);
  // Leaving stores the page's position again, and the boxes opened over it must not have shifted
  // it.
  EXPECT_EQ(settings_.PagePosition.left, 200);
  EXPECT_EQ(settings_.PagePosition.top, 100);
}

TEST_F(StartPageTest, AFailedPathWriteIsLeftForTheEndOfTheRunToReport) {
  // A settings file whose folder is a plain file cannot be written by
  // anyone, root included.
  WriteFileBytes(dir_.File("plain"), "not a folder");
  // Kept for the second run, which has to succeed.
  const std::string good_path = settings_path_;
  settings_path_ = dir_.File("plain") + "/velmo.ini";
  settings_.Path = "/chosen/";
  ScriptedHost host({Click(kIdNext)});
  const int result = Run(host);
  // A failed write does not hold the user on the page: Next still leads on.
  EXPECT_EQ(result, kIdNext);
  // Reported once, at the end, with the settings that fail the same way.
  EXPECT_TRUE(host.Diagnostics().empty());
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_TRUE(settings_.PathPending);

  settings_path_ = good_path;
  // Leave sets PathPending from the outcome of each write, so a later success must clear what the
  // failure left.
  ScriptedHost again({Click(kIdNext)});
  EXPECT_EQ(Run(again), kIdNext);
  EXPECT_FALSE(settings_.PathPending);
  EXPECT_EQ(ReadPathKey(settings_path_), "/chosen/");
}

// The key is written through the page's file operations, so that a full
// disk shows here as it would in use: nothing half written, the write left
// for the end of the run.
TEST_F(StartPageTest, PathIsWrittenThroughTheGivenFileOperations) {
  WriteFileBytes(settings_path_, "[Brisk]\r\nPath=/old/\r\n");
  settings_.Path = "/chosen/";
  FailingFileOps full;
  // With 0 writes allowed, the very first one fails.
  full.FailWritesAfter(0);
  ScriptedHost host({Click(kIdNext)});
  // Built here and not through Run, which leaves the file operations at their default.
  StartPage page(settings_, host, settings_path_, "", full);
  EXPECT_EQ(RunPage(host, kStartDialog, page), kIdNext);
  // Shows that the page really went through `full`; the pending flag alone could come from another
  // failure.
  EXPECT_FALSE(full.Opened().empty());
  EXPECT_TRUE(settings_.PathPending);
  // The old file must survive byte for byte.
  EXPECT_EQ(ReadFileBytes(settings_path_), "[Brisk]\r\nPath=/old/\r\n");
}

}  // namespace
}  // namespace brisk
