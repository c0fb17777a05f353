/*
 * Checks MakeRunnable on freshly generated assembler files and on small texts written out in full.
 * Where the expected text is built, it is the input with known lines replaced, so a change to any
 * other line shows up as well. Generated supplies the input, Replaced builds the expectation, and
 * Runnable makes the copy and reports a refusal.
 */
#include "sim/runnable_copy.h"

#include <gtest/gtest.h>

#include "codegen/generate_text.h"
#include "testing/generation_cases.h"

namespace brisk {
namespace {

// MakeRunnable writes the word after __CONFIG without looking into it, which is why a plain "W"
// will do further down.
const std::string kWord = "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF";

std::string Generated(ProjectSettings s) {
  s.Language = OutputLanguage::kAsm;
  return Generate(s);
}

// `text` with the one occurrence of `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  // EXPECT is used because ASSERT needs a function that returns void. The replacement is therefore
  // guarded by hand: with npos, replace would throw.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string Runnable(const std::string& text,
                     const std::optional<std::string>& word = kWord,
                     const SimProcessor& processor = kPic16C84) {
  std::string out;
  const Result<RunnableStatus> made = MakeRunnable(text, processor, word, out);
  EXPECT_TRUE(made.ok()) << made.reason;
  return out;
}

TEST(MakeRunnable, ActivatesTheIncludeAddsTheWordAndAnIdleLoop) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  const std::string text = Generated(s);
  // The commented include gives way to the real one, and __CONFIG follows it because the include
  // defines the symbols in the word. The line ends are "\r\n", as in the text's first line.
  std::string expected =
      Replaced(text, "\t;include \"p16c84.inc\"\r\n",
               "\tinclude \"p16c84.inc\"\r\n\t__CONFIG " + kWord + "\r\n");
  expected = Replaced(expected, "\tmovwf INTCON\r\n",
                      "\tmovwf INTCON\r\nbrisk_sim_ready\r\nbrisk_sim_idle\r\n"
                      "\tgoto brisk_sim_idle\r\n");
  EXPECT_EQ(Runnable(text), expected);
}

TEST(MakeRunnable, KeepsTheTaskLoopOfMain) {
  ProjectSettings s;
  s.UseTask = 1;
  s.Tasks[0] = "poll";
  const std::string text = Generated(s);
  // The label brisk_endless_loop is what keeps the idle loop out, so the test first makes sure
  // that the generated text has it.
  ASSERT_NE(text.find("brisk_endless_loop"), std::string::npos);
  const std::string out = Runnable(text);
  EXPECT_EQ(out.find("brisk_sim_idle"), std::string::npos);
  EXPECT_NE(out.find("\tmovwf INTCON\r\nbrisk_sim_ready\r\n"),
            std::string::npos);
}

TEST(MakeRunnable, TheIncludeIsTheProcessors) {
  // The generated comment offers p16c84.inc; that line has to be replaced, not kept beside the new
  // include.
  const std::string out = Runnable(Generated({}), kWord, kPic16F84A);
  EXPECT_NE(out.find("\tinclude \"p16f84a.inc\"\r\n"), std::string::npos);
  EXPECT_EQ(out.find("p16c84.inc"), std::string::npos);
}

TEST(MakeRunnable, KeepsAnIncludeAndAConfigurationWordOfTheFile) {
  // As a file that writes its own word has them.
  const std::string text =
      Replaced(Generated({}), "\t;include \"p16c84.inc\"\r\n",
               "\tLIST p=16C84\r\n\tinclude \"p16c84.inc\"\r\n"
               "\t__CONFIG _HS_OSC & _WDT_ON & _PWRTE_OFF & _CP_OFF\r\n");
  // Runnable passes kWord here too, but the file's own __CONFIG wins, so nothing is added at the
  // top and just the labels and the loop are new.
  const std::string out = Runnable(text);
  EXPECT_EQ(out, Replaced(text, "\tmovwf INTCON\r\n",
                          "\tmovwf INTCON\r\nbrisk_sim_ready\r\n"
                          "brisk_sim_idle\r\n\tgoto brisk_sim_idle\r\n"));
}

TEST(MakeRunnable, WithoutAWordAddsNone) {
  // The include is still activated when there is no word to add.
  const std::string out = Runnable(Generated({}), std::nullopt);
  EXPECT_EQ(out.find("__CONFIG"), std::string::npos);
  EXPECT_NE(out.find("\tinclude \"p16c84.inc\"\r\n"), std::string::npos);
}

TEST(MakeRunnable, SmallFilesAndTheirLineEnds) {
  struct Case {
    const char* text;
    const char* runnable;
  };
  const Case cases[] = {
      // No include at all: one at the top. LF line ends stay LF.
      {"main\n\tmovlw 0\n\tmovwf INTCON\n\tEND\n",
       "\tinclude \"p16c84.inc\"\n\t__CONFIG W\nmain\n\tmovlw 0\n"
       "\tmovwf INTCON\nbrisk_sim_ready\nbrisk_sim_idle\n"
       "\tgoto brisk_sim_idle\n\tEND\n"},
      // The write of INTCON that counts is main's, in any case, with a
      // comment; the last line needs no line end.
      {"\tmovwf INTCON\r\nmain\r\n\tMOVWF   intcon ;now\r\n\tEND",
       "\tinclude \"p16c84.inc\"\r\n\t__CONFIG W\r\n\tmovwf INTCON\r\n"
       "main\r\n\tMOVWF   intcon ;now\r\nbrisk_sim_ready\r\n"
       "brisk_sim_idle\r\n\tgoto brisk_sim_idle\r\n\tEND"},
      // A commented include of another file is replaced in its place.
      {"\t; include \"other.inc\" ;maybe\nmain\n\tmovwf INTCON",
       "\tinclude \"p16c84.inc\"\n\t__CONFIG W\nmain\n\tmovwf INTCON\n"
       "brisk_sim_ready\nbrisk_sim_idle\n\tgoto brisk_sim_idle\n"},
  };
  // In the last case the write of INTCON has no line end, so one is added before the label, or the
  // two would run together. The copy then ends in "\n" although its text did not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Runnable(c.text, "W"), c.runnable);
  }
}

TEST(MakeRunnable, RefusesWhatIsNoGeneratedAssemblerFile) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // In the second text the first column holds "void", so main is no label there. In the third,
  // TRISB is the wrong register, and the write of INTCON disappears with its comment, which leaves
  // an empty statement.
  const Case cases[] = {
      {"", "the file has no main label"},
      {"void main( void )\r\n{\r\n}\r\n", "the file has no main label"},
      {"main\r\n\tmovwf TRISB\r\n\t;movwf INTCON\r\n",
       "main writes no INTCON, so the end of its hardware initialisation "
       "cannot be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    const Result<RunnableStatus> made =
        MakeRunnable(c.text, kPic16C84, kWord, out);
    EXPECT_EQ(made.status, RunnableStatus::kNotRecognised);
    EXPECT_EQ(made.reason, c.reason);
  }
}

}  // namespace
}  // namespace brisk
