// The program on a project file (brisk FILE): the pages read and write the
// project instead of the user's settings file, the Start page shows the
// output file as the project keeps it, Finish writes it beside the project,
// and the project is saved when the wizard ends.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/wizard.h"
#include "io/file_lock.h"
#include "pages/page_test_support.h"
#include "resources/templates.h"
#include "testing/default_settings.h"
#include "testing/lock_holder.h"
#include "testing/scripted_host.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

constexpr const char kDash[] = " \xE2\x80\x94 ";  // between caption and file

class ProjectRunTest : public PageTest {
 protected:
  ProjectRunTest() { mkdir(folder_.c_str(), 0700); }

  int Run(ScriptedHost& host) {
    return RunApplication(host, WizardFiles{settings_path_, project_});
  }
  // Interrupts off, so that the pages are Start, Port configuration,
  // Processor and Finish: Finish pressed, then Exit.
  static void FinishAndExit(ScriptedHost& host) {
    host.Play({Click(kIdNext), Expect(kPortsDialog), Click(kIdNext),
               Expect(kProcessorDialog), Click(kIdNext), Expect(kFinishDialog),
               Click(kIdOk), Click(kIdCancel)});
  }

  TempDir dir_;
  std::string settings_path_ = dir_.File("config/velmo.ini");
  std::string folder_ = dir_.File("firmware");
  std::string project_ = dir_.File("firmware/board.brisk");
  std::string output_ = dir_.File("firmware/fw.asm");
};

TEST_F(ProjectRunTest, ANewProjectKeepsTheNameAndTheLanguageForTheNextRun) {
  ScriptedHost first(
      {Click(kIdBrowseFile), Select(kIdLanguage, 1), Click(kIdUseInterrupt)});
  FinishAndExit(first);
  first.AnswerChooser(output_);
  ASSERT_EQ(Run(first), 0);
  // The chooser opened in the project's folder, and the name is shown as
  // the project keeps it.
  ASSERT_EQ(first.ChooserRequests().size(), 1u);
  EXPECT_EQ(first.ChooserRequests()[0].request.initial_dir, folder_ + "/");
  EXPECT_EQ(first.Dialogs().at(0).Closed(kIdFileName).text, "fw.asm");
  ASSERT_EQ(first.Messages().size(), 1u);
  EXPECT_EQ(first.Messages()[0].text,
            "The file " + output_ + " was successfully generated.");
  EXPECT_NE(ReadFileBytes(output_).find("\tgoto main\r\n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(project_),
            DefaultProjectFileWith({{"Path", folder_ + "/"},
                                    {"OutputFile", "fw.asm"},
                                    {"Language", "2"},
                                    {"UseInterrupt", "0"}}));
  EXPECT_FALSE(PathExists(settings_path_));

  // The second day: the name and the language are there, and Finish
  // regenerates the same file with the user's line kept.
  std::string edited = ReadFileBytes(output_);
  const size_t main_at = edited.find("\r\nmain\r\n");
  ASSERT_NE(main_at, std::string::npos) << edited;
  edited.insert(main_at + 8, "\tCLRF\tPORTB\t; the user's line\r\n");
  WriteFileBytes(output_, edited);
  ScriptedHost second;
  FinishAndExit(second);
  ASSERT_EQ(Run(second), 0);
  const DialogRecord& start = second.Dialogs().at(0);
  EXPECT_EQ(start.Opened(kIdFileName).text, "fw.asm");
  EXPECT_EQ(start.Opened(kIdLanguage).selection, 1);
  ASSERT_EQ(second.Messages().size(), 1u);
  EXPECT_EQ(second.Messages()[0].text,
            "The file " + output_ + " is up to date: nothing was written.");
  EXPECT_EQ(ReadFileBytes(output_), edited);
  EXPECT_FALSE(PathExists(settings_path_));
}

TEST_F(ProjectRunTest, EveryPageCaptionNamesTheProjectFile) {
  ScriptedHost host({Click(kIdNext), Click(kIdNext), Click(kIdNext),
                     Click(kIdNext), Click(kIdNext), Click(kIdNext),
                     Click(kIdNext), Expect(kFinishDialog), Click(kIdCancel)});
  ASSERT_EQ(Run(host), 0);
  ASSERT_EQ(host.Dialogs().size(), 8u);
  for (const DialogRecord& page : host.Dialogs()) {
    SCOPED_TRACE(page.id);
    EXPECT_EQ(page.caption, std::string(FindTemplate(page.id)->caption) +
                                kDash + "board.brisk");
  }
  // Without a project the captions are the pages' own.
  ScriptedHost plain({Click(kIdCancel)});
  ASSERT_EQ(RunApplication(plain, settings_path_), 0);
  EXPECT_EQ(plain.Dialogs().at(0).caption, "Start Gode Generator");
}

TEST_F(ProjectRunTest, TheUsersSettingsFileIsNeitherReadNorWritten) {
  const std::string user = DefaultSettingsWith({{"UseTask", "1"}});
  mkdir(dir_.File("config").c_str(), 0700);
  WriteFileBytes(settings_path_, user);
  ScriptedHost host({Type(kIdFileName, "../src/main.c"), Click(kIdCancel)});
  ASSERT_EQ(Run(host), 0);
  EXPECT_FALSE(host.Dialogs().at(0).Opened(kIdUseTask).checked);
  EXPECT_EQ(ReadFileBytes(settings_path_), user);
  // A name typed is relative to the project's folder, and kept so.
  EXPECT_EQ(ReadFileBytes(project_),
            DefaultProjectFileWith({{"OutputFile", "../src/main.c"}}));
  // And brisk alone still starts with C and an empty name.
  ScriptedHost plain({Click(kIdCancel)});
  ASSERT_EQ(RunApplication(plain, settings_path_), 0);
  EXPECT_EQ(plain.Dialogs().at(0).Opened(kIdFileName).text, "");
  EXPECT_EQ(plain.Dialogs().at(0).Opened(kIdLanguage).selection, 0);
  EXPECT_TRUE(plain.Dialogs().at(0).Opened(kIdUseTask).checked);
  const std::string saved = ReadFileBytes(settings_path_);
  EXPECT_EQ(saved.find("OutputFile"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Language"), std::string::npos) << saved;
}

TEST_F(ProjectRunTest, FinishNeverWritesOverTheProjectOrTheSettingsFile) {
  mkdir(dir_.File("config").c_str(), 0700);
  WriteFileBytes(settings_path_, DefaultSettingsFile());
  WriteFileBytes(project_, DefaultProjectFileWith({{"UseInterrupt", "0"}}));
  for (const std::string& typed :
       {std::string("board.brisk"), std::string("./board.brisk"),
        settings_path_}) {
    SCOPED_TRACE(typed);
    ScriptedHost host({Type(kIdFileName, typed)});
    FinishAndExit(host);
    ASSERT_EQ(Run(host), 0);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].caption, "ERROR");
    EXPECT_TRUE(host.Messages()[0].text.starts_with(
        "The file was not generated:\nThe output file "))
        << host.Messages()[0].text;
    EXPECT_EQ(ReadFileBytes(settings_path_), DefaultSettingsFile());
    const std::string project = ReadFileBytes(project_);
    EXPECT_TRUE(project.starts_with("[Brisk]\n")) << project;
    EXPECT_EQ(project.find("ORG"), std::string::npos);
  }
}

TEST_F(ProjectRunTest, AProjectWhoseLanguageIsNoLanguageIsNotOpened) {
  const std::string held = "[Brisk]\nOutputFile=fw.asm\nLanguage=3\n";
  WriteFileBytes(project_, held);
  ScriptedHost host;
  EXPECT_EQ(Run(host), 2);
  EXPECT_TRUE(host.Dialogs().empty());
  const std::string reason =
      project_ +
      ": Language=3 is no language: write Language=1 for C (Tarn dialect) "
      "or Language=2 for assembler (MPASM dialect)";
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].caption, "Project file not opened");
  EXPECT_EQ(host.Messages()[0].text,
            reason + "\n\nThe wizard did not start, and nothing was written.");
  EXPECT_EQ(
      host.Diagnostics(),
      std::vector<std::string>{reason + "; the project file was not opened"});
  EXPECT_EQ(ReadFileBytes(project_), held);
  EXPECT_FALSE(PathExists(output_));
}

TEST_F(ProjectRunTest, ExitWithoutSavingWhileTheProjectIsHeldLeavesItAsItWas) {
  const std::string held = DefaultProjectFileWith({{"OutputFile", "fw.c"}});
  WriteFileBytes(project_, held);
  LockHolder holder(LockFileFor(project_));
  ASSERT_TRUE(holder.Holding());
  // The save at the end waits for the lock; the box comes after three
  // seconds, and its second button ends the wizard without saving.
  ScriptedHost host({Click(kIdPullUp), Click(kIdCancel)});
  host.AnswerBox(kIdExitWithoutSaving);
  EXPECT_EQ(Run(host), 1);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].caption, "Settings file in use");
  EXPECT_EQ(host.Diagnostics(),
            std::vector<std::string>{
                "the settings were not saved: Exit without saving was chosen "
                "while another program held " +
                project_});
  EXPECT_EQ(ReadFileBytes(project_), held);
}

}  // namespace
}  // namespace brisk
