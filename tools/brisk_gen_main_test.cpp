#include "tools/brisk_gen_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/generate_file.h"
#include "settings/settings_store.h"
#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using testing::PathExists;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Every run sees a settings folder of its own, never the user's.
class BriskGen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    out_file_ = work_.File("out.c");
  }

  void TearDown() override {
    if (old_config_) {
      setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

  static Outcome Gen(const std::vector<std::string>& args,
                     FileOps& ops = RealFileOps()) {
    std::ostringstream out, err;
    const int status = BriskGenMain(args, out, err, ops);
    return {status, out.str(), err.str()};
  }

  // What the Finish page writes for `settings` in `language`.
  static std::string Expected(ProjectSettings settings,
                              OutputLanguage language) {
    settings.Language = language;
    std::string text;
    EXPECT_EQ(GenerateText(settings, text).status, GenerateStatus::kWritten);
    return text;
  }

  // A settings file at `path` holding `settings`.
  static void SaveAt(const ProjectSettings& settings, const std::string& path) {
    const Result<SaveStatus> saved = SaveSettings(settings, path);
    ASSERT_TRUE(saved.ok()) << saved.reason;
  }

  static ProjectSettings Custom() {
    ProjectSettings s;
    s.UseTask = 1;
    s.Tasks[0] = "poll";
    s.TimerHandler[1] = "tick";
    s.PortB = 0x0F;
    s.PullUp = 1;
    return s;
  }

  testing::TempDir config_;
  testing::TempDir work_;
  std::string out_file_;

 private:
  std::optional<std::string> old_config_;
};

void ExpectOneErrorLine(const Outcome& run) {
  EXPECT_TRUE(run.err.starts_with("brisk-gen: ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST_F(BriskGen, StandardOutputGetsExactlyTheGeneratedBytes) {
  const ProjectSettings defaults;
  struct Case {
    const char* language;
    OutputLanguage value;
  } cases[] = {{"c", OutputLanguage::kC}, {"asm", OutputLanguage::kAsm}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const Outcome run = Gen({"--language", c.language, "--output", "-"});
    EXPECT_EQ(run.status, kExitDone) << run.err;
    EXPECT_EQ(run.out, Expected(defaults, c.value));
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(BriskGen, WritesTheFileFromTheUsersSettingsFile) {
  const ProjectSettings custom = Custom();
  SaveAt(custom, DefaultSettingsPath());
  ASSERT_TRUE(DefaultSettingsPath().starts_with(config_.Path()));
  const Outcome run = Gen({"--language=asm", "--output=" + out_file_});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(out_file_), Expected(custom, OutputLanguage::kAsm));
}

TEST_F(BriskGen, SettingsOptionOverridesTheUsersFile) {
  SaveAt(ProjectSettings(), DefaultSettingsPath());
  const std::string other = work_.File("other.ini");
  SaveAt(Custom(), other);
  const Outcome run =
      Gen({"--settings", other, "--output", out_file_, "--language", "c"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(ReadFileBytes(out_file_), Expected(Custom(), OutputLanguage::kC));
}

TEST_F(BriskGen, CheckTellsWhetherTheFileIsUpToDate) {
  const std::string expected = Expected(ProjectSettings(), OutputLanguage::kC);
  struct Case {
    const char* what;
    std::optional<std::string> existing;  // nothing: no file
    int status;
    std::string out;
  } cases[] = {
      {"same bytes", expected, kExitDone,
       "brisk-gen: " + out_file_ + " is up to date\n"},
      {"one byte more", expected + "\n", kExitDifferent,
       "brisk-gen: " + out_file_ + " differs from what would be generated\n"},
      {"empty", std::string(), kExitDifferent,
       "brisk-gen: " + out_file_ + " differs from what would be generated\n"},
      {"missing", std::nullopt, kExitDifferent,
       "brisk-gen: " + out_file_ + " does not exist\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (PathExists(out_file_)) {
      ASSERT_EQ(std::remove(out_file_.c_str()), 0);
    }
    if (c.existing) WriteFileBytes(out_file_, *c.existing);
    const Outcome run =
        Gen({"--check", "--language", "c", "--output", out_file_});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    // --check writes nothing.
    EXPECT_EQ(PathExists(out_file_), c.existing.has_value());
    if (c.existing) {
      EXPECT_EQ(ReadFileBytes(out_file_), *c.existing);
    }
  }
}

TEST_F(BriskGen, BadUsageIsStatusTwoWithOneLine) {
  const std::string missing = work_.File("missing.ini");
  const std::string folder = work_.Path();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "--language is missing: give --language c or --language asm"},
      {{"--language", "c"},
       "--output is missing: give a file, or - for standard output"},
      {{"--output", "-"},
       "--language is missing: give --language c or --language asm"},
      {{"--language", "pascal", "--output", "-"},
       "unknown language pascal: use c or asm"},
      {{"--language", "C", "--output", "-"},
       "unknown language C: use c or asm"},
      {{"--output", "-", "--language"}, "--language needs a value"},
      {{"--language=", "--output", "-"}, "--language needs a value"},
      {{"--output", "--language", "c"}, "--output needs a value"},
      {{"--language", "c", "--language", "asm", "--output", "-"},
       "--language is given twice"},
      {{"--verbose", "--language", "c", "--output", "-"},
       "unknown option --verbose (see brisk-gen --help)"},
      {{"out.c", "--language", "c"},
       "unexpected argument out.c (see brisk-gen --help)"},
      {{"--check", "--language", "c", "--output", "-"},
       "--check compares with a file: give --output FILE, not -"},
      {{"--settings", missing, "--language", "c", "--output", "-"},
       missing + ": no such settings file"},
      {{"--settings", folder, "--language", "c", "--output", "-"},
       folder + ": is a folder, not a settings file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = Gen(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, "brisk-gen: " + c.err + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(BriskGen, UnreadableSettingsFileIsStatusTwo) {
  const std::string ini = work_.File("locked.ini");
  SaveAt(Custom(), ini);
  ASSERT_EQ(chmod(ini.c_str(), 0), 0);
  // The child runs as an ordinary user, for whom the mode is enforced.
  ASSERT_EQ(chmod(work_.Path().c_str(), 0755), 0);
  const int status = testing::RunUnprivileged([&] {
    std::ostringstream out, err;
    const int result = BriskGenMain(
        {"--settings", ini, "--language", "c", "--output", "-"}, out, err);
    const bool one_line_naming_the_file =
        err.str().starts_with("brisk-gen: ") &&
        err.str().find(ini) != std::string::npos &&
        err.str().find('\n') == err.str().size() - 1 && out.str().empty();
    return one_line_naming_the_file ? result : 100;
  });
  EXPECT_EQ(status, kExitUsage);
}

TEST_F(BriskGen, HelpExplainsOptionsStatusesAndTheSettingsFile) {
  const Outcome run = Gen({"--help"});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.err, "");
  for (const std::string& piece :
       {std::string("Usage: brisk-gen"), std::string("--settings FILE"),
        std::string("--language c|asm"), std::string("--output FILE|-"),
        std::string("--check"), std::string("Exit status"),
        std::string("  4  "), DefaultSettingsPath()}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
  }
}

TEST_F(BriskGen, UngeneratableSettingsAreStatusThreeAndWriteNothing) {
  ProjectSettings bad_ps;
  bad_ps.PS = 9;
  ProjectSettings long_timer;
  long_timer.PS = 0;
  long_timer.TimerHandler[0] = "slow";
  long_timer.TimerPeriod[0] = 6000000;
  const ProjectSettings* cases[] = {&bad_ps, &long_timer};
  const std::string ini = work_.File("bad.ini");
  for (const ProjectSettings* settings : cases) {
    SaveAt(*settings, ini);
    std::string ignored;
    const std::string reason = GenerateText(*settings, ignored).reason;
    SCOPED_TRACE(reason);
    ASSERT_NE(reason, "");
    for (const std::string& output : {std::string("-"), out_file_}) {
      for (const bool check : {false, true}) {
        if (check && output == "-") continue;
        std::vector<std::string> args = {"--settings", ini,        "--language",
                                         "asm",        "--output", output};
        if (check) args.push_back("--check");
        const Outcome run = Gen(args);
        EXPECT_EQ(run.status, kExitInvalid);
        EXPECT_EQ(run.err, "brisk-gen: " + reason + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(PathExists(out_file_));
      }
    }
  }
}

TEST_F(BriskGen, OutputThatCannotBeWrittenIsStatusFour) {
  const std::string folder = work_.File("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string in_missing = work_.File("missing/out.c");
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a folder", {"--language", "c", "--output", folder}},
      {"a missing folder", {"--language", "c", "--output", in_missing}},
      {"a folder under --check",
       {"--check", "--language", "c", "--output", folder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Gen(c.args);
    EXPECT_EQ(run.status, kExitOutputFailed);
    ExpectOneErrorLine(run);
    EXPECT_NE(run.err.find(c.args.back()), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(PathExists(in_missing));
}

TEST_F(BriskGen, FailedWriteIsStatusFourAndKeepsTheOldFile) {
  WriteFileBytes(out_file_, "old\n");
  testing::FailingFileOps ops;
  ops.FailWritesAfter(10, ENOSPC);
  const Outcome run = Gen({"--language", "c", "--output", out_file_}, ops);
  EXPECT_EQ(run.status, kExitOutputFailed);
  ExpectOneErrorLine(run);
  EXPECT_NE(run.err.find(out_file_), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(out_file_), "old\n");
}

TEST_F(BriskGen, FailedWriteToStandardOutputIsStatusFour) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(BriskGenMain({"--language", "c", "--output", "-"}, out, err),
            kExitOutputFailed);
  EXPECT_EQ(err.str(), "brisk-gen: cannot write to standard output\n");
}

}  // namespace
}  // namespace brisk
