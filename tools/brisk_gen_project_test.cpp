// brisk-gen --settings PROJECT: the project file's OutputFile and Language
// stand in for --output and --language, the command line wins, and a key
// that names nothing usable is refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "codegen/generate_text.h"
#include "settings/settings_store.h"
#include "testing/brisk_gen_run.h"
#include "testing/default_settings.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using Outcome = GenRun;

Outcome Gen(const std::vector<std::string>& args) { return RunBriskGen(args); }

// Runs with `folder` as the working folder, and goes back after.
class InFolder {
 public:
  // getcwd with a null buffer allocates one, so the path is copied into old_ before that buffer is
  // freed. The constructor uses EXPECT because gtest's ASSERT macros return from the function and
  // cannot be used in a constructor.
  explicit InFolder(const std::string& folder) {
    char* here = getcwd(nullptr, 0);
    old_ = here;
    free(here);
    EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
  }
  // A local InFolder is destroyed before the fixture's members, so the process has left the
  // temporary folder by the time the fixture's TempDir goes.
  ~InFolder() { EXPECT_EQ(chdir(old_.c_str()), 0); }
  // A copy would change the working folder a second time when it is destroyed, so copying is ruled
  // out.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string old_;
};

// "firmware/board.brisk" with a task, in assembler, generating fw.asm
// beside it; the user's settings file in a folder of its own.
class ProjectGen : public ::testing::Test {
 protected:
  // The body runs after the member initialisers, so folder_ is already set. The folder has to
  // exist before WriteProject() or mkfifo puts board.brisk in it.
  ProjectGen() { mkdir(folder_.c_str(), 0700); }

  // Overwrites the project file, so a test can call it again for the next case. UseInterrupt,
  // UseTask and TSK00 must stay in step with Expected(), which sets the same values in memory; a
  // change in one place alone breaks the comparisons of generated text.
  void WriteProject(const std::string& output_file,
                    const std::string& language) {
    WriteFileBytes(project_,
                   DefaultProjectFileWith({{"OutputFile", output_file},
                                           {"Language", language},
                                           {"UseInterrupt", "0"},
                                           {"UseTask", "1"},
                                           {"TSK00", "poll"}}));
  }
  // What the Finish page writes for the project in `language`.
  static std::string Expected(OutputLanguage language) {
    // The settings are filled in directly and not read from a file, so comparing with this text
    // also checks that brisk-gen read the project's keys correctly. Tasks[0] is the field behind
    // TSK00.
    ProjectSettings s;
    s.UseInterrupt = 0;
    s.UseTask = 1;
    s.Tasks[0] = "poll";
    s.Language = language;
    std::string text;
    EXPECT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
    return text;
  }
  // Tests look for this line inside standard error and do not compare the whole stream, since
  // warnings may stand beside it.
  std::string GeneratingLine(const std::string& output) const {
    return "brisk-gen: generating " + output + ", the OutputFile of " +
           project_ + "\n";
  }

  // The order of these members matters: they are initialised from top to bottom, and config_env_
  // needs the path of config_, as the three strings need dir_. Destruction runs the other way, so
  // config_env_ goes before the folder it points to.
  TempDir config_;
  ScopedEnv config_env_{"XDG_CONFIG_HOME", config_.Path()};
  TempDir dir_;
  std::string folder_ = dir_.File("firmware");
  std::string project_ = dir_.File("firmware/board.brisk");
  std::string output_ = dir_.File("firmware/fw.asm");
};

// The project always says fw.asm and assembler here, and the cases override one key, both or
// neither. With "--language c" the C text still goes to fw.asm: the file's extension does not
// choose the language.
TEST_F(ProjectGen, TheKeysGiveWhatTheCommandLineLacksAndItWins) {
  WriteProject("fw.asm", "2");
  const std::string elsewhere = dir_.File("elsewhere.c");
  struct Case {
    std::vector<std::string> args;  // after --settings PROJECT
    std::string file;               // written, "" for none
    OutputLanguage language;
    std::string out;  // on standard output ("" for the file's bytes)
  } cases[] = {
      {{}, output_, OutputLanguage::kAsm, ""},
      {{"--language", "c"}, output_, OutputLanguage::kC, ""},
      {{"--output", elsewhere}, elsewhere, OutputLanguage::kAsm, ""},
      {{"--language=c", "--output", "-"}, "", OutputLanguage::kC, "text"},
      {{"--force"}, output_, OutputLanguage::kAsm, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A file left by the case before could pass for this one's output, and would break the check
    // that "-" writes no file. Removing a file that is not there fails harmlessly, so the result
    // is ignored.
    std::remove(output_.c_str());
    std::remove(elsewhere.c_str());
    std::vector<std::string> args = {"--settings", project_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Gen(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // With "-" the text goes to standard output, so fw.asm must not appear, and the "generating"
    // line must be missing even from standard error.
    if (c.file.empty()) {
      EXPECT_EQ(run.out, Expected(c.language));
      EXPECT_FALSE(PathExists(output_));
      EXPECT_EQ(run.err.find("generating"), std::string::npos) << run.err;
      continue;
    }
    EXPECT_EQ(ReadFileBytes(c.file), Expected(c.language));
    EXPECT_EQ(run.out, "");
    // A file that the project names is told before it is written; one that
    // the command line names is not.
    EXPECT_EQ(run.err.find(GeneratingLine(c.file)) != std::string::npos,
              c.file == output_)
        << run.err;
  }
  // The last case wrote fw.asm again after the loop removed it. The .brisk-base file is kept
  // beside the output, and elsewhere.c lies outside this folder, so neither it nor a base file of
  // its own may show up here.
  EXPECT_EQ(FolderEntries(folder_),
            (std::vector<std::string>{".fw.asm.brisk-base", "board.brisk",
                                      "fw.asm"}));
}

TEST_F(ProjectGen, TheReportAndTheChecksTakeTheProjectsLanguage) {
  WriteProject("fw.asm", "2");
  // Assembler: names the assembler refuses are errors only there.
  std::string text = ReadFileBytes(project_);
  // 10 is the length of "TSK00=poll". If the project file stopped spelling the key this way, find
  // would give npos and replace would throw, so the test cannot go on with an unchanged file.
  text.replace(text.find("TSK00=poll"), 10, "TSK00=movlw");
  WriteFileBytes(project_, text);
  // No --language is given, so only Language=2 in the project can make the report apply the
  // assembler's rule about instruction names.
  const Outcome report = Gen({"--settings", project_, "--report=json"});
  EXPECT_EQ(report.status, 3) << report.err;
  EXPECT_NE(report.out.find("name-is-instruction"), std::string::npos);
  // The same file with C on the command line gives status 0, which shows that the error above
  // depends on the language and that the override reaches the report too.
  const Outcome as_c =
      Gen({"--settings", project_, "--report=json", "--language", "c"});
  EXPECT_EQ(as_c.status, 0) << as_c.out;
  // A plain run makes the same check before writing: it ends with the report's status 3 and leaves
  // no fw.asm.
  const Outcome written = Gen({"--settings", project_});
  EXPECT_EQ(written.status, 3);
  EXPECT_FALSE(PathExists(output_));
  // --simulate runs assembler only: a C project is told so.
  WriteProject("fw.c", "1");
  const Outcome simulate = Gen({"--settings", project_, "--simulate"});
  EXPECT_EQ(simulate.status, 2);
  EXPECT_EQ(simulate.err,
            "brisk-gen: the C dialect needs the Tarn compiler, which is not "
            "here; --simulate runs assembler\n");
}

TEST_F(ProjectGen, CheckFromAnotherFolderFindsTheFileBesideTheProject) {
  WriteProject("fw.asm", "2");
  // The rest of the test compares against this generated file, so a failure here ends the test.
  // The run comes before the folder changes.
  ASSERT_EQ(Gen({"--settings", project_}).status, 0);
  mkdir(dir_.File("ci").c_str(), 0700);
  InFolder in_ci(dir_.File("ci"));
  // OutputFile is joined to the folder part of the path as it was typed: "../firmware/board.brisk"
  // and "fw.asm" give "../firmware/fw.asm", the name expected in the messages below.
  const std::string relative = "../firmware/board.brisk";
  Outcome run = Gen({"--settings", relative, "--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "brisk-gen: ../firmware/fw.asm is up to date\n");
  // A task renamed in the project: the file is no longer what it gives.
  std::string text = ReadFileBytes(project_);
  text.replace(text.find("TSK00=poll"), 10, "TSK00=scan");
  WriteFileBytes(project_, text);
  // A difference found by --check is status 1, apart from the 2 and 3 that refusals give.
  run = Gen({"--settings", relative, "--check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.starts_with("brisk-gen: ../firmware/fw.asm differs"))
      << run.out;
  // A relative --output is the working folder's, not the project's.
  run = Gen({"--settings", relative, "--output", "here.asm"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(PathExists(dir_.File("ci/here.asm")));
  EXPECT_FALSE(PathExists(dir_.File("firmware/here.asm")));
}

// The language is asked for before the output: a run that lacks both gets only the language
// message, and "--language c" is needed to reach the one about the output. The messages are
// compared whole, so a second complaint would fail the test.
TEST_F(ProjectGen, AFileWithoutTheKeysStillNeedsBothOptions) {
  WriteFileBytes(project_, DefaultSettingsWith({{"TSK00", "poll"}}));
  const std::string missing_language =
      "brisk-gen: --language is missing, and " + project_ +
      " has no Language: give --language c or --language asm, or set "
      "Language with the wizard (brisk " +
      project_ + ")\n";
  const std::string missing_output =
      "brisk-gen: --output is missing, and " + project_ +
      " has no OutputFile: give a file, or - for standard output, or set "
      "OutputFile with the wizard (brisk " +
      project_ + ")\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, missing_language},
      {{"--check"}, missing_language},
      {{"--report"}, missing_language},
      {{"--language", "c"}, missing_output},
      {{"--language", "c", "--check"}, missing_output},
      {{"--output", output_}, missing_language},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"--settings", project_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Gen(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // The user's settings file and /dev/null keep no project's keys, even
  // when a hand has written them in.
  WriteFileBytes(DefaultSettingsPath(),
                 "[Brisk]\nOutputFile=" + output_ + "\nLanguage=2\n");
  // For these two the message is shorter: it neither says that the file has no Language nor
  // suggests setting one with the wizard.
  for (const std::string& settings :
       {DefaultSettingsPath(), std::string("/dev/null")}) {
    const Outcome run = Gen({"--settings", settings});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "brisk-gen: --language is missing: give --language c or "
              "--language asm\n");
  }
  EXPECT_EQ(Gen({}).status, 2);
  EXPECT_FALSE(PathExists(output_));
}

TEST_F(ProjectGen, KeysThatNameNothingUsableAreRefusedAndNothingIsWritten) {
  // The folder serves two cases: "src" has to name a real folder, and "./src/../board.brisk" has
  // to pass through one to reach the project file by another spelling.
  mkdir(dir_.File("firmware/src").c_str(), 0700);
  // The user's file needs known bytes so that the loop can show they are unchanged after each
  // refusal.
  WriteFileBytes(DefaultSettingsPath(), DefaultSettingsFile());
  const std::string user = DefaultSettingsPath();
  const std::string takes =
      "; write the name of the file to generate, relative to the project "
      "file's folder, or give --output";
  // An unusable OutputFile gives status 2 and an unusable Language status 3. The Language cases
  // use a good file name, and the OutputFile cases a good language, so one key alone explains each
  // refusal.
  const struct {
    std::string output_file;
    std::string language;
    int status;
    std::string err;
  } cases[] = {
      {"", "1", 2, project_ + ": OutputFile is empty" + takes},
      {"-", "1", 2,
       project_ +
           ": OutputFile=- names no file: a project's output is a "
           "file" +
           takes + " - for standard output"},
      {"src", "1", 2,
       project_ + ": OutputFile=src names the folder " + folder_ +
           "/src, not a file" + takes},
      {"board.brisk", "1", 2,
       project_ +
           ": OutputFile=board.brisk is the project file itself: "
           "writing it would replace the settings with the generated "
           "code" +
           takes},
      {"./src/../board.brisk", "2", 2,
       project_ +
           ": OutputFile=./src/../board.brisk is the project file "
           "itself: writing it would replace the settings with the "
           "generated code" +
           takes},
      {user, "1", 2,
       project_ + ": OutputFile=" + user + " (" + user +
           ") is the user's settings file " + user +
           ": writing it would replace the settings with the generated "
           "code" +
           takes},
      {"fw.c", "3", 3,
       project_ + ": Language=3 is no language: write Language=1 for C "
                  "(Tarn dialect) or Language=2 for assembler (MPASM "
                  "dialect)"},
      {"fw.c", "c", 3,
       project_ + ": Language=c is no language: write Language=1 for C "
                  "(Tarn dialect) or Language=2 for assembler (MPASM "
                  "dialect)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output_file + " " + c.language);
    WriteProject(c.output_file, c.language);
    const std::string project = ReadFileBytes(project_);
    // --force must not push a refused name through, and --check must refuse it with the same
    // message although it would only compare.
    for (const char* mode : {"--force", "--check"}) {
      const Outcome run = Gen({"--settings", project_, mode});
      EXPECT_EQ(run.status, c.status) << mode;
      EXPECT_EQ(run.err, "brisk-gen: " + c.err + "\n") << mode;
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadFileBytes(project_), project);
    EXPECT_EQ(ReadFileBytes(user), DefaultSettingsFile());
    // The exact list also rules out a fw.c or a .brisk-base file left by a run that was refused.
    EXPECT_EQ(FolderEntries(folder_),
              (std::vector<std::string>{"board.brisk", "src"}));
  }
  // The command line's --output is checked as strictly.
  WriteProject("fw.c", "1");
  const Outcome run = Gen({"--settings", project_, "--output", user});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "brisk-gen: --output " + user +
                         " is the user's settings file " + user +
                         ": writing it would replace the settings with the "
                         "generated code; give another output file\n");
}

TEST_F(ProjectGen, AProjectFileThatCannotBeReadIsRefused) {
  // Opening a FIFO for reading normally waits for a writer, and none comes here. The run therefore
  // has to notice the kind of file first, or the test would hang.
  ASSERT_EQ(mkfifo(project_.c_str(), 0600), 0);
  Outcome run = Gen({"--settings", project_, "--check"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "brisk-gen: Cannot read " + project_ +
                         ": it is a FIFO (named pipe), not a regular file\n");
  // The FIFO has to go before a regular file can take its name; otherwise the bytes would be meant
  // for a pipe that nobody reads.
  std::remove(project_.c_str());
  // The keys are good and the rest is one comment line of 2 << 20 = 2097152 semicolons, so size is
  // the only reason left to refuse the file.
  WriteFileBytes(project_, "[Brisk]\nOutputFile=fw.asm\nLanguage=2\n" +
                               std::string(2 << 20, ';'));
  run = Gen({"--settings", project_});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("larger than any file this program writes"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(PathExists(output_));
}

// The file has a byte order mark, CRLF line ends, a section and a key in other case, and spaces
// and quotes around a value. Language=1 under [Notes] must be passed over: if it counted, the
// output would be C and not the assembler text expected.
TEST_F(ProjectGen, AProjectEditedOnWindowsReadsAsTheSettingsFileDoes) {
  WriteFileBytes(project_,
                 "\xEF\xBB\xBF; the lab's board\r\n"
                 "[Notes]\r\nLanguage=1\r\n\r\n"
                 "[BRISK]\r\n"
                 "  OutputFile = \"fw.asm\"\r\n"
                 "language=2\r\nUseInterrupt=0\r\nUseTask=1\r\nTSK00=poll\r\n");
  const Outcome run = Gen({"--settings", project_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(output_), Expected(OutputLanguage::kAsm));
}

}  // namespace
}  // namespace brisk
