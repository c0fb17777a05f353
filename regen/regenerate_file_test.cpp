/*
 * Exercises regeneration of an output file on a real temp folder: what survives of the user's
 * edits, what is refused and what is left on disk after a failure. A test usually calls Use for a
 * fresh folder, runs once to create the file and its base, edits the file, changes settings_ and
 * runs again. The base keeps earlier skeletons, so a merge can tell the user's changes from the
 * generator's. Expected skeletons come from Generate on the current settings_, so settings_ must
 * be changed before they are computed. Failures are injected through the FileOps passed to Run, or
 * by killing a forked child.
 */
#include "regen/regenerate_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/path.h"
#include "regen/base_history.h"
#include "testing/failing_file_ops.h"
#include "testing/generation_cases.h"
#include "testing/regeneration_scenario.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using Status = RegenerateFileStatus;

// Two tasks and a timer handler: routines to fill, reorder and remove.
ProjectSettings Start(OutputLanguage language) {
  // Tasks[2] and TimerHandler[1] are not set here, so that cases can add a routine there without
  // displacing one of these.
  ProjectSettings s;
  s.Language = language;
  s.UseTask = 1;
  s.Tasks[0] = "readKeys";
  s.Tasks[1] = "show";
  s.TimerHandler[0] = "secondTick";
  return s;
}

// `text` with `line` (and CR LF) inserted after the line `anchor`; in C one
// line later, after the routine's "{".
std::string InsertAfter(std::string text, const std::string& anchor,
                        const std::string& line, OutputLanguage language) {
  // The newline before and the CR LF after make only a whole line match. A C prototype "void show(
  // void );" is therefore passed over, because its semicolon stands where the CR is expected. An
  // anchor on the very first line would not be found.
  size_t at = text.find("\n" + anchor + "\r\n");
  EXPECT_NE(at, std::string::npos) << anchor;
  if (at == std::string::npos) return text;
  // Skips the newline before the anchor (1), the anchor and its CR LF (2). With "show" found at 10
  // this gives 10 + 1 + 4 + 2 = 17, the first byte of the next line.
  at += 1 + anchor.size() + 2;
  if (language == OutputLanguage::kC) at = text.find('\n', at) + 1;
  text.insert(at, line + "\r\n");
  return text;
}

// Changes the first occurrence only. A missing `from` marks the test as failed but still returns
// the text unchanged, so the caller carries on.
std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The line that opens a routine, without its line end: callers append "\r\n" or "\n" to match the
// file they look at, and InsertAfter adds its own.
std::string Routine(OutputLanguage language, const std::string& name) {
  return language == OutputLanguage::kC ? "void " + name + "( void )" : name;
}

std::string Body(OutputLanguage language, const char* c, const char* asm_) {
  return language == OutputLanguage::kC ? c : asm_;
}

// The members are public because the prepare lambdas in a test reach them through a
// RegenerateFileTest&. Access from a derived test class through a base reference would not compile
// if they were protected.
class RegenerateFileTest : public ::testing::Test {
 public:
  // Generates into `name` in a folder of its own.
  void Use(const ProjectSettings& s, const std::string& name) {
    // A copy: later changes of the settings must go to settings_, since that is what Run and the
    // expected skeletons read.
    settings_ = s;
    // A new number for each call, so cases looped over within one test never meet the base or
    // .orig of the case before.
    folder_ = dir_.File(std::to_string(++folders_));
    // An ASSERT here leaves only Use, not the test that called it; the paths below would then keep
    // their former values.
    ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
    path_ = folder_ + "/" + name;
    // The usual place of the base. It does not hold for an output that is a link or has a very
    // long name; those tests use RegenerationPathsOf instead.
    base_ = folder_ + "/." + name + ".brisk-base";
    orig_ = path_ + ".orig";
    settings_.OutputFile.Assign(path_);
  }

  FileRegeneration Run(RegenerateMode mode = RegenerateMode::kMerge,
                       FileOps& ops = RealFileOps()) {
    return RegenerateFile(settings_, mode, ops);
  }

  // The skeletons kept beside the file, newest first; none when there is
  // no base or it cannot be read as one.
  std::vector<std::string> Kept() const {
    return ParseBaseHistory(ReadFileBytes(base_))
        .value_or(std::vector<std::string>{});
  }
  // Looks through the whole history, not just its front: after a run that stored a new skeleton
  // but failed to write the file, the old one may stand second and is still good to merge from.
  bool Keeps(const std::string& skeleton) const {
    const std::vector<std::string> kept = Kept();
    return std::find(kept.begin(), kept.end(), skeleton) != kept.end();
  }

  TempDir dir_;
  int folders_ = 0;
  ProjectSettings settings_;
  std::string folder_, path_, base_, orig_;
};

// One round trip: generate, apply `edit` to the file, apply `change` to the settings, generate
// again, then judge the outcome by `status` and `expect`.
struct MergeCase {
  const char* what;
  bool asm_only;
  // The user's edit of the generated file.
  std::function<std::string(const std::string&, OutputLanguage)> edit;
  // The change of the settings before the file is generated again.
  std::function<void(ProjectSettings&)> change;
  // Outcome of the last run. kUnresolvedMarkers also alters what the test expects on the way: the
  // check before the change must then report kWouldChange, and the checks on a written file are
  // skipped.
  Status status;
  bool may_conflict;  // instead of `status`, a conflict is as good
  // What the result must hold, given the language; checked on every case.
  std::function<void(const std::string& result, const std::string& edited,
                     OutputLanguage, const std::string& skeleton)>
      expect;
};

// The lambdas capture nothing and each case starts from fresh settings, so the order of the
// entries does not matter and one can be added anywhere.
const MergeCase kMergeCases[] = {
    {"code in a handler body, then a task added", false,
     [](const std::string& f, OutputLanguage l) {
       return InsertAfter(f, Routine(l, "secondTick"),
                          Body(l, "\tled = !led;", "\tcomf PORTB, F"), l);
     },
     [](ProjectSettings& s) { s.Tasks[2] = "beep"; }, Status::kDone, false,
     [](const std::string& r, const std::string&, OutputLanguage l,
        const std::string& sk) {
       // Finding the line is not enough: RoutineOf must still place it in secondTick, or a merge
       // that slid the code into a neighbouring routine would pass.
       EXPECT_TRUE(Holds(r, Body(l, "\tled = !led;", "\tcomf PORTB, F")));
       EXPECT_EQ(
           RoutineOf(r, Body(l, "\tled = !led;", "\tcomf PORTB, F"), l, sk),
           "secondTick");
       EXPECT_TRUE(Holds(r, Routine(l, "beep") + "\r\n"));
     }},
    {"the include line uncommented, then a timer added", true,
     [](const std::string& f, OutputLanguage) {
       return Replaced(f, "\t;include \"p16c84.inc\"",
                       "\tinclude \"p16c84.inc\"");
     },
     [](ProjectSettings& s) { s.TimerHandler[1] = "blink"; }, Status::kDone,
     false,
     [](const std::string& r, const std::string&, OutputLanguage,
        const std::string&) {
       // The line break and tab in front pin the uncommented line. The next check rules out that
       // the commented one came back beside it.
       EXPECT_TRUE(Holds(r, "\r\n\tinclude \"p16c84.inc\"\r\n"));
       EXPECT_FALSE(Holds(r, "\t;include \"p16c84.inc\""));
       EXPECT_TRUE(Holds(r, "\tcall blink\r\n"));
     }},
    {"a routine filled, then removed from the settings", false,
     [](const std::string& f, OutputLanguage l) {
       return InsertAfter(f, Routine(l, "show"),
                          Body(l, "\tPORTA = 3;", "\tmovwf PORTA"), l);
     },
     [](ProjectSettings& s) { s.Tasks[1] = ""; }, Status::kConflicts, false,
     [](const std::string& r, const std::string&, OutputLanguage l,
        const std::string&) {
       // The generator drops the routine while the user has put code in it, so neither side may
       // win silently: the user's line has to be inside a conflict block.
       EXPECT_TRUE(InConflict(r, Body(l, "\tPORTA = 3;", "\tmovwf PORTA")));
       EXPECT_TRUE(Holds(r, "<<<<<<< your file\r\n"));
       EXPECT_TRUE(Holds(r, ">>>>>>> generated\r\n"));
     }},
    {"code in two tasks, then the tasks reordered", false,
     [](const std::string& f, OutputLanguage l) {
       return InsertAfter(
           InsertAfter(f, Routine(l, "readKeys"),
                       Body(l, "\tkeys = PORTB;", "\tmovf PORTB, W"), l),
           Routine(l, "show"), Body(l, "\tPORTA = keys;", "\tmovwf PORTA"), l);
     },
     [](ProjectSettings& s) { std::swap(s.Tasks[0], s.Tasks[1]); },
     Status::kDone, true,
     [](const std::string& r, const std::string&, OutputLanguage l,
        const std::string& sk) {
       // The code expected in each routine after the swap. It must follow the routine's name, not
       // its old position in the file.
       const std::pair<const char*, const char*> bodies[] = {
           {"readKeys",
            l == OutputLanguage::kC ? "\tkeys = PORTB;" : "\tmovf PORTB, W"},
           {"show",
            l == OutputLanguage::kC ? "\tPORTA = keys;" : "\tmovwf PORTA"}};
       for (const auto& [routine, line] : bodies) {
         SCOPED_TRACE(line);
         EXPECT_TRUE(Holds(r, line));
         // A line inside a conflict block belongs to no settled routine yet, so its place is
         // checked only when it was merged cleanly.
         if (!InConflict(r, line)) {
           EXPECT_EQ(RoutineOf(r, line, l, sk), routine);
         }
       }
     }},
    {"a routine of the user's own at the end, then settings changed", false,
     [](const std::string& f, OutputLanguage l) {
       const std::string own =
           l == OutputLanguage::kC
               ? "void mine( void )\r\n{\r\n\tPORTB = 0;\r\n}\r\n"
               : "mine\r\n\tclrf PORTB\r\n\treturn\r\n";
       // In C the routine can simply follow the last line. In assembly it has to go before END,
       // because the assembler ignores what comes after that directive.
       if (l == OutputLanguage::kC) return f + own;
       return Replaced(f, "\tEND\r\n", own + "\tEND\r\n");
     },
     [](ProjectSettings& s) { s.PortB = 0x0F; }, Status::kDone, false,
     [](const std::string& r, const std::string&, OutputLanguage l,
        const std::string&) {
       EXPECT_TRUE(Holds(r, l == OutputLanguage::kC
                                ? "void mine( void )\r\n{\r\n\tPORTB = 0;\r\n"
                                : "mine\r\n\tclrf PORTB\r\n\treturn\r\n"));
       // 0x0F is 15, which both languages print in decimal; finding it proves that the new setting
       // arrived as well as the user's routine surviving.
       EXPECT_TRUE(Holds(
           r, l == OutputLanguage::kC ? "set_tris_b( 15 );" : "movlw D'15'"));
     }},
    {"the whole file converted to LF, then settings changed", false,
     [](const std::string& f, OutputLanguage) { return WithoutCr(f); },
     [](ProjectSettings& s) { s.Tasks[2] = "beep"; }, Status::kDone, false,
     [](const std::string& r, const std::string&, OutputLanguage l,
        const std::string&) {
       // Not one CR may appear, so the lines new in this run must take on the file's LF ends too,
       // not just the lines that were already there.
       EXPECT_FALSE(Holds(r, "\r"));
       EXPECT_TRUE(Holds(r, Routine(l, "beep") + "\n"));
     }},
    {"markers left in the file", false,
     [](const std::string& f, OutputLanguage) {
       // The replacement begins with its own CR LF, so the marker lands at the start of a line, in
       // place of the first blank line.
       return Replaced(f, "\r\n\r\n",
                       "\r\n<<<<<<< your file\r\nx\r\n=======\r\ny\r\n"
                       ">>>>>>> generated\r\n");
     },
     [](ProjectSettings& s) { s.Tasks[2] = "beep"; },
     Status::kUnresolvedMarkers, false,
     [](const std::string& r, const std::string& edited, OutputLanguage,
        const std::string&) { EXPECT_EQ(r, edited); }},
    {"no edit, base present", false,
     [](const std::string& f, OutputLanguage) { return f; },
     [](ProjectSettings& s) { s.Tasks[2] = "beep"; }, Status::kDone, false,
     [](const std::string& r, const std::string&, OutputLanguage l,
        const std::string&) {
       // With nothing of the user's to keep, the merge must equal a plain generation byte for
       // byte.
       ProjectSettings s = Start(l);
       s.Tasks[2] = "beep";
       EXPECT_EQ(r, Generate(s));
     }},
};

// Takes each case through four stages: first generation, a check with unchanged settings, a check
// with changed settings that must write nothing, and the real run. After a clean merge it runs
// once more to see that the result is stable.
TEST_F(RegenerateFileTest, MergeCasesInBothLanguages) {
  for (const OutputLanguage language :
       {OutputLanguage::kC, OutputLanguage::kAsm}) {
    for (const MergeCase& c : kMergeCases) {
      if (c.asm_only && language != OutputLanguage::kAsm) continue;
      const char* name = language == OutputLanguage::kC ? "c" : "asm";
      SCOPED_TRACE(std::string(c.what) + " in " + name);
      Use(Start(language), std::string("main.") + name);
      ASSERT_EQ(Run().result.status, Status::kDone);
      // After the first run the history holds exactly one skeleton, and it is the file as written.
      // The later comparison of the edit with the old front relies on this.
      ASSERT_EQ(Kept(), std::vector<std::string>{ReadFileBytes(path_)});
      const std::string edited = c.edit(ReadFileBytes(path_), language);
      WriteFileBytes(path_, edited);

      // With the settings unchanged the edited file is up to date, except
      // when it holds markers.
      const FileRegeneration same = Run(RegenerateMode::kCheck);
      EXPECT_EQ(same.result.status, c.status == Status::kUnresolvedMarkers
                                        ? Status::kWouldChange
                                        : Status::kDone)
          << same.result.reason;

      c.change(settings_);
      // Taken after the change, so this is the skeleton that the coming run must store, not the
      // one the edit was made on.
      const std::string skeleton = Generate(settings_);
      // Remembered now because a successful run rewrites the base; both the check and a refused
      // run have to leave these bytes alone.
      const std::string old_base = ReadFileBytes(base_);
      const FileRegeneration check = Run(RegenerateMode::kCheck);
      EXPECT_EQ(check.result.status, Status::kWouldChange)
          << check.result.reason;
      EXPECT_EQ(ReadFileBytes(path_), edited);
      EXPECT_EQ(ReadFileBytes(base_), old_base);

      const FileRegeneration r = Run();
      // Where a conflict is as good, only kConflicts is let through besides the listed status; a
      // failed write or a refusal still stops the test.
      if (!c.may_conflict || r.result.status != Status::kConflicts) {
        ASSERT_EQ(r.result.status, c.status) << r.result.reason;
      }
      const std::string result = ReadFileBytes(path_);
      c.expect(result, edited, language, skeleton);
      // A refused run writes nothing, neither backup nor base, so the checks below on a written
      // file do not apply.
      if (c.status == Status::kUnresolvedMarkers) {
        EXPECT_FALSE(PathExists(orig_));
        EXPECT_EQ(ReadFileBytes(base_), old_base);
        EXPECT_TRUE(Holds(r.result.reason, "Resolve them first"));
        continue;
      }
      // Written: the new skeleton is kept, and a second run with the same
      // settings changes nothing.
      EXPECT_EQ(Kept().front(), skeleton);
      // Changes count as kept when the edited bytes differ from the old skeleton at all. The LF
      // conversion therefore gives true although no words changed, and the case without an edit
      // gives false.
      EXPECT_EQ(r.kept_changes, edited != ParseBaseHistory(old_base)->front());
      if (r.result.status == Status::kConflicts) {
        EXPECT_EQ(ReadFileBytes(orig_), edited);
        EXPECT_EQ(r.orig_path, orig_);
        // An ASSERT, since lines[0] is read just below and must exist.
        ASSERT_FALSE(r.lines.empty());
        EXPECT_TRUE(Holds(r.result.reason, orig_));
        EXPECT_TRUE(Holds(r.result.reason, std::to_string(r.lines[0])));
        // Each line named opens a conflict block.
        for (int line : r.lines) {
          size_t at = 0;
          for (int n = 1; n < line; ++n) at = result.find('\n', at) + 1;
          EXPECT_EQ(result.substr(at, 7), "<<<<<<<") << line;
        }
      } else {
        EXPECT_FALSE(PathExists(orig_));
        // Asked only after a clean merge: after a conflict the file still holds markers, and a
        // further run would be refused because of them.
        EXPECT_EQ(Run(RegenerateMode::kCheck).result.status, Status::kDone);
        EXPECT_EQ(Run().result.status, Status::kDone);
        EXPECT_EQ(ReadFileBytes(path_), result);
      }
    }
  }
}

// Each case takes away the means to merge: the base is gone, it is in another language than the
// settings, or it cannot be read as a history. The run must ask for consent and touch nothing, and
// only kReplace may go on.
TEST_F(RegenerateFileTest, WithoutAUsableBaseNothingIsWrittenUnlessReplaced) {
  struct Case {
    const char* what;
    std::function<void(RegenerateFileTest&)> prepare;
  } cases[] = {
      {"no base", [](RegenerateFileTest& t) { std::remove(t.base_.c_str()); }},
      {"the language switched",
       [](RegenerateFileTest& t) {
         t.settings_.Language = OutputLanguage::kAsm;
       }},
      {"a base that is no generated file",
       [](RegenerateFileTest& t) { WriteFileBytes(t.base_, "notes\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(Start(OutputLanguage::kC), "main.c");
    ASSERT_EQ(Run().result.status, Status::kDone);
    const std::string edited =
        InsertAfter(ReadFileBytes(path_), Routine(OutputLanguage::kC, "show"),
                    "\tPORTA = 3;", OutputLanguage::kC);
    WriteFileBytes(path_, edited);
    // Runs after the edit is on disk, so the user's change is at stake in each case.
    c.prepare(*this);
    // The optional tells a missing base from an empty one, so the refused run can be checked both
    // for creating a base and for altering one.
    const std::optional<std::string> base =
        PathExists(base_) ? std::optional(ReadFileBytes(base_)) : std::nullopt;

    EXPECT_EQ(Run(RegenerateMode::kCheck).result.status, Status::kWouldChange);
    const FileRegeneration refused = Run();
    EXPECT_EQ(refused.result.status, Status::kNeedsConsent);
    EXPECT_TRUE(Holds(refused.result.reason, path_)) << refused.result.reason;
    // The refusal already names the place a backup would take, though none is written yet.
    EXPECT_EQ(refused.orig_path, orig_);
    EXPECT_EQ(ReadFileBytes(path_), edited);
    EXPECT_EQ(PathExists(base_), base.has_value());
    if (base) {
      EXPECT_EQ(ReadFileBytes(base_), *base);
    }
    EXPECT_FALSE(PathExists(orig_));

    const FileRegeneration forced = Run(RegenerateMode::kReplace);
    EXPECT_EQ(forced.result.status, Status::kDone) << forced.result.reason;
    // False although the edit still exists: it lives on in the .orig only, not in the new file.
    EXPECT_FALSE(forced.kept_changes);
    EXPECT_EQ(ReadFileBytes(path_), Generate(settings_));
    EXPECT_EQ(Kept().front(), Generate(settings_));
    EXPECT_EQ(ReadFileBytes(orig_), edited);
  }
}

// The file equals its kept skeleton, so replacing it loses nothing and needs no backup. Listing
// the whole folder also catches a leftover under an unexpected name.
TEST_F(RegenerateFileTest, ReplacingKeepsNoOrigForAFileWithoutChanges) {
  Use(Start(OutputLanguage::kAsm), "main.asm");
  ASSERT_EQ(Run().result.status, Status::kDone);
  settings_.Tasks[2] = "beep";
  EXPECT_EQ(Run(RegenerateMode::kReplace).result.status, Status::kDone);
  EXPECT_EQ(ReadFileBytes(path_), Generate(settings_));
  EXPECT_EQ(FolderEntries(folder_),
            (std::vector<std::string>{".main.asm.brisk-base", "main.asm"}));
}

// Two conflicts in a row, then --force: every earlier version of the file
// is still on disk, each backup under the first free name.
TEST_F(RegenerateFileTest, NoBackupIsEverOverwritten) {
  Use(Start(OutputLanguage::kC), "main.c");
  ASSERT_EQ(Run().result.status, Status::kDone);
  const std::string first =
      InsertAfter(ReadFileBytes(path_), Routine(OutputLanguage::kC, "show"),
                  "\tPORTA = 3;", OutputLanguage::kC);
  WriteFileBytes(path_, first);
  // Removes the task that was just filled, which is what provokes the conflict.
  settings_.Tasks[1] = "";
  FileRegeneration r = Run();
  ASSERT_EQ(r.result.status, Status::kConflicts);
  EXPECT_EQ(r.orig_path, orig_);
  EXPECT_TRUE(Holds(r.result.reason, "kept as " + orig_ + "."));
  // The user goes back to the first version, fills another routine, and
  // meets the same conflict again.
  const std::string second =
      InsertAfter(first, Routine(OutputLanguage::kC, "readKeys"),
                  "\tkeys = PORTB;", OutputLanguage::kC);
  WriteFileBytes(path_, second);
  r = Run();
  // A second conflict shows that the older skeleton was used. In a three-way merge from the newest
  // one, which equals what is generated now, the generator's side would have no change to clash
  // with.
  ASSERT_EQ(r.result.status, Status::kConflicts) << r.result.reason;
  EXPECT_EQ(r.orig_path, path_ + ".1.orig");
  // The full stop after the name makes the match exact up to its end.
  EXPECT_TRUE(Holds(r.result.reason, "kept as " + path_ + ".1.orig."));
  // Read before the replacing run, which overwrites it; the copy is compared with the third backup
  // below.
  const std::string marked = ReadFileBytes(path_);
  // Markers left: refused, unless replaced, which keeps the marked file too.
  EXPECT_EQ(Run().result.status, Status::kUnresolvedMarkers);
  r = Run(RegenerateMode::kReplace);
  EXPECT_EQ(r.result.status, Status::kDone) << r.result.reason;
  EXPECT_EQ(r.orig_path, path_ + ".2.orig");
  EXPECT_EQ(ReadFileBytes(path_), Generate(settings_));
  EXPECT_EQ(ReadFileBytes(orig_), first);
  EXPECT_EQ(ReadFileBytes(path_ + ".1.orig"), second);
  EXPECT_EQ(ReadFileBytes(path_ + ".2.orig"), marked);
  // A backup of another program's at a name is passed over as well.
  WriteFileBytes(path_, second);
  WriteFileBytes(path_ + ".3.orig", "patch -b");
  // A dangling link: its target does not exist, yet the name is taken. A test for existence that
  // follows links would call it free. With .3 a file and .4 this link, the next backup is .5.
  ASSERT_EQ(symlink("elsewhere", (path_ + ".4.orig").c_str()), 0);
  r = Run(RegenerateMode::kReplace);
  EXPECT_EQ(r.orig_path, path_ + ".5.orig");
  EXPECT_EQ(ReadFileBytes(path_ + ".3.orig"), "patch -b");
  EXPECT_EQ(ReadFileBytes(path_ + ".5.orig"), second);
}

TEST_F(RegenerateFileTest, TheBaseGoesBesideTheFileALinkPointsTo) {
  Use(Start(OutputLanguage::kC), "link.c");
  const std::string real = folder_ + "/real";
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  // The link is relative, so it resolves from folder_, and real/main.c does not exist until the
  // first run creates it through the link.
  ASSERT_EQ(symlink("real/main.c", path_.c_str()), 0);
  ASSERT_EQ(Run().result.status, Status::kDone);
  EXPECT_EQ(ParseBaseHistory(ReadFileBytes(real + "/.main.c.brisk-base")),
            std::vector<std::string>{Generate(settings_)});
  EXPECT_FALSE(PathExists(base_));
  const RegenerationPaths paths = RegenerationPathsOf(path_);
  EXPECT_EQ(paths.target, real + "/main.c");
  EXPECT_EQ(paths.base, real + "/.main.c.brisk-base");
  EXPECT_EQ(paths.orig, real + "/main.c.orig");
}

TEST_F(RegenerateFileTest, OutputsThatAreNoRegularFileGetNoBaseAndAreNotRead) {
  Use(Start(OutputLanguage::kC), "fifo.c");
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  // Nobody reads the pipe: writing it fails at once instead of waiting, and
  // nothing was read from it (that would block as well).
  const FileRegeneration r = Run();
  EXPECT_EQ(r.result.status, Status::kCannotOpen) << r.result.reason;
  EXPECT_EQ(Run(RegenerateMode::kCheck).result.status, Status::kWouldChange);

  // The pipe alone in the folder: no base, no backup and no temporary file came of the two runs.
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"fifo.c"});
  // A device accepts the output, so the run succeeds, but no base may appear in /dev.
  settings_.OutputFile.Assign("/dev/null");
  EXPECT_EQ(Run().result.status, Status::kDone);
  EXPECT_FALSE(PathExists("/dev/.null.brisk-base"));
}

TEST_F(RegenerateFileTest, AFileTooLargeToBeOursIsNeverMergedOrReplaced) {
  Use(Start(OutputLanguage::kC), "main.c");
  WriteFileBytes(path_, "");
  // Extends the empty file to 1048576 + 1 = 1048577 bytes, one past 1 MiB, without writing that
  // much data. Replacing is refused as well as merging, so no mode can discard such a file.
  ASSERT_EQ(truncate(path_.c_str(), (1 << 20) + 1), 0);
  for (RegenerateMode mode :
       {RegenerateMode::kMerge, RegenerateMode::kReplace}) {
    const FileRegeneration r = Run(mode);
    EXPECT_EQ(r.result.status, Status::kTooLarge);
    EXPECT_TRUE(Holds(r.result.reason, "1048577 bytes")) << r.result.reason;
  }
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, (1 << 20) + 1);
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"main.c"});
}

TEST_F(RegenerateFileTest, ALongNameGetsABaseWithAShortenedName) {
  // ".NAME.brisk-base" is 12 bytes longer than NAME: from 244 bytes on it
  // would not fit, so the base takes the name cut short with a hash.
  for (const size_t length : {size_t{243}, size_t{244}, size_t{255}}) {
    SCOPED_TRACE(length);
    // Two bytes go to ".c", so the name is exactly `length` bytes. At 243 the base name has 243 +
    // 12 = 255 bytes and still fits; at 244 it would have 256.
    const std::string name = std::string(length - 2, 'n') + ".c";
    Use(Start(OutputLanguage::kC), name);
    const RegenerationPaths paths = RegenerationPathsOf(path_);
    const std::string base_name = BaseName(paths.base);
    EXPECT_LE(base_name.size(), 255u);
    if (length <= 243) {
      EXPECT_EQ(base_name, "." + name + ".brisk-base");
    } else {
      EXPECT_TRUE(base_name.ends_with(".brisk-base")) << base_name;
      EXPECT_NE(base_name.find('~'), std::string::npos) << base_name;
    }
    // Kept reads base_, which Use set to the unshortened name, so it has to be pointed at the real
    // one first.
    base_ = paths.base;
    ASSERT_EQ(Run().result.status, Status::kDone);
    EXPECT_EQ(Kept(), std::vector<std::string>{Generate(settings_)});
    // The changes made to it are merged as for any other name.
    WriteFileBytes(path_, InsertAfter(ReadFileBytes(path_),
                                      Routine(OutputLanguage::kC, "show"),
                                      "\tPORTA = 3;", OutputLanguage::kC));
    settings_.Tasks[2] = "beep";
    const FileRegeneration r = Run();
    EXPECT_EQ(r.result.status, Status::kDone) << r.result.reason;
    EXPECT_TRUE(Holds(ReadFileBytes(path_), "\tPORTA = 3;"));
    EXPECT_TRUE(Holds(ReadFileBytes(path_), "void beep( void )"));
    EXPECT_EQ(FolderEntries(folder_),
              (std::vector<std::string>{base_name, name}));
  }
  // Two long names that differ only past the cut get bases of their own.
  const std::string a = std::string(250, 'n') + "a.c";
  const std::string b = std::string(250, 'n') + "b.c";
  EXPECT_NE(RegenerationPathsOf(folder_ + "/" + a).base,
            RegenerationPathsOf(folder_ + "/" + b).base);
}

// Whatever write fails, the file stays as it was and its skeleton stays
// kept; the file is never written when the skeletons could not be.
TEST_F(RegenerateFileTest, AFailingWriteDuringAMergeLeavesTheFileAndItsBase) {
  Use(Start(OutputLanguage::kC), "main.c");
  ASSERT_EQ(Run().result.status, Status::kDone);
  const std::string old_skeleton = Generate(settings_);
  const std::string edited =
      InsertAfter(ReadFileBytes(path_), Routine(OutputLanguage::kC, "show"),
                  "\tPORTA = 3;", OutputLanguage::kC);
  WriteFileBytes(path_, edited);
  settings_.Tasks[2] = "beep";  // a clean merge
  // The history the merge should store, newest first. Its size sets the limit in the second case
  // below: the skeletons get through whole and the failure comes some 50 bytes into the file
  // itself.
  const std::string history =
      SerializeBaseHistory({Generate(settings_), old_skeleton});
  struct Case {
    const char* what;
    std::function<void(FailingFileOps&)> fail;
  } cases[] = {
      {"the disk full in the history",
       [](FailingFileOps& ops) { ops.FailWritesAfter(100, ENOSPC); }},
      {"the disk full in the file",
       [&](FailingFileOps& ops) { ops.FailWritesAfter(history.size() + 50); }},
      {"every rename fails", [](FailingFileOps& ops) { ops.FailRename(EIO); }},
      {"every flush fails", [](FailingFileOps& ops) { ops.FailFsync(EIO); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back for each case, because a run that failed only at the file may already have added
    // the new skeleton.
    WriteFileBytes(base_, SerializeBaseHistory({old_skeleton}));
    FailingFileOps ops;
    c.fail(ops);
    const FileRegeneration r = Run(RegenerateMode::kMerge, ops);
    EXPECT_EQ(r.result.status, Status::kWriteFailed) << r.result.reason;
    EXPECT_TRUE(Holds(r.result.reason, path_)) << r.result.reason;
    EXPECT_EQ(ReadFileBytes(path_), edited);
    EXPECT_TRUE(Keeps(old_skeleton));
    // No temporary file and no half-written copy may be left beside the two.
    EXPECT_EQ(FolderEntries(folder_),
              (std::vector<std::string>{".main.c.brisk-base", "main.c"}));
  }
  // A folder that takes no more bytes at all: nothing of the run is left,
  // and the next run with room merges as if nothing had happened.
  const FileRegeneration r = Run();
  EXPECT_EQ(r.result.status, Status::kDone) << r.result.reason;
  EXPECT_TRUE(Holds(ReadFileBytes(path_), "\tPORTA = 3;"));
  EXPECT_TRUE(Holds(ReadFileBytes(path_), "void beep( void )"));
}

TEST_F(RegenerateFileTest, AFailedOrigLeavesEverythingAsItWas) {
  Use(Start(OutputLanguage::kC), "main.c");
  ASSERT_EQ(Run().result.status, Status::kDone);
  const std::string edited =
      InsertAfter(ReadFileBytes(path_), Routine(OutputLanguage::kC, "show"),
                  "\tPORTA = 3;", OutputLanguage::kC);
  WriteFileBytes(path_, edited);
  const std::string old_base = ReadFileBytes(base_);
  // The limit of 10 bytes below thus falls inside the backup. The error must name that file, and
  // the partial backup must be gone, with file and base not yet touched.
  settings_.Tasks[1] = "";  // a conflict: the .orig is written first
  FailingFileOps ops;
  ops.FailWritesAfter(10);
  const FileRegeneration r = Run(RegenerateMode::kMerge, ops);
  EXPECT_EQ(r.result.status, Status::kWriteFailed);
  EXPECT_TRUE(Holds(r.result.reason, orig_)) << r.result.reason;
  EXPECT_EQ(ReadFileBytes(path_), edited);
  EXPECT_EQ(ReadFileBytes(base_), old_base);
  EXPECT_FALSE(PathExists(orig_));
}

// Kills a child at successive points of its writing and looks at what is on disk. The file must be
// either the edited one or the complete merge, and in both cases the skeleton it was made from
// must be in the base.
TEST_F(RegenerateFileTest, KillsDuringMergedWritesLeaveFileAndBaseWhole) {
  Use(Start(OutputLanguage::kAsm), "main.asm");
  ASSERT_EQ(Run().result.status, Status::kDone);
  const std::string edited =
      InsertAfter(ReadFileBytes(path_), Routine(OutputLanguage::kAsm, "show"),
                  "\tmovwf PORTA", OutputLanguage::kAsm);
  WriteFileBytes(path_, edited);
  const std::string old_base = ReadFileBytes(base_);
  settings_.Tasks[2] = "beep";
  const std::string new_base = Generate(settings_);
  const size_t sizes = edited.size() + new_base.size() + 40;
  // Samples the points 0, 97, 194 and so on instead of each byte, which would need a fork apiece.
  for (size_t limit = 0; limit < sizes; limit += 97) {
    SCOPED_TRACE(limit);
    // Both files are restored, since the child before may have got far enough to replace either.
    WriteFileBytes(path_, edited);
    WriteFileBytes(base_, old_base);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FailingFileOps ops;
      // SIGKILL cannot be caught, so no cleanup runs in the child. Temporary files may stay
      // behind, which is why the folder's contents are not checked here.
      ops.RaiseAfter(limit, SIGKILL);
      Run(RegenerateMode::kMerge, ops);
      // Reached when the limit was not hit. _exit keeps the child from returning into the test
      // runner and from running destructors on the folder the parent still uses.
      _exit(0);
    }
    int status = 0;
    // Waits until the child has ended before reading. Being killed and finishing normally are both
    // fine, so the status is not checked but only shown on failure.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string now = ReadFileBytes(path_);
    if (now == edited) {
      EXPECT_TRUE(Keeps(ParseBaseHistory(old_base)->front()));
    } else {
      // The user's line and the generated call must both be there; a file with just one of them
      // would be neither the old version nor the merge.
      EXPECT_TRUE(Holds(now, "\tmovwf PORTA\r\n") && Holds(now, "\tcall beep"))
          << "status " << status;
      EXPECT_TRUE(Keeps(new_base));
    }
  }
}

}  // namespace
}  // namespace brisk
