/*
 * Checks the merge that carries a user's edits over to a newly generated skeleton, and the
 * refusals given when no such merge can be made. A merge test generates a base from one set of
 * settings, edits that text the way a user would, generates a second skeleton from changed
 * settings and hands the three to Regenerate. Expected bytes are mostly built by making the same
 * edits in the new skeleton, so an edit has to match text that both skeletons hold. Later tests
 * pin the conflict text, the messages, the line ends and the choice among several kept skeletons,
 * and the last two check the banner reader and the wording of line lists.
 */
#include "regen/regenerate.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/expected_lines.h"
#include "codegen/generate_text.h"
#include "testing/generation_cases.h"
#include "testing/regeneration_scenario.h"

namespace brisk {
namespace {

// A small project: the TMR0 handler, one software timer, two tasks.
ProjectSettings Small(OutputLanguage language) {
  // What is not set here stays at its default, and the tests lean on that: the handler tmrHandler
  // comes from the default settings, and PortB is left alone so that a test can change it.
  ProjectSettings s;
  s.Language = language;
  s.TimerHandler[0] = "secondTick";
  s.UseTask = 1;
  // Slots 0 and 1 are taken and slot 2 is left free, which is the one AddTask fills. Tests that
  // remove or swap tasks also count on exactly these two slots.
  s.Tasks[0] = "readKeys";
  s.Tasks[1] = "updateDisplay";
  return s;
}

// The first `from` in the text becomes `to`; an empty `from` appends `to`.
struct Edit {
  // Matched byte for byte against generated text, so it has to carry the CR LF line ends wherever
  // it spans more than one line.
  std::string from;
  std::string to;
};

// Applies the edits in order, each one searching from the start of the text as the earlier edits
// left it. The same list is run over the base to make the user's file and over the new skeleton to
// make the expected result.
std::string Edited(std::string text, const std::vector<Edit>& edits) {
  for (const Edit& edit : edits) {
    if (edit.from.empty()) {
      text += edit.to;
      continue;
    }
    const size_t at = text.find(edit.from);
    if (at == std::string::npos) {
      // An edit that finds nothing fails the test but does not stop it. Without this, a change in
      // the generated text would turn the row into an unedited file, and it could pass while
      // testing nothing.
      ADD_FAILURE() << "the edit does not apply: " << edit.from;
      continue;
    }
    text.replace(at, edit.from.size(), edit.to);
  }
  return text;
}

// Drops each CR, not just those before an LF, so it suits generated text and edits whose CRs all
// belong to line ends. The binary line further down, with a CR in its middle, is therefore not
// passed through it.
std::string WithLf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// What the result of a row is compared with.
enum class Expect {
  kEditedSkeleton,  // the new skeleton with the user's edits made in it
  kSkeleton,        // the new skeleton, byte for byte
  kFile,            // the file as it was
  kConflicts,       // conflict blocks holding the lines of `in_conflict`
  kWithRoutines,    // each line of `stays` in its routine or in a conflict
  kNothing,         // refused: no bytes
};

// One row of the table, run once per language. Rows are filled by position, so a row that gives
// `in_conflict` or `stays` must first spell out the three flags before them.
struct MergeCase {
  const char* what;
  std::vector<Edit> c_edits;    // the user's edits of the C file
  std::vector<Edit> asm_edits;  // the same for the Asm file
  // Turns the settings behind the base into those behind the new skeleton. It runs on a copy, so
  // the base settings stay as they were.
  std::function<void(ProjectSettings&)> change;
  RegenerateStatus status;
  Expect expect;
  // The answer expected from RegeneratingChangesNothing. It stays false for the refused rows too:
  // a refusal does not count as nothing to change.
  bool unchanged = false;  // --check: regenerating changes nothing
  bool no_base = false;    // the file has no base beside it
  bool to_lf = false;      // the user's file was turned to LF line ends
  std::vector<std::string> in_conflict{};  // C lines; Asm lines after '|'
  // Pairs of a line, in the same "C|Asm" form, and the routine it was written in. The line may end
  // up in a conflict block, but not inside a different routine.
  std::vector<std::pair<std::string, std::string>> stays{};
};

// Per language: the part of a "C|Asm" text for the language.
std::string Part(const std::string& both, OutputLanguage language) {
  // Splits at the first bar: "\tkeys = PORTB;|\tmovf PORTB, W" gives "\tkeys = PORTB;" for C and
  // "\tmovf PORTB, W" for Asm. A C line that itself holds a '|' would be cut short, so such lines
  // cannot be used in the table.
  const size_t bar = both.find('|');
  if (bar == std::string::npos) return both;
  return language == OutputLanguage::kC ? both.substr(0, bar)
                                        : both.substr(bar + 1);
}

// Puts code in place of the one empty line in a generated C body. The search text runs on to the
// closing brace, so a prototype, which ends in ';', does not match, and neither does a body
// already filled. The code is given without a final line end because the replacement adds it.
std::vector<Edit> FillC(const std::string& routine, const std::string& code) {
  return {{"void " + routine + "( void )\r\n{\r\n\r\n}",
           "void " + routine + "( void )\r\n{\r\n" + code + "\r\n}"}};
}

// The Asm counterpart of FillC: of the two empty lines between the label and its return, the first
// stays and the second becomes the code. The leading CR LF ties the match to a label at the start
// of a line, so an indented call of the same routine is not taken for it.
std::vector<Edit> FillAsm(const std::string& routine, const std::string& code) {
  return {{"\r\n" + routine + "\r\n\r\n\r\n\treturn",
           "\r\n" + routine + "\r\n\r\n" + code + "\r\n\treturn"}};
}

// Joins two edit lists; those of `b` are applied after those of `a`, on the text `a` has already
// changed.
std::vector<Edit> Both(std::vector<Edit> a, const std::vector<Edit>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void NoChange(ProjectSettings&) {}
// Adds a third task after the two that Small sets. It is the usual way here to make the new
// skeleton differ from the base without touching any routine the user has filled.
void AddTask(ProjectSettings& s) { s.Tasks[2] = "logEvents"; }

// Each row pairs edits with a settings change that either leaves the edited lines alone, which
// must merge cleanly, or removes or renames the code around them, which must give a conflict. The
// other rows cover refusals and the runs where nothing was edited or nothing changed.
const MergeCase kCases[] = {
    {"code in a handler body, then a task added",
     FillC("tmrHandler", "\tticks++;"),
     FillAsm("tmrHandler", "\tincf ticks, F"), AddTask,
     RegenerateStatus::kClean, Expect::kEditedSkeleton},
    {"the include line uncommented, then a timer added",
     {{"1.1\r\n", "1.1\r\n#include <pic16c84.h>\r\n"}},
     {{"\t;include \"p16c84.inc\"", "\tinclude \"p16c84.inc\""}},
     [](ProjectSettings& s) {
       // Fills the second timer slot, so new lines are generated while the include line edited by
       // the user stays outside the change.
       s.TimerHandler[1] = "everyFiveSeconds";
       s.TimerPeriod[1] = 50000;
     },
     RegenerateStatus::kClean,
     Expect::kEditedSkeleton},
    {"a routine filled, then that routine removed from the settings",
     FillC("updateDisplay", "\tshowDigits();"),
     FillAsm("updateDisplay", "\tcall showDigits"),
     [](ProjectSettings& s) { s.Tasks[1] = ""; },
     RegenerateStatus::kConflicts,
     Expect::kConflicts,
     false,
     false,
     false,
     {"\tshowDigits();|\tcall showDigits"}},
    {"code in two tasks, then the tasks reordered",
     Both(FillC("readKeys", "\tkeys = PORTB;"),
          FillC("updateDisplay", "\tPORTA = digit;")),
     Both(FillAsm("readKeys", "\tmovf PORTB, W"),
          FillAsm("updateDisplay", "\tmovwf PORTA")),
     [](ProjectSettings& s) { std::swap(s.Tasks[0], s.Tasks[1]); },
     RegenerateStatus::kClean,
     Expect::kWithRoutines,
     false,
     false,
     false,
     {},
     {{"\tkeys = PORTB;|\tmovf PORTB, W", "readKeys"},
      {"\tPORTA = digit;|\tmovwf PORTA", "updateDisplay"}}},
    {"code in a task, then the task renamed",
     FillC("readKeys", "\tkeys = PORTB;"),
     FillAsm("readKeys", "\tmovf PORTB, W"),
     [](ProjectSettings& s) { s.Tasks[0] = "scanKeys"; },
     RegenerateStatus::kConflicts,
     Expect::kConflicts,
     false,
     false,
     false,
     {"\tkeys = PORTB;|\tmovf PORTB, W"}},
    {"a routine of the user's own added at the end, then settings changed",
     {{"", "void blinkLed( void )\r\n{\r\n\tPORTB ^= 1;\r\n}\r\n"}},
     {{"\tEND",
       "blinkLed\r\n\tmovlw 1\r\n\txorwf PORTB, F\r\n\treturn\r\n"
       "\r\n\tEND"}},
     [](ProjectSettings& s) {
       // Changes values inside lines that are already generated, rather than adding a routine. The
       // user's own routine matches no generated lines, so it must come through whole.
       s.PortB = 0x0F;
       s.TimerPeriod[0] = 5000;
     },
     RegenerateStatus::kClean,
     Expect::kEditedSkeleton},
    {"a prototype declared at the top, then a source enabled",
     {{"declaration here\r\n",
       "declaration here\r\nvoid readKeys( void );\r\n"
       "char keys;\r\n"}},
     {{"declaration here\r\n", "declaration here\r\nkeys\tequ 0x20\r\n"}},
     [](ProjectSettings& s) { s.EEIE = 1; },
     RegenerateStatus::kClean,
     Expect::kEditedSkeleton},
    {"the whole file turned to LF, then settings changed",
     FillC("secondTick", "\tseconds++;"),
     FillAsm("secondTick", "\tincf seconds, F"), AddTask,
     RegenerateStatus::kClean, Expect::kEditedSkeleton, false, false, true},
    {"an edited file without a base", FillC("tmrHandler", "\tticks++;"),
     FillAsm("tmrHandler", "\tincf ticks, F"), AddTask,
     RegenerateStatus::kNoBase, Expect::kNothing, false, true},
    {"an edited file, then the language switched",
     FillC("tmrHandler", "\tticks++;"),
     FillAsm("tmrHandler", "\tincf ticks, F"),
     [](ProjectSettings& s) {
       // Flips the language instead of setting a fixed one, because the row runs for both: the C
       // pass asks for an Asm skeleton and the Asm pass for a C one.
       s.Language = s.Language == OutputLanguage::kC ? OutputLanguage::kAsm
                                                     : OutputLanguage::kC;
     },
     RegenerateStatus::kOtherLanguage, Expect::kNothing},
    {"no edit, then the language switched",
     {},
     {},
     [](ProjectSettings& s) {
       // The same flip with no edit at all: even a file identical to its base is refused when the
       // new skeleton is in the other language, and no bytes are returned.
       s.Language = s.Language == OutputLanguage::kC ? OutputLanguage::kAsm
                                                     : OutputLanguage::kC;
     },
     RegenerateStatus::kOtherLanguage,
     Expect::kNothing},
    {"conflict markers left in the file",
     FillC("tmrHandler",
           "<<<<<<< your file\r\n\tticks++;\r\n=======\r\n>>>>>>> generated"),
     FillAsm("tmrHandler",
             "<<<<<<< your file\r\n\tincf ticks, F\r\n=======\r\n"
             ">>>>>>> generated"),
     NoChange, RegenerateStatus::kUnresolvedMarkers, Expect::kNothing},
    {"no edit, then a task added",
     {},
     {},
     AddTask,
     RegenerateStatus::kClean,
     Expect::kSkeleton},
    {"no edit and no change",
     {},
     {},
     NoChange,
     RegenerateStatus::kClean,
     Expect::kSkeleton,
     true},
    {"code in a handler body and no change", FillC("tmrHandler", "\tticks++;"),
     FillAsm("tmrHandler", "\tincf ticks, F"), NoChange,
     RegenerateStatus::kClean, Expect::kFile, true},
    {"no base, and the file is the new skeleton",
     {},
     {},
     NoChange,
     RegenerateStatus::kClean,
     Expect::kSkeleton,
     true,
     true},
};

// Runs each row in C and in Asm, checks status and bytes, then checks what the next run would make
// of the result. That second part matters because the written file becomes the input of the
// following regeneration.
TEST(Regenerate, MergeCases) {
  for (const MergeCase& row : kCases) {
    for (const OutputLanguage language :
         {OutputLanguage::kC, OutputLanguage::kAsm}) {
      SCOPED_TRACE(std::string(row.what) +
                   (language == OutputLanguage::kC ? " (C)" : " (Asm)"));
      const ProjectSettings before = Small(language);
      ProjectSettings after = before;
      row.change(after);
      const std::vector<Edit>& edits =
          language == OutputLanguage::kC ? row.c_edits : row.asm_edits;
      const std::string base = Generate(before);
      std::string file = Edited(base, edits);
      // Only the file loses its CRs; the base and the new skeleton keep CR LF. The merge must
      // therefore not see a difference in line ends as an edit of every line.
      if (row.to_lf) file = WithLf(file);
      const std::string skeleton = Generate(after);
      // The optional holds a view into `base`, not a copy, so `base` has to outlive both calls
      // below. An empty optional stands for a file with no base beside it, which is not the same
      // as a base with no text.
      const std::optional<std::string_view> kept =
          row.no_base ? std::nullopt : std::optional<std::string_view>(base);

      const Regeneration r = Regenerate(kept, file, skeleton);
      EXPECT_EQ(r.result.status, row.status) << r.result.reason;
      // Asked with the same three texts as the merge, so that the answer of --check and the real
      // run cannot drift apart.
      EXPECT_EQ(RegeneratingChangesNothing(kept, file, skeleton),
                row.unchanged);
      switch (row.expect) {
        case Expect::kEditedSkeleton: {
          // A clean merge must equal the user making the same edits by hand in the new skeleton.
          // If an edit no longer applies there, Edited reports it, which shows that the row should
          // expect something else.
          std::string expected = Edited(skeleton, edits);
          if (row.to_lf) expected = WithLf(expected);
          EXPECT_EQ(r.bytes, expected) << Shown(r.bytes);
          EXPECT_TRUE(r.kept_changes);
          break;
        }
        case Expect::kSkeleton:
          EXPECT_EQ(r.bytes, skeleton);
          // The user changed nothing, so no kept changes may be reported, although the bytes can
          // differ from the old file when the settings changed.
          EXPECT_FALSE(r.kept_changes);
          break;
        case Expect::kFile:
          // With the same settings the new skeleton equals the base, so all the differences are
          // the user's and the file must come back untouched.
          EXPECT_EQ(r.bytes, file);
          EXPECT_TRUE(r.kept_changes);
          break;
        case Expect::kConflicts:
          for (const std::string& line : row.in_conflict) {
            EXPECT_TRUE(InConflict(r.bytes, Part(line, language)))
                << Part(line, language) << "\n"
                << Shown(r.bytes);
          }
          break;
        case Expect::kWithRoutines:
          for (const auto& [line, routine] : row.stays) {
            const std::string text = Part(line, language);
            // Either outcome is accepted, since swapped tasks may merge or clash depending on how
            // the lines are matched up. What must not happen is that code written for readKeys
            // lands silently in updateDisplay.
            EXPECT_TRUE(InConflict(r.bytes, text) ||
                        RoutineOf(r.bytes, text, language, skeleton) == routine)
                << text << " left " << routine << "\n"
                << Shown(r.bytes);
          }
          break;
        case Expect::kNothing:
          EXPECT_EQ(r.bytes, "");
          EXPECT_FALSE(r.kept_changes);
          break;
      }
      // Each conflict block is reported at its first line, and the file that
      // holds them is refused until they are resolved.
      if (r.result.status == RegenerateStatus::kConflicts) {
        // Stops here when no line is reported; otherwise the loop below would check nothing and
        // pass.
        ASSERT_FALSE(r.lines.empty());
        // Cuts the result at each LF and leaves the CR on the line, which is why the marker below
        // is compared with its "\r". This holds because no row that expects conflicts turns the
        // file to LF.
        const std::vector<std::string> lines = [&] {
          std::vector<std::string> all;
          size_t start = 0;
          for (size_t lf; (lf = r.bytes.find('\n', start)) != std::string::npos;
               start = lf + 1) {
            all.push_back(r.bytes.substr(start, lf - start));
          }
          return all;
        }();
        for (int line : r.lines) {
          // Reported lines count from 1, so the last allowed number equals the number of lines and
          // the index is one less. The assertion comes first to keep that index inside the vector.
          ASSERT_LE(line, static_cast<int>(lines.size()));
          EXPECT_EQ(lines[line - 1], "<<<<<<< your file\r");
        }
        EXPECT_EQ(Regenerate(skeleton, r.bytes, skeleton).result.status,
                  RegenerateStatus::kUnresolvedMarkers);
      }
      // Once written, with the new skeleton as its base, the file is what
      // regenerating with the same settings gives again.
      if (r.result.status == RegenerateStatus::kClean) {
        // The new skeleton takes the place of the base here, as it does after a real write. A
        // clean result that failed this would be changed again on each run with unchanged
        // settings.
        EXPECT_TRUE(RegeneratingChangesNothing(skeleton, r.bytes, skeleton));
      }
    }
  }
}

TEST(Regenerate, ConflictBlockHoldsTheRemovedRoutineBesideTheGeneratedLines) {
  const ProjectSettings before = Small(OutputLanguage::kC);
  ProjectSettings after = before;
  // Removes the task whose body the user filled: the user changed those lines and the generator
  // deleted them, so neither side can win without losing something.
  after.Tasks[1] = "";
  const std::string file =
      Edited(Generate(before), FillC("updateDisplay", "\tPORTA = digit;"));
  const std::string skeleton = Generate(after);

  const Regeneration r = Regenerate(Generate(before), file, skeleton);

  ASSERT_EQ(r.result.status, RegenerateStatus::kConflicts);
  // The expected text is the new skeleton with the block set in just before the interrupt
  // handler's comment, where the removed task stood; that comment is the last line of the
  // replacement because the search consumed it. Nothing stands between "=======" and ">>>>>>>
  // generated", as the new skeleton has no lines for that task.
  EXPECT_EQ(r.bytes, Edited(skeleton, {{"//This is the interrupt handler\r\n",
                                        Crlf({
                                            "<<<<<<< your file",
                                            "//This is the task number 01",
                                            "void updateDisplay( void )",
                                            "{",
                                            "\tPORTA = digit;",
                                            "}",
                                            "",
                                            "",
                                            "||||||| generated before",
                                            "//This is the task number 01",
                                            "void updateDisplay( void )",
                                            "{",
                                            "",
                                            "}",
                                            "",
                                            "",
                                            "=======",
                                            ">>>>>>> generated",
                                            "//This is the interrupt handler",
                                        })}}))
      << Shown(r.bytes);
  // The number is that of the opening marker, counted in the merged result and not in the user's
  // file. The message below must name the same line.
  EXPECT_EQ(r.lines, std::vector<int>{32});
  EXPECT_EQ(r.result.reason,
            "Your changes and the new skeleton overlap in 1 place, at line 32. "
            "Each place is marked with \"<<<<<<< your file\" before your "
            "lines, \"||||||| generated before\" before what was generated "
            "last time, \"=======\" before the new skeleton's lines and "
            "\">>>>>>> generated\" after them: keep what belongs there and "
            "remove the four marker lines.");
  EXPECT_TRUE(r.kept_changes);
}

TEST(Regenerate, CountsEachConflictAndSaysWhere) {
  const ProjectSettings before = Small(OutputLanguage::kAsm);
  ProjectSettings after = before;
  // Two separate clashes: the filled timer handler gets another name, and the filled second task
  // disappears. They lie apart in the file, so they must be counted as two blocks and not joined
  // into one.
  after.T0IE_Handler = "timerTick";
  after.Tasks[1] = "";
  const std::string file =
      Edited(Generate(before), Both(FillAsm("tmrHandler", "\tincf ticks, F"),
                                    FillAsm("updateDisplay", "\tmovwf PORTA")));

  const Regeneration r = Regenerate(Generate(before), file, Generate(after));

  ASSERT_EQ(r.result.status, RegenerateStatus::kConflicts);
  ASSERT_EQ(r.lines.size(), 2u) << Shown(r.bytes);
  // The lines are reported from the top of the file down, and the message lists them in that
  // order, with "places" and "lines" in the plural unlike the single conflict above.
  EXPECT_LT(r.lines[0], r.lines[1]);
  EXPECT_NE(r.result.reason.find("overlap in 2 places, at lines " +
                                 std::to_string(r.lines[0]) + " and " +
                                 std::to_string(r.lines[1]) + "."),
            std::string::npos)
      << r.result.reason;
  EXPECT_TRUE(InConflict(r.bytes, "\tincf ticks, F"));
  EXPECT_TRUE(InConflict(r.bytes, "\tmovwf PORTA"));
}

// Pins the full wording of each refusal along with its status, since the message is what tells the
// user how to go on. In each case the result must hold no bytes, so that nothing can be written
// over the user's file.
TEST(Regenerate, RefusalsSayWhyAndWhatToDo) {
  const ProjectSettings c = Small(OutputLanguage::kC);
  const std::string skeleton = Generate(c);
  const std::string file = Edited(skeleton, FillC("tmrHandler", "\tticks++;"));
  const std::string asm_base = Generate(Small(OutputLanguage::kAsm));
  const std::string marked =
      Edited(skeleton, FillC("tmrHandler",
                             "<<<<<<< your file\r\n\tticks++;\r\n"
                             "=======\r\n>>>>>>> generated"));
  const struct {
    std::optional<std::string> base;
    std::string file;
    RegenerateStatus status;
    std::vector<int> lines;
    const char* reason;
  } cases[] = {
      {std::nullopt,
       file,
       RegenerateStatus::kNoBase,
       {},
       "The file holds changes that were not generated, and no base of the "
       "last generation was kept beside it to merge them with."},
      {asm_base,
       file,
       RegenerateStatus::kBaseOtherLanguage,
       {},
       "The file holds changes that were not generated, and the base of the "
       "last generation is in Asm while the file is now generated in C, so "
       "they cannot be merged."},
      {"hello\r\n",
       file,
       RegenerateStatus::kBaseNotGenerated,
       {},
       "The file holds changes that were not generated, and the base kept "
       "beside it is not a file this program generated, so they cannot be "
       "merged."},
      {skeleton,
       marked,
       RegenerateStatus::kUnresolvedMarkers,
       {14, 16, 17},
       "The file still holds conflict markers from an earlier merge, at lines "
       "14, 16 and 17. Resolve them first: keep what belongs in each place, "
       "remove the marker lines, then generate again."},
      // Markers make even a file without a base wait for the user.
      {std::nullopt,
       marked,
       RegenerateStatus::kUnresolvedMarkers,
       {14, 16, 17},
       "The file still holds conflict markers from an earlier merge, at lines "
       "14, 16 and 17. Resolve them first: keep what belongs in each place, "
       "remove the marker lines, then generate again."},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.reason);
    const Regeneration r = Regenerate(row.base, row.file, skeleton);
    EXPECT_EQ(r.result.status, row.status);
    EXPECT_EQ(r.result.reason, row.reason);
    EXPECT_EQ(r.lines, row.lines);
    EXPECT_EQ(r.bytes, "");
    // Leftover markers are the one refusal here that is not about the base: a different base would
    // not help, while the other three come from a base that is absent, in the other language or
    // not generated.
    EXPECT_EQ(NoUsableBase(row.status),
              row.status != RegenerateStatus::kUnresolvedMarkers);
    EXPECT_FALSE(RegeneratingChangesNothing(row.base, row.file, skeleton));
  }
}

// Checks that line ends are carried over line by line. The expected texts start from the edited
// new skeleton and then get the same byte changes as the file, so a single added or lost CR shows
// up.
TEST(Regenerate, KeepsTheLineEndsOfTheUsersFile) {
  const ProjectSettings before = Small(OutputLanguage::kC);
  ProjectSettings after = before;
  AddTask(after);
  const std::string base = Generate(before);
  const std::string skeleton = Generate(after);
  const std::vector<Edit> edit = FillC("tmrHandler", "\tticks++;");
  const std::string crlf = Edited(base, edit);
  const std::string lf = WithLf(crlf);
  // One line of an otherwise CR LF file saved by an editor with a bare LF,
  // and an LF file with one CR LF line: each keeps its own line end, and
  // the new lines take the end of most lines.
  std::string mixed = crlf;
  // "\tticks++;" is 9 characters long, so offset 9 is the CR; erasing that one byte leaves a bare
  // LF on this line alone.
  mixed.erase(mixed.find("\tticks++;\r\n") + 9, 1);
  std::string mostly_lf = lf;
  // In the LF text offset 9 is the LF itself, so inserting before it makes this the one line that
  // ends in CR LF.
  mostly_lf.insert(mostly_lf.find("\tticks++;\n") + 9, "\r");
  std::string mostly_lf_expected = WithLf(Edited(skeleton, edit));
  mostly_lf_expected.insert(mostly_lf_expected.find("\tticks++;\n") + 9, "\r");
  // The length is given because the text holds a NUL, at which a plain literal would be cut off
  // after 10 of its 16 bytes. The CR near the end is followed by another byte and not by the LF,
  // so it is content and not part of a line end.
  const std::string bytes("\tdb 0x00 ;\0\x1e\xff\r\x7f\n", 16);
  std::string binary = crlf;
  // Inserted before the edited line and ending in its own LF, so it forms a line of its own and
  // the line after it keeps its CR LF.
  binary.insert(binary.find("\tticks++;\r\n"), bytes);
  std::string binary_expected = Edited(skeleton, edit);
  binary_expected.insert(binary_expected.find("\tticks++;\r\n"), bytes);
  std::string mixed_expected = Edited(skeleton, edit);
  mixed_expected.erase(mixed_expected.find("\tticks++;\r\n") + 9, 1);
  std::string lf_unended = lf;
  // An LF line end is one byte, so removing the last character takes away the whole end of the
  // last line. The merge must not add one back.
  lf_unended.pop_back();
  std::string expected_unended = WithLf(Edited(skeleton, edit));
  expected_unended.pop_back();

  const struct {
    const char* what;
    std::string base;
    std::string file;
    std::string expected;
  } cases[] = {
      {"CR LF", base, crlf, Edited(skeleton, edit)},
      {"LF", base, lf, WithLf(Edited(skeleton, edit))},
      {"CR LF with one bare LF", base, mixed, mixed_expected},
      // A line of bytes that are no text, with a bare LF: nothing is added
      // inside it.
      {"CR LF with a binary line", base, binary, binary_expected},
      {"LF with one CR LF", base, mostly_lf, mostly_lf_expected},
      {"LF without an end on the last line", base, lf_unended,
       expected_unended},
      // A base that git turned to LF when it was committed.
      {"LF base, CR LF file", WithLf(base), crlf, Edited(skeleton, edit)},
  };
  // The new skeleton is the same CR LF text in each row; the line ends of the result must follow
  // the file, even where the base has different ones.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const Regeneration r = Regenerate(row.base, row.file, skeleton);
    EXPECT_EQ(r.result.status, RegenerateStatus::kClean) << r.result.reason;
    EXPECT_EQ(r.bytes, row.expected) << Shown(r.bytes);
  }
}

// Only what git writes stops a merge: a rule of '=' in a comment is the
// user's, not a leftover marker.
TEST(Regenerate, MarkerLikeLinesThatAreNoLeftoversDoNotStopTheMerge) {
  ProjectSettings c = Small(OutputLanguage::kC);
  const struct {
    const char* what;
    ProjectSettings before;
    std::vector<Edit> edit;
  } cases[] = {
      {"a rule in a comment", c,
       FillC("tmrHandler", "\t/*\r\n=======\r\n\tcounts ticks\r\n\t*/")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    ProjectSettings after = row.before;
    AddTask(after);
    const std::string base = Generate(row.before);

    const Regeneration r =
        Regenerate(base, Edited(base, row.edit), Generate(after));

    EXPECT_EQ(r.result.status, RegenerateStatus::kClean) << r.result.reason;
    EXPECT_EQ(r.bytes, Edited(Generate(after), row.edit));
  }
}

// libgit2 takes a text with a NUL for binary and gives a conflict without a
// byte, which would replace the user's file with nothing.
TEST(Regenerate, MergesAFileThatHoldsANul) {
  const ProjectSettings before = Small(OutputLanguage::kC);
  ProjectSettings after = before;
  AddTask(after);
  const std::vector<Edit> edit =
      FillC("tmrHandler", std::string("\tticks++; /*\0\x1e*/", 16));
  const std::string base = Generate(before);

  const Regeneration r = Regenerate(base, Edited(base, edit), Generate(after));

  EXPECT_EQ(r.result.status, RegenerateStatus::kClean) << r.result.reason;
  EXPECT_EQ(r.bytes, Edited(Generate(after), edit));
}

// Builds the set of kept skeletons, newest first: index 0 is the one generated last. The
// `ancestor` of a result is an index into this order, so the order of the arguments matters in the
// tests below.
KeptBases Keeping(std::vector<std::string> skeletons) {
  KeptBases kept;
  kept.kind = KeptBases::Kind::kKept;
  kept.skeletons = std::move(skeletons);
  return kept;
}

// The port line of the file edited by hand stands as near to a skeleton
// with port B at 3 as to one with 0; merged from the first it conflicts
// with the new 0, from the second it keeps the hand's 7 cleanly.
TEST(Regenerate, TwoKeptSkeletonsAsNearThatMergeDifferentlyLeaveNoBase) {
  for (const OutputLanguage l : {OutputLanguage::kC, OutputLanguage::kAsm}) {
    SCOPED_TRACE(l == OutputLanguage::kC ? "C" : "Asm");
    ProjectSettings three = Small(l);
    three.PortB = 3;
    const ProjectSettings zero = Small(l);
    ProjectSettings after = zero;
    AddTask(after);
    // The text must pick out one line in each language. The Asm form takes in the comment after
    // the number, so that another line with the same number is not edited by mistake.
    const std::string port_line = l == OutputLanguage::kC
                                      ? "set_tris_b( 3 )"
                                      : "D'3' ;Configure the Port B";
    const std::string hand = l == OutputLanguage::kC
                                 ? "set_tris_b( 7 )"
                                 : "D'7' ;Configure the Port B";
    // Starts from the skeleton with 3 and puts 7 in its place. The file then differs from either
    // kept skeleton in that one line, which is what makes them equally near.
    std::string file = Generate(three);
    const size_t at = file.find(port_line);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, port_line.size(), hand);

    const Regeneration r = Regenerate(
        Keeping({Generate(three), Generate(zero)}), file, Generate(after));
    EXPECT_EQ(r.result.status, RegenerateStatus::kNoCertainBase);
    EXPECT_EQ(r.result.reason,
              "The file holds changes that were not generated, and it cannot "
              "be told which of the skeletons kept beside it the file comes "
              "from: it stands as near to the skeleton generated last as to "
              "the one generated 1 time before it, and merging from each "
              "would give a different file.");
    EXPECT_TRUE(NoUsableBase(r.result.status));
    EXPECT_EQ(r.bytes, "");
    // Kept alone, either one is merged from.
    EXPECT_EQ(Regenerate(Keeping({Generate(three)}), file, Generate(after))
                  .result.status,
              RegenerateStatus::kConflicts);
    EXPECT_EQ(Regenerate(Keeping({Generate(zero)}), file, Generate(after))
                  .result.status,
              RegenerateStatus::kClean);
  }
}

// The file restored from an earlier state is merged from the skeleton it
// came from, however many were written since.
TEST(Regenerate, AFileIsMergedFromTheKeptSkeletonItCameFrom) {
  const ProjectSettings first = Small(OutputLanguage::kC);
  ProjectSettings second = first;
  // Two changes at once, a renamed task and another port value, set the later skeletons clearly
  // apart from the first, so the nearest one is not in doubt.
  second.Tasks[1] = "beep";
  second.PortB = 3;
  ProjectSettings third = second;
  third.Tasks[2] = "logEvents";
  const std::string file =
      Edited(Generate(first), FillC("updateDisplay", "\tshowDigits();"));
  const KeptBases kept =
      Keeping({Generate(third), Generate(second), Generate(first)});
  const Regeneration r = Regenerate(kept, file, Generate(third));
  // Index 2 is the oldest of the three. The choice goes by likeness to the file and not by age, or
  // index 0 would be taken.
  EXPECT_EQ(r.ancestor, std::optional<size_t>(2));
  EXPECT_EQ(r.result.status, RegenerateStatus::kConflicts);
  EXPECT_TRUE(InConflict(r.bytes, "\tshowDigits();"));
  // Choosing among several must give exactly what a merge from the right one alone gives; the
  // other kept skeletons must not affect the bytes.
  EXPECT_EQ(r.bytes, Regenerate(Generate(first), file, Generate(third)).bytes);
  // Merged from the newest instead, the old routine and port would stay.
  EXPECT_EQ(Regenerate(Generate(third), file, Generate(third)).result.status,
            RegenerateStatus::kClean);
}

// Tasks swapped and merged cleanly: the next run knows the file comes from
// the skeleton with the new order, not from the one before it, though both
// hold the same lines but for which task is which.
TEST(Regenerate, AfterTasksSwappedTheNextRunMergesFromTheNewOrder) {
  for (const OutputLanguage l : {OutputLanguage::kC, OutputLanguage::kAsm}) {
    SCOPED_TRACE(l == OutputLanguage::kC ? "C" : "Asm");
    const ProjectSettings first = Small(l);
    ProjectSettings swapped = first;
    std::swap(swapped.Tasks[0], swapped.Tasks[1]);
    const std::vector<Edit> code =
        l == OutputLanguage::kC
            ? Both(FillC("readKeys", "\tkeys = PORTB;"),
                   FillC("updateDisplay", "\tPORTA = digit;"))
            : Both(FillAsm("readKeys", "\tmovf PORTB, W"),
                   FillAsm("updateDisplay", "\tmovwf PORTA"));
    const std::string file = Edited(Generate(first), code);
    const Regeneration merged =
        Regenerate(Generate(first), file, Generate(swapped));
    // The merged bytes serve as the user's file in the next run. With conflict markers in them
    // that run would be refused before it chose an ancestor.
    ASSERT_EQ(merged.result.status, RegenerateStatus::kClean);
    // The task now first, and filled, taken out: a conflict, and the other
    // task becomes task 00. Merged from the skeleton before the swap, that
    // task would seem renumbered by the user and keep "01".
    ProjectSettings later = swapped;
    // After the swap the order is updateDisplay, readKeys. Copying slot 1 to slot 0 and clearing
    // slot 1 leaves readKeys as the single task, now number 00.
    later.Tasks[0] = later.Tasks[1];
    later.Tasks[1] = "";
    const Regeneration next =
        Regenerate(Keeping({Generate(swapped), Generate(first)}), merged.bytes,
                   Generate(later));
    EXPECT_EQ(next.result.status, RegenerateStatus::kConflicts)
        << next.result.reason;
    EXPECT_EQ(next.ancestor, std::optional<size_t>(0));
    EXPECT_EQ(
        next.bytes,
        Regenerate(Generate(swapped), merged.bytes, Generate(later)).bytes);
    // Holds the numbered comment and the routine's first line together, so the test fails if
    // readKeys is kept but still stands under the number 01.
    const std::string role = l == OutputLanguage::kC
                                 ? "//This is the task number 00\r\nvoid "
                                   "readKeys( void )"
                                 : "\t;This is the task number 00\r\nreadKeys";
    EXPECT_NE(next.bytes.find(role), std::string::npos) << Shown(next.bytes);
  }
}

// The banner counts only at the very start of the text and in the exact comment form of its
// language: "//" for C, a tab and ";" for Asm. The version after it may differ or be absent, and
// so may the line end. A leading empty line, or "; " without the tab, gives no language.
TEST(GeneratedLanguage, ReadsTheBanner) {
  const struct {
    std::string text;
    std::optional<OutputLanguage> language;
  } cases[] = {
      {Generate(Small(OutputLanguage::kC)), OutputLanguage::kC},
      {Generate(Small(OutputLanguage::kAsm)), OutputLanguage::kAsm},
      {WithLf(Generate(Small(OutputLanguage::kAsm))), OutputLanguage::kAsm},
      {"//This file was generated by the Brisk Code Generator 1.2\r\n",
       OutputLanguage::kC},
      {"\t;This file was generated by the Brisk Code Generator",
       OutputLanguage::kAsm},
      {"; This file was generated by the Brisk Code Generator 1.1\r\n",
       std::nullopt},
      {"\r\n//This file was generated by the Brisk Code Generator 1.1\r\n",
       std::nullopt},
      {"//This file was written by hand\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : cases) {
    // Some rows hold a whole generated file, so the trace is cut to its first 60 characters. A
    // start of 0 is valid for the empty row as well.
    SCOPED_TRACE(row.text.substr(0, 60));
    EXPECT_EQ(GeneratedLanguage(row.text), row.language);
  }
}

// `shown` limits how many numbers are written out, and the rest are counted: seven lines with a
// limit of 3 give three numbers and "4 more". When the count just equals the limit, the last
// number follows "and" instead. One line takes the singular, and an empty list gives an empty text
// without the word "lines".
TEST(LineNumbersText, ListsAndCountsTheRest) {
  const struct {
    std::vector<int> lines;
    size_t shown;
    const char* text;
  } cases[] = {
      {{}, 8, ""},
      {{7}, 8, "line 7"},
      {{7, 12}, 8, "lines 7 and 12"},
      {{7, 12, 30}, 8, "lines 7, 12 and 30"},
      {{1, 2, 3, 4, 5, 6, 7}, 3, "lines 1, 2, 3 and 4 more"},
      {{1, 2, 3, 4}, 3, "lines 1, 2, 3 and 1 more"},
      {{1, 2, 3}, 3, "lines 1, 2 and 3"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(LineNumbersText(row.lines, row.shown), row.text);
  }
}

}  // namespace
}  // namespace brisk
