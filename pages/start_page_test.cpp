#include "pages/start_page.h"

#include "pages/page_test_support.h"
#include "settings/settings_store.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using testing::Click;
using testing::Escape;
using testing::ScriptedHost;
using testing::Select;
using testing::Type;

constexpr int kFileName = 4791;
constexpr int kUseInterrupt = 4792;
constexpr int kUseTask = 4793;
constexpr int kPullUp = 4797;
constexpr int kLanguage = 4884;
constexpr int kBrowse = 4844;
constexpr int kAbout = 4798;

class StartPageTest : public testing::PageTest {
 protected:
  // Runs the Start page over `settings_` with `host`.
  int Run(ScriptedHost& host) {
    StartPage page(settings_, host, settings_path_);
    return testing::RunPage(host, kStartDialog, page);
  }

  testing::TempDir dir_;
  std::string settings_path_ = dir_.File("velmo.ini");
  ProjectSettings settings_;
};

TEST_F(StartPageTest, FirstOpeningShowsAnEmptyNameAndTheLanguageC) {
  ScriptedHost host({Escape()});
  Run(host);
  const testing::DialogRecord& page = host.Dialogs().at(0);
  EXPECT_EQ(page.Opened(kFileName).text, "");
  EXPECT_TRUE(page.Opened(kUseInterrupt).checked);
  EXPECT_FALSE(page.Opened(kUseTask).checked);
  EXPECT_FALSE(page.Opened(kPullUp).checked);
  EXPECT_EQ(
      page.Opened(kLanguage).entries,
      (std::vector<std::string>{"C (Tarn dialect)", "Asm (MPASM dialect)"}));
  EXPECT_EQ(page.Opened(kLanguage).selection, 0);
  EXPECT_EQ(page.Opened(kLanguage).text, "C (Tarn dialect)");
}

TEST_F(StartPageTest, OpensWithTheStoredValues) {
  settings_.OutputFile = "/work/fw/main.asm";
  settings_.UseInterrupt = 0;
  settings_.UseTask = 7;  // any non-zero flag shows checked
  settings_.PullUp = 1;
  settings_.Language = OutputLanguage::kAsm;
  ScriptedHost host({Escape()});
  Run(host);
  const testing::DialogRecord& page = host.Dialogs().at(0);
  EXPECT_EQ(page.Opened(kFileName).text, "/work/fw/main.asm");
  EXPECT_FALSE(page.Opened(kUseInterrupt).checked);
  EXPECT_TRUE(page.Opened(kUseTask).checked);
  EXPECT_TRUE(page.Opened(kPullUp).checked);
  EXPECT_EQ(page.Opened(kLanguage).selection, 1);
}

TEST_F(StartPageTest, NextAndExitStoreTheControlsAndWritePath) {
  for (int button : {kIdNext, kIdCancel}) {
    SCOPED_TRACE(button);
    settings_ = ProjectSettings();
    settings_.UseTask = 5;
    settings_.Path = "/home/user/firmware/";
    ScriptedHost host({Type(kFileName, "/tmp/out.asm"), Click(kUseInterrupt),
                       Click(kUseTask), Click(kPullUp), Select(kLanguage, 1),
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
    ScriptedHost host({Select(kLanguage, c.row), Click(kBrowse), Escape()});
    host.AnswerChooser(std::nullopt);
    Run(host);
    ASSERT_EQ(host.ChooserRequests().size(), 1u);
    const OpenFileRequest& request = host.ChooserRequests()[0].request;
    std::vector<std::pair<std::string, std::string>> filters;
    for (const FileFilter& f : request.filters) {
      filters.emplace_back(f.description, f.pattern);
    }
    EXPECT_EQ(filters, c.filters);
    EXPECT_EQ(request.initial_dir, "/projects/");
    EXPECT_EQ(request.file_name, "");
    EXPECT_EQ(host.ChooserRequests()[0].owner_id, kStartDialog);
    EXPECT_EQ(settings_.Language, c.language);
    EXPECT_EQ(settings_.Path, "/projects/");
    EXPECT_EQ(settings_.BrowseFileName, "");
    EXPECT_EQ(host.Dialogs().at(0).Closed(kFileName).text, "");
  }
}

TEST_F(StartPageTest, ChoosingAFileShowsItAndKeepsItsFolder) {
  settings_.Path = "/start/";
  ScriptedHost host({Click(kBrowse), Click(kBrowse), Click(kIdNext)});
  host.AnswerChooser("/home/u/proj/main.c");
  host.AnswerChooser(std::nullopt);
  Run(host);
  ASSERT_EQ(host.ChooserRequests().size(), 2u);
  EXPECT_EQ(host.ChooserRequests()[0].request.initial_dir, "/start/");
  // The second chooser opens in the folder of the first choice and proposes
  // the file chosen there.
  EXPECT_EQ(host.ChooserRequests()[1].request.initial_dir, "/home/u/proj/");
  EXPECT_EQ(host.ChooserRequests()[1].request.file_name, "/home/u/proj/main.c");
  EXPECT_EQ(host.Dialogs().at(0).Closed(kFileName).text, "/home/u/proj/main.c");
  EXPECT_EQ(settings_.OutputFile.Str(), "/home/u/proj/main.c");
  EXPECT_EQ(settings_.BrowseFileName, "/home/u/proj/main.c");
  EXPECT_EQ(settings_.Path, "/home/u/proj/");
  EXPECT_EQ(ReadPathKey(settings_path_), "/home/u/proj/");
}

TEST_F(StartPageTest, ANameTypedAfterAChoiceReplacesIt) {
  ScriptedHost host(
      {Click(kBrowse), Type(kFileName, "typed.c"), Click(kIdNext)});
  host.AnswerChooser("/a/chosen.c");
  Run(host);
  EXPECT_EQ(settings_.OutputFile.Str(), "typed.c");
  EXPECT_EQ(settings_.BrowseFileName, "/a/chosen.c");
}

TEST_F(StartPageTest, LongPathsAreKeptWhole) {
  const std::string folder = "/" + std::string(200, 'd') + "/";
  const std::string chosen = folder + std::string(100, 'f') + ".c";
  const std::string typed = "/" + std::string(300, 't') + ".asm";
  ScriptedHost host({Click(kBrowse), Click(kIdNext)});
  host.AnswerChooser(chosen);
  Run(host);
  EXPECT_EQ(settings_.OutputFile.Str(), chosen);
  EXPECT_EQ(settings_.BrowseFileName, chosen);
  EXPECT_EQ(settings_.Path, folder);
  EXPECT_EQ(ReadPathKey(settings_path_), folder);

  ScriptedHost typing({Type(kFileName, typed), Click(kIdNext)});
  Run(typing);
  EXPECT_EQ(settings_.OutputFile.Str(), typed);
}

TEST_F(StartPageTest, WithoutASelectedLanguageBrowseDoesNothing) {
  settings_.Language = OutputLanguage::kAsm;
  ScriptedHost host(
      {Type(kLanguage, "Pascal"), Click(kBrowse), Click(kIdNext)});
  Run(host);
  EXPECT_TRUE(host.ChooserRequests().empty());
  // No row selected: the language stays as it was.
  EXPECT_EQ(settings_.Language, OutputLanguage::kAsm);
}

TEST_F(StartPageTest, AboutOpensOverThePageAndChangesNothing) {
  settings_.PagePosition = {200, 100};
  ScriptedHost host({Type(kFileName, "x.c"), Click(kAbout),
                     testing::Expect(kAboutDialog), Escape(), Click(kAbout),
                     Click(kIdOk), Escape()});
  Run(host);
  ASSERT_EQ(host.DialogIds(),
            (std::vector<int>{kStartDialog, kAboutDialog, kAboutDialog}));
  for (const testing::DialogRecord* about : host.DialogsWithId(kAboutDialog)) {
    EXPECT_EQ(about->owner_id, kStartDialog);
    EXPECT_FALSE(about->moved);
    // Its template position, 94,52, from the Start page.
    EXPECT_EQ(about->position, (ScreenPoint{294, 152}));
  }
  EXPECT_EQ(host.Dialogs()[1].result, 0);
  EXPECT_EQ(host.Dialogs()[2].result, 1);
  const testing::DialogRecord& page = host.Dialogs()[0];
  EXPECT_EQ(page.Closed(kFileName).text, "x.c");
  EXPECT_EQ(page.Closed(kIdCancel).text, "Exit");
  EXPECT_EQ(page.result, kIdCancel);
  EXPECT_EQ(settings_.PagePosition.left, 200);
  EXPECT_EQ(settings_.PagePosition.top, 100);
}

TEST_F(StartPageTest, AFailedPathWriteIsADiagnosticAndThePageGoesOn) {
  // A settings file whose folder is a plain file cannot be written by
  // anyone, root included.
  testing::WriteFileBytes(dir_.File("plain"), "not a folder");
  settings_path_ = dir_.File("plain") + "/velmo.ini";
  settings_.Path = "/chosen/";
  ScriptedHost host({Click(kIdNext)});
  const int result = Run(host);
  EXPECT_EQ(result, kIdNext);
  EXPECT_EQ(host.Diagnostics(),
            std::vector<std::string>{"Cannot create the folder " +
                                     dir_.File("plain") + ": Not a directory"});
  EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
}  // namespace brisk
