/*
 * Drives brisk-gen through its entry point and checks four things together: the exit status,
 * standard output, standard error and the files left on disk. The fixture points XDG_CONFIG_HOME
 * at a temporary folder, so a run without --settings finds what a test saved there or else falls
 * back to the defaults. Expected text comes from GenerateText and RunChecks called directly on the
 * same settings, so much of the suite compares the command with the library behind it. Tests about
 * merging are sequences: a run depends on the output file, the base and the .orig backup that
 * earlier steps left, so their steps cannot be reordered freely. Where several warnings are
 * expected, they are joined in a fixed order: saved context, timer error, watchdog.
 */
#include "tools/brisk_gen_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "codegen/generate_text.h"
#include "dist/brisk_version.h"
#include "regen/base_history.h"
#include "settings/settings_store.h"
#include "testing/brisk_gen_run.h"
#include "testing/failing_file_ops.h"
#include "testing/regeneration_scenario.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using Outcome = GenRun;

// Every run sees a settings folder of its own, never the user's.
class BriskGen : public ::testing::Test {
 protected:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer hold once the variable changes. The environment belongs to the whole process, so
  // without this step DefaultSettingsPath() in the tests would lead to the real settings folder.
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    out_file_ = work_.File("out.c");
  }

  // Restores the variable for whatever runs later in the same process. A variable that was set to
  // an empty text is set back to empty, while one that did not exist is removed again; the
  // optional keeps these two cases apart.
  void TearDown() override {
    if (old_config_) {
      setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

  // Runs the command with the given arguments and returns its status and both output texts. The
  // second parameter lets a test hand in file operations that fail on purpose; otherwise the run
  // touches the real file system.
  static Outcome Gen(const std::vector<std::string>& args,
                     FileOps& ops = RealFileOps()) {
    return RunBriskGen(args, ops);
  }

  // What the Finish page writes for `settings` in `language`.
  static std::string Expected(ProjectSettings settings,
                              OutputLanguage language) {
    // The settings come in by value, so setting the language here leaves the caller's copy alone.
    // This mirrors --language, which decides the language of a run whatever the settings hold.
    settings.Language = language;
    std::string text;
    // EXPECT rather than ASSERT, since the fatal form returns without a value and so compiles only
    // in functions returning void. After a failure the text is still returned and the caller's
    // comparison goes on with it.
    EXPECT_EQ(GenerateText(settings, text).status, GenerateStatus::kWritten);
    return text;
  }

  // A settings file at `path` holding `settings`.
  static void SaveAt(const ProjectSettings& settings, const std::string& path) {
    // A failed save ends this helper through ASSERT, but not the test that called it: the test
    // goes on with whatever is at the path, and the failure is reported with the reason from
    // SaveSettings.
    const Result<SaveStatus> saved = SaveSettings(settings, path);
    ASSERT_TRUE(saved.ok()) << saved.reason;
  }

  // Settings that generate a text different from the defaults, so a comparison shows which
  // settings a run really used. The handler at index 1 belongs to what messages call Timer 2. Its
  // period and the TMR0 rate keep their defaults, 1 sec and 1:256, and that combination is what
  // produces kTickWarning.
  static ProjectSettings Custom() {
    ProjectSettings s;
    s.UseTask = 1;
    s.Tasks[0] = "poll";
    s.TimerHandler[1] = "tick";
    s.PortB = 0x0F;
    s.PullUp = 1;
    return s;
  }

  // Settings and outputs live in separate folders, so listing work_ shows what a run left beside
  // its output without the user's settings file getting in the way.
  TempDir config_;
  TempDir work_;
  // A path inside work_, set in SetUp. Nothing exists there until a test or a run writes it, and
  // tests rely on that when they assert that a refused run created no file.
  std::string out_file_;

 private:
  // Holds no value when the variable was not set before the test.
  std::optional<std::string> old_config_;
};

// Custom()'s timer 2, one second at 4000 kHz and 1:256.
constexpr const char* kTickWarning =
    "brisk-gen: warning: Timer 2 (tick) runs every 983.04 msec instead of 1 "
    "sec (-1.70 %), since it counts whole TMR0 overflows of 65.54 msec: "
    "choose the TMR0 rate 1:64 on the Prescaler page, which brings the "
    "largest timer error down to 0.06 % (this timer: 999.42 msec, -0.06 %).\n";

// What the defaults warn of in every language: no configuration word.
constexpr const char* kWatchdogWarning =
    "brisk-gen: warning: The file writes no configuration word, and an "
    "erased PIC16C84 has the watchdog on and the RC oscillator selected: the "
    "watchdog, which the file never clears, resets the chip about every 18 "
    "msec, so a software timer longer than that never runs, and the chip "
    "runs at whatever rate its RC network gives: tick \"Write the "
    "configuration word\" on the Processor page and choose your oscillator "
    "there, leaving \"Watchdog timer\" unticked (or ticked, for a main loop "
    "that clears it with CLRWDT).\n";

// One line of error after the warnings of the checks, if any.
void ExpectOneErrorLine(const Outcome& run) {
  std::string_view err = run.err;
  // Drops one warning per pass, its newline included, and stops at the first line that is
  // something else. A run with default settings prints the watchdog warning before its error, so
  // the error is rarely the first line of the text.
  while (err.starts_with("brisk-gen: warning: ")) {
    err.remove_prefix(err.find('\n') + 1);
  }
  EXPECT_TRUE(err.starts_with("brisk-gen: ")) << run.err;
  // The first newline being the last character proves that exactly one line is left. On an empty
  // text both sides come out as npos and compare equal, so it is the prefix check above that fails
  // when no error was printed.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << run.err;
}

// Expected for assembler output while SaveContext is off, and not for C generated from the same
// settings. It comes before the timer and watchdog warnings in standard error, so tests that
// expect several put it first.
constexpr const char* kContextWarning =
    "brisk-gen: warning: The interrupt routine does not save W and STATUS, "
    "so every interrupt changes them under the code it interrupts, and its "
    "handlers run in whatever register bank that code was in (in bank 1 a "
    "write to PORTB lands in TRISB): tick \"Save Context\" on the Interrupts "
    "page.\n";

// No settings file exists in the fresh configuration folder, and that is no error: the run uses
// the defaults, so Expected gets a default ProjectSettings. A missing file named with --settings
// is refused instead. The generated text goes to standard output and the warnings to standard
// error, so a redirected output holds nothing but code.
TEST_F(BriskGen, StandardOutputGetsExactlyTheGeneratedBytes) {
  const ProjectSettings defaults;
  struct Case {
    const char* language;
    OutputLanguage value;
    std::string err;  // the defaults' warnings in that language
  } cases[] = {{"c", OutputLanguage::kC, kWatchdogWarning},
               {"asm", OutputLanguage::kAsm,
                std::string(kContextWarning) + kWatchdogWarning}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const Outcome run = Gen({"--language", c.language, "--output", "-"});
    EXPECT_EQ(run.status, kExitDone) << run.err;
    EXPECT_EQ(run.out, Expected(defaults, c.value));
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(BriskGen, WritesTheFileFromTheUsersSettingsFile) {
  const ProjectSettings custom = Custom();
  SaveAt(custom, DefaultSettingsPath());
  // Confirms that the default path follows the redirected XDG_CONFIG_HOME. If it did not, the test
  // would be working on a settings file outside its temporary folder.
  ASSERT_TRUE(DefaultSettingsPath().starts_with(config_.Path()));
  // Uses the --name=value form of the options, where the previous test uses separate arguments;
  // both must be understood alike.
  const Outcome run = Gen({"--language=asm", "--output=" + out_file_});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            std::string(kContextWarning) + kTickWarning + kWatchdogWarning);
  EXPECT_EQ(ReadFileBytes(out_file_), Expected(custom, OutputLanguage::kAsm));
}

TEST_F(BriskGen, SettingsOptionOverridesTheUsersFile) {
  // The user's file holds the defaults and the other file holds Custom(). The two generate
  // different texts, so the comparison at the end can succeed only if the option won.
  SaveAt(ProjectSettings(), DefaultSettingsPath());
  const std::string other = work_.File("other.ini");
  SaveAt(Custom(), other);
  const Outcome run =
      Gen({"--settings", other, "--output", out_file_, "--language", "c"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(ReadFileBytes(out_file_), Expected(Custom(), OutputLanguage::kC));
}

// A file without a base that differs from the skeleton.
constexpr const char* kNoBaseDiffers =
    " differs from what would be generated: it holds changes that were not "
    "generated, with no usable base to merge them with\n";

TEST_F(BriskGen, CheckTellsWhetherTheFileIsUpToDate) {
  // None of the cases has a base beside the file. Identical bytes count as up to date without one,
  // but a single extra newline already makes a difference that cannot be merged. An empty file is
  // treated as a changed file, not as a missing one.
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
       "brisk-gen: " + out_file_ + kNoBaseDiffers},
      {"empty", std::string(), kExitDifferent,
       "brisk-gen: " + out_file_ + kNoBaseDiffers},
      {"missing", std::nullopt, kExitDifferent,
       "brisk-gen: " + out_file_ + " does not exist\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case left, so that the case without a file really starts without
    // one.
    if (PathExists(out_file_)) {
      ASSERT_EQ(std::remove(out_file_.c_str()), 0);
    }
    if (c.existing) WriteFileBytes(out_file_, *c.existing);
    const Outcome run =
        Gen({"--check", "--language", "c", "--output", out_file_});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, kWatchdogWarning);
    // --check writes nothing.
    EXPECT_EQ(PathExists(out_file_), c.existing.has_value());
    if (c.existing) {
      EXPECT_EQ(ReadFileBytes(out_file_), *c.existing);
    }
  }
}

// Usage errors stop the run before the checks report anything, so standard error is compared as a
// whole, without the watchdog warning. The cases pin down some less obvious rules: language names
// are case-sensitive, an empty value after = counts as no value, a following option is not taken
// as a value although a lone - is, and when both required options are absent the language is named
// first.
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
  // Mode 0 does not stop root from reading, so a plain run would find nothing wrong with the file
  // in a test started as root. The folder is opened to 0755 below so that the child can reach the
  // file and fails on the file itself, not on the way to it.
  ASSERT_EQ(chmod(ini.c_str(), 0), 0);
  // The child runs as an ordinary user, for whom the mode is enforced.
  ASSERT_EQ(chmod(work_.Path().c_str(), 0755), 0);
  // A gtest failure recorded in the child would not reach this process, so the checks on the
  // message are folded into the exit status. The child returns the real status if the message is
  // one line naming the file and standard output is empty, and otherwise 100, which cannot be
  // mistaken for the expected status.
  const int status = RunUnprivileged([&] {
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

TEST_F(BriskGen, ASettingsFileThatIsNoRegularFileOrTooLargeIsStatusTwo) {
  const std::string fifo = work_.File("fifo.ini");
  // Opening a FIFO for reading normally waits for a writer, and there is none here. A run that
  // opened the settings file without regard to its type would hang instead of failing this test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = work_.File("huge.ini");
  WriteFileBytes(huge, "[Brisk]\n");
  // Extends the file to 1 << 30 = 1073741824 bytes without writing them, which is the size the
  // message must give. The limit it names, 1048576, is 1 << 20. The valid section header at the
  // start means that the size is the reason for the refusal, not the content.
  ASSERT_EQ(truncate(huge.c_str(), off_t{1} << 30), 0);
  struct Case {
    std::string settings;
    std::string err;
  } cases[] = {
      {fifo, "Cannot read " + fifo +
                 ": it is a FIFO (named pipe), not a regular file"},
      {"/dev/zero",
       "Cannot read /dev/zero: it is a character device, not a regular file"},
      {huge, "Cannot read " + huge +
                 ": it is 1073741824 bytes long, larger than any file this "
                 "program writes (1048576 bytes at most)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // The refusal must not depend on the output, so both kinds are tried. The settings are read
    // before anything is generated, which is why no warning comes first and no output file exists
    // after the loops.
    for (const std::string& output : {std::string("-"), out_file_}) {
      const Outcome run = Gen(
          {"--settings", c.settings, "--language", "c", "--output", output});
      EXPECT_EQ(run.status, kExitUsage);
      EXPECT_EQ(run.err, "brisk-gen: " + c.err + "\n");
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_FALSE(PathExists(out_file_));
}

// "--settings /dev/null" is no settings: every setting takes its default,
// also beside a user's settings file that holds others, whatever the output
// is (also /dev/null, which is then no settings file to protect).
TEST_F(BriskGen, SettingsFromDevNullAreEveryDefault) {
  SaveAt(Custom(), DefaultSettingsPath());
  // A link to the device under another name shows that the rule looks at what the path leads to,
  // not at how it is spelled.
  ASSERT_EQ(symlink("/dev/null", work_.File("none.ini").c_str()), 0);
  const std::string defaults = Expected(ProjectSettings(), OutputLanguage::kC);
  for (const std::string& none :
       {std::string("/dev/null"), work_.File("none.ini")}) {
    SCOPED_TRACE(none);
    const Outcome to_stdout =
        Gen({"--settings", none, "--language", "c", "--output", "-"});
    EXPECT_EQ(to_stdout.status, kExitDone) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, defaults);
    // The watchdog warning alone is further proof of the defaults: had the user's file been read,
    // the warning about Custom()'s timer would stand before it.
    EXPECT_EQ(to_stdout.err, kWatchdogWarning);
    const Outcome to_null =
        Gen({"--settings", none, "--language", "c", "--output", "/dev/null"});
    EXPECT_EQ(to_null.status, kExitDone) << to_null.err;
    // The report has its own way through the program and writes no file, so it is tried with these
    // settings as well. Just the status matters here; other tests cover what the report says.
    const Outcome report =
        Gen({"--settings", none, "--language", "asm", "--report=json"});
    EXPECT_EQ(report.status, kExitDone) << report.err;
  }
  EXPECT_EQ(
      Gen({"--settings", "/dev/null", "--language", "c", "--output", out_file_})
          .status,
      kExitDone);
  EXPECT_EQ(ReadFileBytes(out_file_), defaults);
  // Other devices stay refused (see the test above).
  EXPECT_EQ(Gen({"--settings", "/dev/zero", "--language", "c", "--output", "-"})
                .status,
            kExitUsage);
}

TEST_F(BriskGen, CheckOfAnOutputThatIsNoRegularFileOrTooLargeIsDifferent) {
  const std::string fifo = work_.File("fifo.c");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = work_.File("huge.c");
  WriteFileBytes(huge, "");
  // One byte above the limit: (1 << 20) + 1 = 1048577, the smallest size that must be refused.
  ASSERT_EQ(truncate(huge.c_str(), (1 << 20) + 1), 0);
  struct Case {
    std::string output;
    std::string cause;
  } cases[] = {
      // Read as usual, a FIFO without a writer would block for ever.
      {fifo, "it is a FIFO (named pipe), not a regular file"},
      {"/dev/zero", "it is a character device, not a regular file"},
      {huge,
       "it is 1048577 bytes long, larger than any file this program writes "
       "(1048576 bytes at most)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const Outcome run =
        Gen({"--check", "--language", "c", "--output", c.output});
    // The same kinds of file are a usage error as settings but merely a difference as a checked
    // output, since --check answers a question about the output. The settings are sound here, so
    // the usual warning still appears, while the verdict goes to standard output.
    EXPECT_EQ(run.status, kExitDifferent);
    EXPECT_EQ(run.out, "brisk-gen: " + c.output +
                           " differs from what would be generated: " + c.cause +
                           "\n");
    EXPECT_EQ(run.err, kWatchdogWarning);
  }
}

TEST_F(BriskGen, AnOutputThatIsTheSettingsFileIsRefused) {
  const std::string ini = work_.File("s.ini");
  SaveAt(Custom(), ini);
  const std::string saved = ReadFileBytes(ini);
  // The link target is relative and is resolved from the folder the link is in. Together with the
  // hard link this gives three names for one file, so comparing path texts would miss the match;
  // the program has to recognise the same file behind different names.
  ASSERT_EQ(symlink("s.ini", work_.File("soft.ini").c_str()), 0);
  ASSERT_EQ(link(ini.c_str(), work_.File("hard.ini").c_str()), 0);
  SaveAt(Custom(), DefaultSettingsPath());
  const std::string user_saved = ReadFileBytes(DefaultSettingsPath());
  struct Case {
    std::vector<std::string> settings;  // the --settings option, if any
    std::string output;
    // The message repeats the settings path as it was given. With soft.ini as the settings and
    // s.ini as the output, it names soft.ini and not the file the link leads to.
    std::string settings_named;  // as the message names it
  } cases[] = {
      {{"--settings", ini}, ini, ini},
      {{"--settings", ini}, work_.File("soft.ini"), ini},
      {{"--settings", work_.File("soft.ini")}, ini, work_.File("soft.ini")},
      {{"--settings", ini}, work_.File("hard.ini"), ini},
      {{}, DefaultSettingsPath(), DefaultSettingsPath()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // The refusal also holds under --check, although that mode writes nothing, so a command line
    // that passes a check is not one whose write would destroy the settings.
    for (const bool check : {false, true}) {
      std::vector<std::string> args = c.settings;
      for (const char* arg : {"--language", "c", "--output"})
        args.push_back(arg);
      args.push_back(c.output);
      if (check) args.push_back("--check");
      const Outcome run = Gen(args);
      EXPECT_EQ(run.status, kExitUsage);
      EXPECT_EQ(run.err, "brisk-gen: --output " + c.output +
                             " is the settings file " + c.settings_named +
                             ": writing it would replace the settings with "
                             "the generated code; give another output file\n");
      EXPECT_EQ(run.out, "");
    }
  }
  // Compared after all the cases, since a single run writing through one of the names would have
  // changed these bytes.
  EXPECT_EQ(ReadFileBytes(ini), saved);
  EXPECT_EQ(ReadFileBytes(DefaultSettingsPath()), user_saved);
}

TEST_F(BriskGen, APrescalerIndexOutOfRangeIsShownAsWrittenInTheFile) {
  const std::string ini = work_.File("ps.ini");
  // The two ends of the 32-bit range, and 65543 = 65536 + 7, whose low 16 bits read as the valid
  // index 7. If the number were narrowed before the range check, the last one would pass, and the
  // message could not show it as written.
  for (const char* written : {"2147483647", "-2147483648", "65543"}) {
    SCOPED_TRACE(written);
    WriteFileBytes(ini, std::string("[Brisk]\nPS=") + written + "\n");
    const Outcome run =
        Gen({"--settings", ini, "--language", "c", "--output", out_file_});
    EXPECT_EQ(run.status, kExitInvalid);
    EXPECT_TRUE(run.err.starts_with(
        std::string("brisk-gen: The prescaler rate index PS is ") + written +
        "; it must be 0 to 7"))
        << run.err;
    EXPECT_FALSE(PathExists(out_file_));
  }
}

TEST_F(BriskGen, HelpExplainsOptionsStatusesAndTheSettingsFile) {
  const Outcome run = Gen({"--help"});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.err, "");
  // Looks for the pieces a user depends on and leaves the wording around them free.
  // DefaultSettingsPath() is among them, so the help must work out the path during the run: SetUp
  // has just moved it to a temporary folder.
  for (const std::string& piece :
       {std::string("Usage: brisk-gen"), std::string("--settings FILE"),
        std::string("--language c|asm"), std::string("--output FILE|-"),
        std::string("--check"), std::string("Exit status"),
        std::string("  4  "), std::string("  5  "), std::string("  6  "),
        std::string("--force"), std::string(".FILE.brisk-base"),
        std::string("FILE.orig"), DefaultSettingsPath()}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
  }
}

TEST_F(BriskGen, VersionPrintsOneLineAndGeneratesNothing) {
  const std::string line = std::string("brisk-gen ") + kReleaseVersion + "\n";
  // --version takes precedence over a complete request to generate, which then writes nothing. The
  // last case shows that the arguments after it are still examined: an unknown option makes the
  // whole command a usage error, and no version is printed.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"--version"}, kExitDone, line},
      {{"--language", "c", "--output", out_file_, "--version"},
       kExitDone,
       line},
      {{"--version", "--bogus"}, kExitUsage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome run = Gen(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err.empty(), c.status == kExitDone) << run.err;
    EXPECT_FALSE(PathExists(out_file_));
  }
}

TEST_F(BriskGen, UngeneratableSettingsAreStatusThreeAndWriteNothing) {
  ProjectSettings bad_ps;
  // The rate index runs from 0 to 7, so 9 has no rate.
  bad_ps.PS = 9;
  ProjectSettings long_timer;
  long_timer.PS = 0;
  long_timer.TimerHandler[0] = "slow";
  // Periods count tenths of a millisecond, so 6000000 is 600 sec. At 4000 kHz and 1:2, TMR0
  // overflows every 512 instruction cycles of 1 usec, which makes 600000000 / 512 = 1171875
  // overflows to count, more than the generator accepts.
  long_timer.TimerPeriod[0] = 6000000;
  const ProjectSettings* cases[] = {&bad_ps, &long_timer};
  const std::string ini = work_.File("bad.ini");
  for (const ProjectSettings* settings : cases) {
    SaveAt(*settings, ini);
    std::string ignored;
    // The expected message is taken from GenerateText, so the command must pass the generator's
    // reason on unchanged. The assertion that it is not empty guards against a case that has
    // become valid, for which the rest would prove nothing.
    const std::string reason = GenerateText(*settings, ignored).reason;
    SCOPED_TRACE(reason);
    ASSERT_NE(reason, "");
    for (const std::string& output : {std::string("-"), out_file_}) {
      for (const bool check : {false, true}) {
        // Checking standard output is a usage error with another status, so this combination is
        // left out.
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
    // The output path is the last argument in all the cases, which lets this line check that the
    // message names it. A new case must keep that order.
    EXPECT_NE(run.err.find(c.args.back()), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // The missing parent folder must not be created on the way to the failure.
  EXPECT_FALSE(PathExists(in_missing));
}

TEST_F(BriskGen, FailedWriteIsStatusFourAndKeepsTheOldFile) {
  // An earlier generation, with its base as an earlier version kept it.
  const std::string old = Expected(Custom(), OutputLanguage::kC);
  WriteFileBytes(out_file_, old);
  WriteFileBytes(work_.File(".out.c.brisk-base"), old);
  FailingFileOps ops;
  // The old file matches its base but was generated from Custom(), while this run uses the
  // defaults, so there is a real change to write and no reason to refuse it. Writing over the file
  // in place would leave it damaged when the disk fills up; the comparison at the end requires
  // every old byte to be there.
  ops.FailWritesAfter(10, ENOSPC);
  const Outcome run = Gen({"--language", "c", "--output", out_file_}, ops);
  EXPECT_EQ(run.status, kExitOutputFailed);
  ExpectOneErrorLine(run);
  EXPECT_NE(run.err.find(out_file_), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(out_file_), old);
}

TEST_F(BriskGen, FailedWriteToStandardOutputNamesItsReason) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. They run after the
    // fork, so the descriptor of the test process stays as it is.
    void (*redirect)();  // applied to descriptor 1 in the child
    const char* err;
  } cases[] = {
      {"a full disk",
       [] {
         // Writes to /dev/full fail with ENOSPC, which gives a full disk without filling one.
         const int full = open("/dev/full", O_WRONLY);
         dup2(full, STDOUT_FILENO);
         close(full);
       },
       "brisk-gen: cannot write to standard output: No space left on "
       "device\n"},
      {"closed", [] { close(STDOUT_FILENO); },
       "brisk-gen: cannot write to standard output: it is closed (Bad file "
       "descriptor)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // Text still waiting in the stdout buffer would be copied into the child by fork and could
    // come out there as well, mixed into the output under test.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      c.redirect();
      std::ostringstream err;
      // std::cout is passed instead of a string stream because the reason in the message has to
      // come from a real failed write to descriptor 1. The error text is collected in memory and
      // sent to the parent through the pipe.
      const int status =
          BriskGenMain({"--language", "c", "--output", "-"}, std::cout, err);
      const std::string text = err.str();
      (void)!write(pipe_fds[1], text.data(), text.size());
      // Ends the child at once, without exit handlers or a flush of buffers inherited from the
      // test process, so the child does not go on as a second copy of the test program.
      _exit(status);
    }
    // The parent has to give up its own write end, or the loop below would never see the end of
    // the data and would wait for ever.
    close(pipe_fds[1]);
    std::string err;
    char buffer[512];
    // Reads to the end before waiting for the child. Waiting first could block both sides if the
    // child had more to write than the pipe holds. The loop also puts together a text longer than
    // the buffer.
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
      err.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Keeps a child killed by a signal apart from one that returned a status, since the exit
    // status means something only for the latter.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitOutputFailed);
    EXPECT_EQ(err, kWatchdogWarning + std::string(c.err));
  }
}

TEST_F(BriskGen, AStreamThatFailsWithoutAReasonSaysSo) {
  std::ostringstream out, err;
  // A stream marked bad from the start refuses the text with no system call behind it, so there is
  // no error number to explain. The message has to say so and not give a reason left over from
  // something else.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(BriskGenMain({"--language", "c", "--output", "-"}, out, err),
            kExitOutputFailed);
  EXPECT_EQ(err.str(),
            kWatchdogWarning +
                std::string("brisk-gen: cannot write to standard output: the "
                            "stream reported a failure without a reason\n"));
}

// Two timers, a task that is also the TMR0 handler, RB0/INT on an input.
ProjectSettings Warned() {
  ProjectSettings s;
  s.UseTask = 1;
  s.Tasks[0] = "readKeys";
  // The name of the TMR0 interrupt handler is not set here, so this task takes the name the
  // settings give that handler by default. One routine then has two callers, which is the
  // routine-reentered finding.
  s.Tasks[1] = "tmrHandler";
  s.PortA = 0x10;
  s.PortB = 0x01;
  s.INTE = 1;
  // An empty handler name leaves a timer unused: the third one does not appear in the report
  // although it has a period.
  s.TimerHandler = {"secondTick", "blink", ""};
  // In tenths of a millisecond: 10000 is 1 sec and 2500 is 250 msec.
  s.TimerPeriod = {10000, 2500, 10000};
  return s;
}

TEST_F(BriskGen, ReportPrintsThePlanAndTheFindingsAndWritesNothing) {
  const std::string ini = work_.File("warned.ini");
  SaveAt(Warned(), ini);
  const std::vector<std::string> before = FolderEntries(work_.Path());
  const Outcome run = Gen({"--settings", ini, "--language", "c", "--report"});
  EXPECT_EQ(run.status, kExitDone);
  // In report mode the findings are part of the report on standard output, so standard error stays
  // empty. Warnings alone do not change the status.
  EXPECT_EQ(run.err, "");
  // At 4000 kHz an instruction cycle takes 1 usec, and 1:256 gives 256 x 256 = 65536 cycles per
  // overflow. Counts are cut to whole overflows: 1000000 / 65536 = 15.26 becomes 15, or 983040
  // cycles, and 250000 / 65536 = 3.81 becomes 3, or 196608 cycles. At 1:64, blink would count 15
  // overflows of 16384 cycles, still 1.70 % short, so the suggested rate is finer than the one in
  // kTickWarning: at 1:16 the counts are 244 and 61, both 0.06 % short.
  EXPECT_EQ(
      run.out,
      "Processor: PIC16C84\n"
      "Configuration word: not written\n"
      "Timers (clock 4000 kHz, TMR0 rate 1:256, 65536 instruction cycles per "
      "overflow):\n"
      "  1 secondTick: 1 sec asked, 15 overflows, counters 15, runs every "
      "983040 cycles = 983.04 msec (-1.70 %)\n"
      "  2 blink: 250 msec asked, 3 overflows, counters 3, runs every 196608 "
      "cycles = 196.61 msec (-21.36 %)\n"
      "Better TMR0 rate: 1:16 (PS 3, 4096 instruction cycles per overflow):\n"
      "  1 secondTick: 1 sec asked, 244 overflows, counters 244, runs every "
      "999424 cycles = 999.42 msec (-0.06 %)\n"
      "  2 blink: 250 msec asked, 61 overflows, counters 61, runs every "
      "249856 cycles = 249.86 msec (-0.06 %)\n"
      "Findings:\n"
      "  warning [routine-reentered] \"tmrHandler\" is both the TMR0 "
      "overflow interrupt handler and task 2 of the task list, so an "
      "interrupt can call it while the main loop is inside it: give the two "
      "roles routines of their own.\n"
      "  warning [timer-error-high] Timer 1 (secondTick) runs every 983.04 "
      "msec instead of 1 sec (-1.70 %), since it counts whole TMR0 overflows "
      "of 65.54 msec: choose the TMR0 rate 1:16 on the Prescaler page, which "
      "brings the largest timer error down to 0.06 % (this timer: 999.42 "
      "msec, -0.06 %).\n"
      "  warning [timer-error-high] Timer 2 (blink) runs every 196.61 msec "
      "instead of 250 msec (-21.36 %), since it counts whole TMR0 overflows "
      "of 65.54 msec: choose the TMR0 rate 1:16 on the Prescaler page, which "
      "brings the largest timer error down to 0.06 % (this timer: 249.86 "
      "msec, -0.06 %).\n"
      "  warning [watchdog-not-configured] The file writes no configuration "
      "word, and an erased PIC16C84 has the watchdog on and the RC "
      "oscillator selected: the watchdog, which the file never clears, "
      "resets the chip about every 18 msec, so a software timer longer than "
      "that never runs, and the chip runs at whatever rate its RC network "
      "gives: tick \"Write the configuration word\" on the Processor page "
      "and choose your oscillator there, leaving \"Watchdog timer\" "
      "unticked (or ticked, for a main loop that clears it with CLRWDT).\n");
  EXPECT_EQ(FolderEntries(work_.Path()), before);
}

TEST_F(BriskGen, JsonReportParsesBackToThePlanAndTheFindings) {
  ProjectSettings s = Warned();
  s.TimerHandler[2] = "tooFast";
  s.TimerPeriod[2] = 10;  // 1 msec: a count of 0, an error
  const std::string ini = work_.File("warned.ini");
  SaveAt(s, ini);
  const Outcome run =
      Gen({"--settings", ini, "--language", "asm", "--report=json"});
  // An error in the settings sets the status but does not suppress the report: the document is
  // complete and standard error is empty, so a program reading it finds the error among the
  // findings.
  EXPECT_EQ(run.status, kExitInvalid);
  EXPECT_EQ(run.err, "");
  // Parsed keeping the order of the keys.
  const nlohmann::ordered_json report = nlohmann::ordered_json::parse(run.out);
  ASSERT_TRUE(report.is_object());
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"processor", "config_word",
                                            "timers", "better_prescaler",
                                            "better_timers", "findings"}));
  EXPECT_EQ(report["processor"], "PIC16C84");
  EXPECT_TRUE(report["config_word"].is_null());

  const nlohmann::ordered_json& timers = report["timers"];
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_EQ(timers[0]["index"], 1);
  EXPECT_EQ(timers[0]["handler"], "secondTick");
  EXPECT_EQ(timers[0]["requested_ms"], 1000.0);
  EXPECT_EQ(timers[0]["overflow_cycles"], 65536);
  EXPECT_EQ(timers[0]["count"], 15);
  EXPECT_EQ(timers[0]["counters"], nlohmann::ordered_json::array({15}));
  EXPECT_EQ(timers[0]["achieved_cycles"], 983040);
  EXPECT_DOUBLE_EQ(timers[0]["achieved_ms"].get<double>(), 983.04);
  // (983040 - 1000000) / 1000000 is -1.696 %. The JSON form gives the number unrounded, where the
  // text report shows -1.70 %.
  EXPECT_DOUBLE_EQ(timers[0]["error_percent"].get<double>(), -1.696);
  EXPECT_EQ(timers[1]["handler"], "blink");
  EXPECT_EQ(timers[1]["achieved_cycles"], 196608);
  // The timer that cannot be counted has no achieved period.
  EXPECT_EQ(timers[2]["index"], 3);
  EXPECT_EQ(timers[2]["count"], 0);
  EXPECT_TRUE(timers[2]["counters"].empty());
  EXPECT_TRUE(timers[2]["achieved_cycles"].is_null());
  EXPECT_TRUE(timers[2]["achieved_ms"].is_null());
  EXPECT_TRUE(timers[2]["error_percent"].is_null());

  // 1:2 counts all three: 1953 = 9 x 217, 488 and 1 overflows.
  EXPECT_EQ(report["better_prescaler"], 0);
  ASSERT_EQ(report["better_timers"].size(), 3u);
  // A count of 1953 does not fit in one byte, so it is split into two nested counters whose
  // product is the count.
  EXPECT_EQ(report["better_timers"][0]["counters"],
            nlohmann::ordered_json::array({9, 217}));
  EXPECT_EQ(report["better_timers"][2]["achieved_cycles"], 512);

  // The findings are those of the checks, in order.
  s.Language = OutputLanguage::kAsm;
  const CheckReport expected = RunChecks(s, OutputLanguage::kAsm);
  const nlohmann::ordered_json& findings = report["findings"];
  // Fatal on purpose: the loop uses one index for both lists, so their sizes must agree before it
  // starts.
  ASSERT_EQ(findings.size(), expected.findings.size());
  for (size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i]["code"], expected.findings[i].code);
    EXPECT_EQ(findings[i]["severity"],
              SeverityName(expected.findings[i].severity));
    EXPECT_EQ(findings[i]["message"], expected.findings[i].message);
  }
  // The error about the 1 msec timer stands before the warnings that Warned() brings along.
  EXPECT_EQ(findings[0]["code"], "timer-period-too-short");
  EXPECT_EQ(findings[0]["severity"], "error");

  // Without a timer in use: no timers and no better rate.
  SaveAt(ProjectSettings(), ini);
  const nlohmann::json plain = nlohmann::json::parse(
      Gen({"--settings", ini, "--language", "c", "--report=json"}).out);
  EXPECT_TRUE(plain["timers"].empty());
  EXPECT_TRUE(plain["better_prescaler"].is_null());
  EXPECT_TRUE(plain["better_timers"].empty());
}

TEST_F(BriskGen, ReportNamesTheProcessorAndTheConfigurationWord) {
  const std::string ini = work_.File("chip.ini");
  struct Case {
    const char* file;  // the settings file's section
    const char* text;  // the report's first two lines
    // A nullptr becomes a JSON null, the expected value where no word is written or the chip is
    // unknown.
    nlohmann::json processor, config_word;
  } cases[] = {
      {"[Brisk]\n", "Processor: PIC16C84\nConfiguration word: not written\n",
       "PIC16C84", nullptr},
      {"[Brisk]\nProcessor=1\n",
       "Processor: PIC16F84A\nConfiguration word: not written\n", "PIC16F84A",
       nullptr},
      {"[Brisk]\nProcessor=1\nConfigWord=1\nOscillator=2\n",
       "Processor: PIC16F84A\nConfiguration word: _HS_OSC & _WDT_OFF & "
       "_PWRTE_ON & _CP_OFF (0x3FF2)\n",
       "PIC16F84A", "_HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
      {"[Brisk]\nConfigWord=1\nWatchdog=1\nPowerUpTimer=0\n",
       "Processor: PIC16C84\nConfiguration word: _XT_OSC & _WDT_ON & "
       "_PWRTE_OFF & _CP_OFF (0x3FF5)\n",
       "PIC16C84", "_XT_OSC & _WDT_ON & _PWRTE_OFF & _CP_OFF"},
      // A chip the file names wrongly is named as written, and refused.
      {"[Brisk]\nProcessor=3\n",
       "Processor: 3\nConfiguration word: not written\n", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFileBytes(ini, c.file);
    const Outcome text =
        Gen({"--settings", ini, "--language", "asm", "--report"});
    // Compares just the first two lines, since the findings after them differ from case to case.
    EXPECT_EQ(text.out.substr(0, std::string_view(c.text).size()), c.text);
    const Outcome json =
        Gen({"--settings", ini, "--language", "asm", "--report=json"});
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["processor"], c.processor);
    EXPECT_EQ(report["config_word"], c.config_word);
  }
  // The refusal names the key as written.
  const Outcome refused =
      Gen({"--settings", ini, "--language", "asm", "--report"});
  EXPECT_EQ(refused.status, kExitInvalid);
  EXPECT_NE(refused.out.find("  error [setting-number-invalid] The settings "
                             "file gives Processor as 3, but it must be 0 "
                             "(PIC16C84) or 1 (PIC16F84A): choose the "
                             "processor on the Processor page, or correct "
                             "Processor in the settings file.\n"),
            std::string::npos)
      << refused.out;
}

TEST_F(BriskGen, WarningsGoToStandardErrorAndStrictMakesThemErrors) {
  const std::string ini = work_.File("warned.ini");
  SaveAt(Warned(), ini);
  const std::string warnings =
      "\"tmrHandler\" is both the TMR0 overflow interrupt handler and task 2 "
      "of the task list, so an interrupt can call it while the main loop is "
      "inside it: give the two roles routines of their own.\n";
  // Builds the expected standard error from the checks themselves, with the given word in front of
  // the messages. Findings of other severities are skipped, because notes are not printed in these
  // modes.
  const auto lines = [&](const std::string& kind) {
    std::string text;
    for (const Finding& f : RunChecks(Warned(), OutputLanguage::kC).findings) {
      if (f.severity == Severity::kWarning) {
        text += "brisk-gen: " + kind + ": " + f.message + "\n";
      }
    }
    return text;
  };
  // Makes sure that the list built from the checks contains the warning this test is about.
  // Otherwise the comparisons below could agree on an empty text.
  ASSERT_NE(lines("warning").find(warnings), std::string::npos);

  // Without --strict the file is written and the status is unchanged.
  Outcome run =
      Gen({"--settings", ini, "--language", "c", "--output", out_file_});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.err, lines("warning"));
  const std::string written = ReadFileBytes(out_file_);
  EXPECT_EQ(written, Expected(Warned(), OutputLanguage::kC));
  run = Gen(
      {"--settings", ini, "--language", "c", "--output", out_file_, "--check"});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.err, lines("warning"));

  // With --strict every mode refuses and writes nothing.
  const std::string other = work_.File("other.c");
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a file", {"--output", other}},
      {"standard output", {"--output", "-"}},
      {"--check of an up-to-date file", {"--output", out_file_, "--check"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Under --strict the same messages come out as errors, in the same order, and the run stops
    // before any output. That includes a check of a file that is up to date and would otherwise
    // end with kExitDone.
    std::vector<std::string> args = {"--strict", "--settings", ini,
                                     "--language", "c"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    run = Gen(args);
    EXPECT_EQ(run.status, kExitInvalid);
    EXPECT_EQ(run.err, lines("error"));
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(PathExists(other));
    EXPECT_EQ(ReadFileBytes(out_file_), written);
  }
  // The report shows them as errors.
  run = Gen({"--settings", ini, "--language", "c", "--report", "--strict"});
  EXPECT_EQ(run.status, kExitInvalid);
  EXPECT_NE(run.out.find("  error [routine-reentered] "), std::string::npos)
      << run.out;
  // Searches the whole report for the word, so neither a severity nor the text of a message may
  // contain it.
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;

  // The defaults warn that no configuration word is written.
  run = Gen({"--strict", "--language", "c", "--output", other});
  EXPECT_EQ(run.status, kExitInvalid);
  // Reuses the expected warning by cutting off its prefix, so the wording has to be kept in one
  // place only.
  EXPECT_EQ(run.err,
            "brisk-gen: error: " +
                std::string(kWatchdogWarning)
                    .substr(std::string_view("brisk-gen: warning: ").size()));
  EXPECT_FALSE(PathExists(other));
  // Notes are no warnings: with the word written the defaults in C pass
  // --strict, their notes unprinted.
  ProjectSettings word;
  // Writing the configuration word removes the cause of the watchdog warning, the one warning the
  // defaults give in C.
  word.ConfigWord = 1;
  SaveAt(word, ini);
  run = Gen(
      {"--strict", "--settings", ini, "--language", "c", "--output", other});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(PathExists(other));
}

// Both forms of --report count as one option, so using them together is giving it twice. A format
// after a space is recognised and explained instead of being called an unexpected argument, and an
// empty format leaves a gap before the colon in the message. Combining --report with --check is
// refused for that reason, although --output is missing as well.
TEST_F(BriskGen, ReportUsageIsCheckedLikeTheRest) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--report"},
       "--language is missing: give --language c or --language asm"},
      {{"--report", "--language", "c", "--output", "-"},
       "--report writes no file: leave out --output"},
      {{"--report", "json", "--language", "c"},
       "give the report format after =: --report=json"},
      {{"--report=xml", "--language", "c"},
       "unknown report format xml: use --report or --report=json"},
      {{"--report=", "--language", "c"},
       "unknown report format : use --report or --report=json"},
      {{"--report", "--report=json", "--language", "c"},
       "--report is given twice"},
      {{"--report", "--check", "--language", "c"},
       "--report and --check cannot be combined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = Gen(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, "brisk-gen: " + c.err + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(BriskGen, KeepsTheUsersChangesAndTellsConflictsAndRefusals) {
  const std::string settings = work_.File("project.ini");
  ProjectSettings s = Custom();
  s.TimerHandler[1] = "";  // no warning: each report is one line
  s.Tasks[1] = "show";
  SaveAt(s, settings);
  const std::vector<std::string> gen = {"--settings", settings,   "--language",
                                        "c",          "--output", out_file_};
  // The base is a hidden file beside the output that holds the skeletons generated so far. A merge
  // needs it to tell what the user changed from what the settings changed.
  const std::string base = work_.File(".out.c.brisk-base");
  const std::string orig = out_file_ + ".orig";
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = gen;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // The skeletons kept beside the file, newest first.
  auto kept = [&] {
    // A base that cannot be parsed gives an empty list, so the comparison fails with a readable
    // message and the test does not stop here.
    return ParseBaseHistory(ReadFileBytes(base))
        .value_or(std::vector<std::string>{});
  };
  ASSERT_EQ(Gen(gen).status, kExitDone);
  EXPECT_EQ(kept(), std::vector<std::string>{Expected(s, OutputLanguage::kC)});

  // A clean merge: status 0, the user's line and the new task both there.
  const std::string edited = WithLineInRoutine(
      ReadFileBytes(out_file_), "show", "\tPORTA = 3;", OutputLanguage::kC);
  WriteFileBytes(out_file_, edited);
  // An edit alone does not make the file out of date. With unchanged settings a merge would give
  // back the same file, so there is nothing to write.
  EXPECT_EQ(Gen(with({"--check"})).status, kExitDone);
  s.Tasks[2] = "beep";
  SaveAt(s, settings);
  const Outcome check = Gen(with({"--check"}));
  EXPECT_EQ(check.status, kExitDifferent);
  EXPECT_EQ(ReadFileBytes(out_file_), edited);
  Outcome run = Gen(gen);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  std::string now = ReadFileBytes(out_file_);
  // The line was put in without an ending and is searched for with CR LF, the line ending of the
  // generated text, so the merge must keep that as well.
  EXPECT_NE(now.find("\tPORTA = 3;\r\n"), std::string::npos);
  EXPECT_NE(now.find("void beep( void )"), std::string::npos);
  EXPECT_EQ(kept().front(), Expected(s, OutputLanguage::kC));
  EXPECT_EQ(Gen(with({"--check"})).status, kExitDone);

  // The filled routine removed from the settings: status 5, markers, .orig.
  const std::string merged = now;
  // The routine show disappears from the settings while the user's line is inside it. Deleting it
  // would lose that line and keeping it would contradict the settings, so this is a conflict. The
  // task beep merely moves up one place.
  s.Tasks[1] = "beep";
  s.Tasks[2] = "";
  SaveAt(s, settings);
  EXPECT_EQ(Gen(with({"--check"})).status, kExitDifferent);
  run = Gen(gen);
  EXPECT_EQ(run.status, kExitConflicts);
  ExpectOneErrorLine(run);
  EXPECT_NE(run.err.find(orig), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("at line"), std::string::npos) << run.err;
  // The backup holds the file as it was before the conflicting merge, without markers, so the user
  // can go back to it.
  EXPECT_EQ(ReadFileBytes(orig), merged);
  EXPECT_NE(ReadFileBytes(out_file_).find("<<<<<<< your file"),
            std::string::npos);

  // Markers left: status 6, nothing written, the .orig kept.
  const std::string marked = ReadFileBytes(out_file_);
  // The same command again, with the markers still in the file. If it went ahead, the backup would
  // be replaced by the marked file and the last clean copy would be gone, which is why both files
  // are compared.
  run = Gen(gen);
  EXPECT_EQ(run.status, kExitNotMerged);
  ExpectOneErrorLine(run);
  EXPECT_NE(run.err.find("Resolve them first"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(out_file_), marked);
  EXPECT_EQ(ReadFileBytes(orig), merged);
  EXPECT_EQ(Gen(with({"--check"})).status, kExitDifferent);

  // No base: status 6 until --force, which keeps the file as .orig.
  ASSERT_EQ(std::remove(orig.c_str()), 0);
  ASSERT_EQ(std::remove(base.c_str()), 0);
  // Puts back the edited text of the first generation. With its base deleted, the program cannot
  // tell the user's line from generated text that has since changed.
  WriteFileBytes(out_file_, edited);
  run = Gen(gen);
  EXPECT_EQ(run.status, kExitNotMerged);
  ExpectOneErrorLine(run);
  EXPECT_NE(run.err.find("--force"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(out_file_), edited);
  // The refusal must not leave a new base or a backup behind. A base written now would make the
  // next run treat the unmerged file as if it had been generated from it.
  EXPECT_FALSE(PathExists(base));
  EXPECT_FALSE(PathExists(orig));
  run = Gen(with({"--force"}));
  EXPECT_EQ(run.status, kExitDone) << run.err;
  // Forcing replaces and does not merge: the user's line is gone from the file and survives in the
  // backup. The history of skeletons starts again with a single entry.
  EXPECT_EQ(ReadFileBytes(out_file_), Expected(s, OutputLanguage::kC));
  EXPECT_EQ(kept(), std::vector<std::string>{Expected(s, OutputLanguage::kC)});
  EXPECT_EQ(ReadFileBytes(orig), edited);
  EXPECT_EQ(Gen(with({"--check"})).status, kExitDone);

  EXPECT_EQ(Gen(with({"--check", "--force"})).status, kExitUsage);
}

// --diff writes nothing and prints what a write would change; `patch`
// applied to a copy of the file gives exactly what the write then gives
// (with no usable base: what --force gives).
TEST_F(BriskGen, DiffShowsWhatAWriteWouldDoAndPatchGivesIt) {
  const std::string settings = work_.File("project.ini");
  const std::string base = work_.File(".out.c.brisk-base");
  const std::string copy = work_.File("copy.c");
  const std::vector<std::string> gen = {"--settings", settings,   "--language",
                                        "c",          "--output", out_file_};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = gen;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  ProjectSettings start = Custom();
  start.TimerHandler[1] = "";
  start.Tasks[1] = "show";
  const struct {
    const char* what;
    // Makes the file (after a first generation from `start`) and the
    // settings; returns the settings to regenerate with.
    std::function<ProjectSettings(ProjectSettings)> prepare;
    std::vector<std::string> extra;
    int status;
  } cases[] = {
      {"edited, the settings as they were",
       [&](ProjectSettings s) {
         WriteFileBytes(out_file_,
                        WithLineInRoutine(ReadFileBytes(out_file_), "show",
                                          "\tPORTA = 3;", OutputLanguage::kC));
         return s;
       },
       {},
       kExitDone},
      {"edited, then a task added",
       [&](ProjectSettings s) {
         WriteFileBytes(out_file_,
                        WithLineInRoutine(ReadFileBytes(out_file_), "show",
                                          "\tPORTA = 3;", OutputLanguage::kC));
         s.Tasks[2] = "beep";
         return s;
       },
       {},
       kExitDifferent},
      {"a line with NUL bytes, then a task added",
       [&](ProjectSettings s) {
         // The explicit length keeps the text from ending at its first NUL. Counting 15 characters
         // also takes in the NUL that ends the literal, so the line holds two of them. The diff
         // and patch must carry such bytes through unchanged.
         WriteFileBytes(out_file_, WithLineInRoutine(
                                       ReadFileBytes(out_file_), "show",
                                       std::string("\tx = 1; /*\0\x01*/", 15),
                                       OutputLanguage::kC));
         s.Tasks[2] = "beep";
         return s;
       },
       {},
       kExitDifferent},
      {"the filled task removed",
       [&](ProjectSettings s) {
         WriteFileBytes(out_file_,
                        WithLineInRoutine(ReadFileBytes(out_file_), "show",
                                          "\tPORTA = 3;", OutputLanguage::kC));
         s.Tasks[1] = "";
         return s;
       },
       {},
       kExitConflicts},
      {"no base kept",
       [&](ProjectSettings s) {
         WriteFileBytes(out_file_,
                        WithLineInRoutine(ReadFileBytes(out_file_), "show",
                                          "\tPORTA = 3;", OutputLanguage::kC));
         // Without a base a plain write is refused, but --diff still has something to show: the
         // result that --force would give.
         std::remove(base.c_str());
         s.Tasks[2] = "beep";
         return s;
       },
       {},
       kExitNotMerged},
      {"markers left",
       [&](ProjectSettings s) {
         // The markers stand inside a routine as if left from an earlier merge, so the file is
         // refused even though its base is intact.
         WriteFileBytes(out_file_,
                        WithLineInRoutine(
                            ReadFileBytes(out_file_), "show",
                            "<<<<<<< your file\r\n=======\r\n>>>>>>> generated",
                            OutputLanguage::kC));
         return s;
       },
       {},
       kExitNotMerged},
      {"--force",
       [&](ProjectSettings s) {
         // The settings are unchanged, but with --force the write would drop the user's line, so
         // the diff is not empty as it is in the first case.
         WriteFileBytes(out_file_,
                        WithLineInRoutine(ReadFileBytes(out_file_), "show",
                                          "\tPORTA = 3;", OutputLanguage::kC));
         return s;
       },
       {"--force"},
       kExitDifferent},
      {"no file yet",
       [&](ProjectSettings s) {
         std::remove(out_file_.c_str());
         std::remove(base.c_str());
         return s;
       },
       {},
       kExitDifferent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases start from the same point: the starting settings, no leftovers from the case
    // before, and one fresh generation that creates both the file and its base.
    SaveAt(start, settings);
    std::remove(out_file_.c_str());
    std::remove(base.c_str());
    std::remove((out_file_ + ".orig").c_str());
    ASSERT_EQ(Gen(gen).status, kExitDone);
    // The preparation runs first and its result is then saved. It works on a copy of the starting
    // settings, so a task added in one case does not reach the next.
    SaveAt(c.prepare(start), settings);
    const bool exists = PathExists(out_file_);
    const std::string before = exists ? ReadFileBytes(out_file_) : "";
    // The base is compared as well as the output: a run that only shows a diff must not record a
    // new skeleton, or the next merge would start from the wrong text.
    const std::string kept = PathExists(base) ? ReadFileBytes(base) : "";

    const Outcome diff = Gen(with([&] {
      std::vector<std::string> args = c.extra;
      args.push_back("--diff");
      return args;
    }()));

    EXPECT_EQ(diff.status, c.status) << diff.err;
    EXPECT_EQ(PathExists(out_file_), exists);
    if (exists) {
      EXPECT_EQ(ReadFileBytes(out_file_), before);
    }
    EXPECT_EQ(PathExists(base) ? ReadFileBytes(base) : "", kept);
    if (c.status == kExitDone) {
      EXPECT_EQ(diff.out, "");
      continue;
    }
    // A file that does not exist yet is shown as /dev/null on the old side, the usual way for a
    // unified diff to say that the file is created.
    EXPECT_TRUE(diff.out.starts_with(
        (exists ? "--- " + out_file_ : std::string("--- /dev/null")) +
        "\n+++ " + out_file_ + "\n@@ "))
        << diff.out;
    // Applied to a copy of the file, the diff gives what the write gives.
    if (exists) {
      WriteFileBytes(copy, before);
    } else {
      std::remove(copy.c_str());
    }
    WriteFileBytes(work_.File("changes.diff"), diff.out);
    // The file to change is named on the command line, so patch does not take it from the header,
    // which names the real output. A status of 0 means that all of the diff could be applied.
    ASSERT_EQ(std::system(("patch -s '" + copy + "' < '" +
                           work_.File("changes.diff") + "'")
                              .c_str()),
              0)
        << diff.out;
    std::vector<std::string> write = c.extra;
    // For a refused file the diff shows the forced result, so the write needs --force to arrive at
    // the same bytes. A conflicting merge is written without it, markers included, and keeps its
    // own status.
    if (c.status == kExitNotMerged) write.push_back("--force");
    const Outcome written = Gen(with(write));
    EXPECT_EQ(written.status,
              c.status == kExitConflicts ? kExitConflicts : kExitDone)
        << written.err;
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(out_file_));
  }
  EXPECT_EQ(Gen(with({"--diff", "--check"})).status, kExitUsage);
  const Outcome to_standard_output =
      Gen({"--language", "c", "--output", "-", "--diff"});
  EXPECT_EQ(to_standard_output.status, kExitUsage);
  EXPECT_EQ(to_standard_output.err,
            "brisk-gen: --diff compares with a file: give --output FILE, not "
            "-\n");
}

// A merge that puts a generated variable on one of the user's warns, as
// write, --check and --diff alike; --strict refuses it before anything is
// written.
TEST_F(BriskGen, AUserVariableOnAGeneratedAddressIsAWarningStrictRefuses) {
  const std::string settings = work_.File("project.ini");
  const std::string out = work_.File("fw.asm");
  // One second at 1:64: no warning of the checks, only the merge's.
  ProjectSettings s;
  s.TimerHandler[0] = "tick";
  s.TimerPeriod[0] = 10000;
  // Index 5 is 1:64, or 16384 cycles per overflow. One second is then 61 overflows, 0.06 % short,
  // which is close enough to give no timer warning. The configuration word and the saved context
  // rule out the other two.
  s.PS = 5;
  s.ConfigWord = 1;
  s.SaveContext = 1;
  s.UseInterrupt = 0;
  SaveAt(s, settings);
  const std::vector<std::string> gen = {"--settings", settings,   "--language",
                                        "asm",        "--output", out};
  ASSERT_EQ(Gen(gen).status, kExitDone);
  const std::string globals =
      "\t;If necessary insert your global variables declaration here\r\n";
  std::string file = ReadFileBytes(out);
  // Goes in right after the comment line that marks the place for the user's variables, with the
  // same line ending, so the merge sees one added line in a place meant for it.
  file.insert(file.find(globals) + globals.size(),
              "keys\tequ VARSTART+0x01\r\n");
  WriteFileBytes(out, file);
  // Turning the interrupt on makes the new skeleton different from the base, so the next run has
  // to merge. This is where a generated variable meets the user's address.
  s.UseInterrupt = 1;
  s.SaveContext = 1;
  SaveAt(s, settings);
  const std::string warning =
      "The variable keys (VARSTART+0x01) of your file takes the address of "
      "the generated variable tarn_inter_W_save, which the generated code "
      "writes to: move it to VARSTART+0x03, the first free address.\n";
  // All three leave the file untouched, so they can follow one another on the same starting state.
  // The plain write comes after them because it changes the file. The warning depends on the
  // merged text and not on the settings alone, so --strict has to work out the merge before it can
  // refuse.
  for (const char* extra : {"--check", "--diff", "--strict"}) {
    SCOPED_TRACE(extra);
    std::vector<std::string> args = gen;
    args.push_back(extra);
    const Outcome run = Gen(args);
    const bool strict = std::string(extra) == "--strict";
    EXPECT_NE(run.err.find(std::string("brisk-gen: ") +
                           (strict ? "error: " : "warning: ") + warning),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.status, strict ? kExitInvalid : kExitDifferent);
    EXPECT_EQ(ReadFileBytes(out), file);
  }
  const Outcome written = Gen(gen);
  EXPECT_EQ(written.status, kExitDone);
  EXPECT_NE(written.err.find("brisk-gen: warning: " + warning),
            std::string::npos)
      << written.err;
  EXPECT_NE(ReadFileBytes(out).find("tarn_inter_W_save"), std::string::npos);
}

// Links and special files at the base's and the backup's paths are never
// written through; as a base they are not used (status 6), and the next
// write puts a regular file in their place.
TEST_F(BriskGen, LinksAndSpecialFilesBesideTheOutputAreNeverWrittenThrough) {
  const std::string base = work_.File(".out.c.brisk-base");
  const std::string orig = out_file_ + ".orig";
  const std::string victim = work_.File("victim");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {"a symbolic link",
       [&](const std::string& at) {
         ASSERT_EQ(symlink(victim.c_str(), at.c_str()), 0);
       }},
      {"a hard link",
       [&](const std::string& at) {
         ASSERT_EQ(link(victim.c_str(), at.c_str()), 0);
       }},
      {"a FIFO",
       [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a device",
       [](const std::string& at) {
         // Making a device node needs privileges that a test run often lacks. The fallback repeats
         // the FIFO case, so the loop still has something to plant.
         if (mknod(at.c_str(), S_IFBLK | 0600, makedev(7, 200)) != 0) {
           ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);  // not root
         }
       }},
      {"a folder",
       [](const std::string& at) { ASSERT_EQ(mkdir(at.c_str(), 0700), 0); }},
  };
  const std::vector<std::string> gen = {"--language", "c", "--output",
                                        out_file_};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FolderEntries(work_.Path())) {
      const std::string path = work_.File(name);
      // Folders from the previous case go through rmdir, which fails for anything else and leaves
      // it to remove. A link is removed itself, not the file it names.
      if (rmdir(path.c_str()) != 0) std::remove(path.c_str());
    }
    WriteFileBytes(victim, "root's own\n");
    ASSERT_EQ(Gen(gen).status, kExitDone);
    // The added line makes the file differ from the skeleton, so the run needs a base to merge
    // with. An unedited file would be up to date without one, and the planted entry would not
    // matter.
    const std::string edited = ReadFileBytes(out_file_) + "int mine;\r\n";
    WriteFileBytes(out_file_, edited);
    std::remove(base.c_str());
    c.plant(base);
    Outcome run = Gen(gen);
    EXPECT_EQ(run.status, kExitNotMerged) << run.err;
    EXPECT_NE(run.err.find(base), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(out_file_), edited);
    // A conflict's backup: where something stands at NAME.orig, it is
    // passed over.
    c.plant(orig);
    run = Gen({"--language", "c", "--output", out_file_, "--force"});
    EXPECT_EQ(run.status, kExitDone) << run.err;
    EXPECT_NE(run.err.find("kept as " + out_file_ + ".1.orig"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileBytes(out_file_ + ".1.orig"), edited);
    EXPECT_EQ(ReadFileBytes(victim), "root's own\n");
    struct stat st {};
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    // For the hard link the count starts at 3: the file itself, the base and NAME.orig. It falls
    // to 2 only if the base was replaced by a new file and not written in place.
    EXPECT_LE(st.st_nlink, 2u);  // the planted link at NAME.orig stays
    if (std::string(c.what) != "a folder") {
      // lstat looks at the entry itself, so a symbolic link left there would be seen as a link. A
      // link count of 1 likewise shows a new file and not another name for the victim. The folder
      // case is left out of these checks.
      ASSERT_EQ(lstat(base.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1);
      EXPECT_EQ(Gen(gen).status, kExitDone);
    }
  }
}

// Another language is never put over a file: edited or not, status 6 with
// both languages named; --force replaces it and keeps it.
TEST_F(BriskGen, AFileOfTheOtherLanguageIsStatusSixUntilForced) {
  const std::string out = work_.File("fw.asm");
  ASSERT_EQ(Gen({"--language", "asm", "--output", out}).status, kExitDone);
  const std::string generated = ReadFileBytes(out);
  // The unedited round comes first because the second round changes the file. The forced run after
  // the loop therefore meets the edited text, which is what the backup must contain. The name
  // keeps its .asm ending throughout, so the language is recognised from the content.
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unedited");
    if (edited) WriteFileBytes(out, generated + "\tnop ;mine\r\n");
    const std::string before = ReadFileBytes(out);
    const Outcome run = Gen({"--language", "c", "--output", out});
    EXPECT_EQ(run.status, kExitNotMerged);
    EXPECT_NE(run.err.find(out + " was generated as MPASM assembler; this run "
                                 "generates C."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileBytes(out), before);
  }
  const Outcome forced = Gen({"--language", "c", "--output", out, "--force"});
  EXPECT_EQ(forced.status, kExitDone) << forced.err;
  EXPECT_EQ(ReadFileBytes(out),
            Expected(ProjectSettings(), OutputLanguage::kC));
  EXPECT_EQ(ReadFileBytes(out + ".orig"), generated + "\tnop ;mine\r\n");
}

TEST_F(BriskGen, ALongNameIsGeneratedAndMergedAsAnyOther) {
  // ".NAME.brisk-base" would be 12 bytes longer than the name.
  const std::string out = work_.File(std::string(248, 'n') + ".c");
  Outcome run = Gen({"--language", "c", "--output", out});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.err, kWatchdogWarning);
  EXPECT_EQ(ReadFileBytes(out),
            Expected(ProjectSettings(), OutputLanguage::kC));
  run = Gen({"--language", "c", "--output", out});
  EXPECT_EQ(run.status, kExitDone);
  // A write that finds nothing to change says so on standard error, whereas --check gives the same
  // verdict on standard output. It also shows that the base was found again under its other name
  // or was not needed.
  EXPECT_EQ(run.err,
            kWatchdogWarning + ("brisk-gen: " + out) + " is up to date\n");
  EXPECT_EQ(Gen({"--language", "c", "--output", out, "--check"}).status,
            kExitDone);
  // Two entries: the output and one file beside it. A temporary file left by one of the runs would
  // show up here.
  EXPECT_EQ(FolderEntries(work_.Path()).size(), 2u);
}

}  // namespace
}  // namespace brisk
