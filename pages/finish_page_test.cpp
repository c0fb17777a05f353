/*
 * Checks the text of the Finish page and what pressing Finish does to files on disk. The summary
 * and the open-failure message are plain functions and are compared with whole expected texts or
 * their beginnings; the page itself runs under a scripted host. A page test sets up settings_ and
 * the files in a temporary folder, scripts clicks and answers, calls Run, then reads the boxes
 * that the host recorded and the bytes left on disk. A script step can edit a file or the settings
 * between two clicks, and since the page holds the settings by reference, the next Finish works
 * from the edited state.
 */
#include "pages/finish_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "codegen/generate_text.h"
#include "io/path.h"
#include "pages/page_test_support.h"
#include "regen/base_history.h"
#include "regen/unified_diff.h"
#include "testing/failing_file_ops.h"
#include "testing/generation_cases.h"
#include "testing/regeneration_scenario.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// As wide as "Tasks:           " with its padding, so a listed name starts in the column where
// "none" stands when the task list is empty.
const std::string kIndent(17, ' ');

// The five lines that every summary starts with.
std::string Head(const std::string& option, const std::string& intcon,
                 const std::string& port_a = "00000",
                 const std::string& port_b = "00000000",
                 const std::string& language = "C (Tarn dialect)") {
  // The caller gives five digits for INTCON and for port A, since the three bits that are not
  // shown as digits are added here as "xxx": Head("11000111", "00100") has the line "INTCON
  // register: 00100xxx". Port B and OPTION are passed in full.
  return "Output file type:  " + language + "\r\n" +
         "OPTION register: " + option + "\r\n" + "INTCON register: " + intcon +
         "xxx\r\n" + "Port A:           xxx" + port_a + "\r\n" +
         "Port B:           " + port_b + "\r\n";
}

// Also builds the "none" line of a list and the timer lines, whose period is part of the name
// passed in, as in Listed("c (1sec)").
std::string Listed(const std::string& name) { return kIndent + name + "\r\n"; }

// T0IE is set by default and its handler is named, which is enough to bring in the timer block;
// with no timer handler named, that block holds "none" instead of being dropped.
TEST(FinishSummary, DefaultSettingsListTheTimerHandlerAndNoTimers) {
  EXPECT_EQ(FinishSummary(ProjectSettings()),
            "Output file type:  C (Tarn dialect)\r\n"
            "OPTION register: 11000111\r\n"
            "INTCON register: 10100xxx\r\n"
            "Port A:           xxx00000\r\n"
            "Port B:           00000000\r\n"
            "Interupt handlers:\r\n"
            "                 tmrHandler\r\n"
            "Timers:           \r\n"
            "                 none\r\n");
}

TEST(FinishSummary, ShowsEachBlockOnlyWhenItsSettingsSaySo) {
  // A case changes fresh default settings through `set`, so it states just what differs from the
  // defaults. `text` is the whole summary, which makes an unwanted extra block fail as surely as a
  // missing one.
  struct Case {
    const char* name;
    std::function<void(ProjectSettings&)> set;
    std::string text;
  };
  const Case cases[] = {
      {"task list empty",
       [](ProjectSettings& s) {
         // Clearing UseInterrupt drops the handler and timer blocks and shows the first INTCON
         // digit as 0, but the T0IE digit keeps its stored 1: "10100" becomes "00100". Many cases
         // below do this to keep their expected text short.
         s.UseInterrupt = 0;
         s.UseTask = 1;
       },
       Head("11000111", "00100") + "Tasks:           none\r\n"},
      {"tasks up to the first empty slot",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.UseTask = 1;
         s.Tasks[0] = "A";
         s.Tasks[1] = "B";
         // Slot 2 stays empty, so the list ends after B and the D behind the gap is not shown.
         s.Tasks[3] = "D";
       },
       Head("11000111", "00100") + "Tasks:           \r\n" + Listed("A") +
           Listed("B")},
      {"UseTask clear hides stored tasks",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.Tasks[0] = "A";
       },
       Head("11000111", "00100")},
      {"UseInterrupt clear hides handlers and timers",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // A named timer handler does not bring the timer block back while UseInterrupt is clear.
         s.TimerHandler[0] = "t";
       },
       Head("11000111", "00100")},
      {"T0IE clear: handlers only",
       [](ProjectSettings& s) {
         // The timer block depends on T0IE and not just on named timers: "t" is stored but not
         // shown. The INTCON digits become 11000, for GIE and EEIE.
         s.T0IE = 0;
         s.EEIE = 1;
         s.EEIE_Handler = "ee";
         s.TimerHandler[0] = "t";
       },
       Head("11000111", "11000") + "Interupt handlers:\r\n" + Listed("ee")},
      {"every source in order",
       [](ProjectSettings& s) { s.EEIE = s.INTE = s.RBIE = 1; },
       Head("11000111", "11111") + "Interupt handlers:\r\n" +
           Listed("eeieHandler") + Listed("tmrHandler") +
           Listed("inteHandler") + Listed("rbieHandler") +
           "Timers:           \r\n" + Listed("none")},
      {"unnamed or disabled sources are not listed",
       [](ProjectSettings& s) {
         // An enabled source without a handler name still sets its INTCON digit (11100 here), but
         // it adds no line, so the handler list falls back to "none". The timer block stays, since
         // it needs T0IE and not the handler's name.
         s.T0IE_Handler = "";
         s.EEIE = 1;
         s.EEIE_Handler = "";
       },
       Head("11000111", "11100") + "Interupt handlers:\r\n" + Listed("none") +
           "Timers:           \r\n" + Listed("none")},
      {"timers with the prescaler on the watchdog",
       [](ProjectSettings& s) {
         // PSA is the fourth digit from the right, just before the three rate digits: 11000111
         // becomes 11001111.
         s.PSA = 1;
         // Unlike the task list, an empty timer slot is skipped and does not end the list: "c" in
         // the third slot is shown although the second has no name, and the 20000 stored for that
         // second slot appears nowhere.
         s.TimerHandler = {"a", "", "c"};
         // Periods are stored in tenths of a msec. 9999 is 999.9 msec and is cut, not rounded, to
         // 999msec; 10000 is exactly one second and is shown as 1sec.
         s.TimerPeriod = {9999, 20000, 10000};
       },
       Head("11001111", "10100") + "Interupt handlers:\r\n" +
           Listed("tmrHandler") + "Timers:           \r\n" +
           Listed("a (999msec)") + Listed("c (1sec)")},
      {"periods that are not whole seconds are shown in msec",
       [](ProjectSettings& s) {
         s.TimerHandler = {"x", "y", "z"};
         // None of these is a multiple of 10000, so msec is used even above one second: 25000
         // gives 2500msec. A period below one msec, 5, is cut to 0msec.
         s.TimerPeriod = {19999, 5, 25000};
       },
       Head("11000111", "10100") + "Interupt handlers:\r\n" +
           Listed("tmrHandler") + "Timers:           \r\n" +
           Listed("x (1999msec)") + Listed("y (0msec)") +
           Listed("z (2500msec)")},
      {"whole seconds keep sec",
       [](ProjectSettings& s) {
         s.TimerHandler = {"x", "y", "z"};
         // 6000000 / 10000 gives 600sec with nothing left over. 10005 leaves a rest of 5, so it is
         // shown in msec, and the half msec is then cut off: 1000msec.
         s.TimerPeriod = {20000, 6000000, 10005};
       },
       Head("11000111", "10100") + "Interupt handlers:\r\n" +
           Listed("tmrHandler") + "Timers:           \r\n" +
           Listed("x (2sec)") + Listed("y (600sec)") + Listed("z (1000msec)")},
      {"pull-ups on, option flags clear",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // The leading OPTION digit is inverted: pull-ups on give 0, as the chip's own bit is
         // active low. INTEDG is the next digit and is shown as stored, so both together turn
         // 11000111 into 00000111.
         s.PullUp = 1;
         s.INTEDG = 0;
       },
       Head("00000111", "00100")},
      {"pull-ups off, option flags set",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // These are the third, fourth and fifth digits. With the two leading ones and the rate
         // 111 already set by default, the register reads as eight ones.
         s.T0CS = s.T0SE = s.PSA = 1;
       },
       Head("11111111", "00100")},
      {"rate index outside 0 to 7 adds no digits",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // The rate takes three digits and 9 does not fit in them. The line then ends after the
         // five flag digits instead of showing a masked rate such as 001.
         s.PS = 9;
       },
       Head("11000", "00100")},
      {"rate index from the file whose low 16 bits look valid adds none",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.PS = 7;
         // 65543 is 65536 + 7, so its low 16 bits alone would pass as the rate 7 that PS holds.
         // The text decides here: with it out of range, the rate digits are left out although PS
         // itself looks valid.
         s.PSText = "65543";
       },
       Head("11000", "00100")},
      {"rate index 2",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // Rate 2 is written as three binary digits with leading zeros, 010, after the five flag
         // digits 11000.
         s.PS = 2;
       },
       Head("11000010", "00100")},
      {"ports",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // Port digits run from the highest bit to the lowest: 0x1F fills the five port A digits,
         // and 0x01 on port B sets the last digit, "00000001".
         s.PortA = 0x1F;
         s.PortB = 0x01;
       },
       Head("11000111", "00100", "11111", "00000001")},
      {"assembler",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // The language changes the first line alone; the register and port lines are the same as
         // for C.
         s.Language = OutputLanguage::kAsm;
       },
       Head("11000111", "00100", "00000", "00000000", "ASM (MPASM dialect)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew in each round, so a field set by one case cannot leak into the next.
    ProjectSettings settings;
    c.set(settings);
    EXPECT_EQ(FinishSummary(settings), c.text);
  }
}

TEST(FinishSummary, NamesTheProcessorAndTheWordAfterItsLastLine) {
  ProjectSettings s;
  s.UseInterrupt = 0;  // the summary ends with the ports
  const std::string ports =
      "Output file type:  C (Tarn dialect)\r\n"
      "OPTION register: 11000111\r\n"
      "INTCON register: 00100xxx\r\n"
      "Port A:           xxx00000\r\n"
      "Port B:           00000000\r\n";
  // `lines` is what follows the ports. Processor 0 is the PIC16C84, which goes unnamed unless the
  // word is written; processor 1 is named either way.
  struct Case {
    int32_t processor, config_word;
    std::string lines;
  } cases[] = {
      {0, 0, ""},
      {1, 0, "Processor: PIC16F84A\r\n"},
      {0, 1,
       "Processor: PIC16C84\r\n"
       "Configuration word: _XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF\r\n"},
      {1, 1,
       "Processor: PIC16F84A\r\n"
       "Configuration word: _XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.processor << " " << c.config_word);
    // The settings are reused between rounds, which is fine because both fields that vary are set
    // each time.
    s.Processor = c.processor;
    s.ConfigWord = c.config_word;
    EXPECT_EQ(FinishSummary(s), ports + c.lines);
  }
  // After the timer block, the last of the blocks.
  ProjectSettings t;
  t.Processor = 1;
  t.ConfigWord = 1;
  // Picks _HS_OSC where the default gives _XT_OSC, and the watchdog set below gives _WDT_ON, so
  // the expected line shows that the word follows the settings and is not a fixed text.
  t.Oscillator = 2;
  t.Watchdog = 1;
  t.TimerHandler[0] = "secondTick";
  const std::string summary = FinishSummary(t);
  const std::string end =
      "Timers:           \r\n"
      "                 secondTick (1sec)\r\n"
      "Processor: PIC16F84A\r\n"
      "Configuration word: _HS_OSC & _WDT_ON & _PWRTE_ON & _CP_OFF\r\n";
  // Must come before the substr: the sizes are unsigned, so a summary shorter than `end` would
  // make the difference wrap to a huge position and substr throw, hiding the real failure.
  ASSERT_GE(summary.size(), end.size());
  EXPECT_EQ(summary.substr(summary.size() - end.size()), end);
}

// Gives each test its own folder and default settings, and runs one Finish page from opening to
// closing.
class FinishPageTest : public PageTest {
 protected:
  // Returns the host's record of the first dialog, which is the page itself. The page object is
  // gone by then, so tests look at the record, the host, the settings and the disk. The settings
  // path is passed on for the check that refuses it as an output file; no project file is given,
  // so output names are used as they stand.
  const DialogRecord& Run(ScriptedHost& host, FileOps& ops = RealFileOps()) {
    FinishPage page(settings_, host, ops, settings_path_);
    RunPage(host, kFinishDialog, page);
    return host.Dialogs().at(0);
  }

  // Has to be declared before settings_path_: members are initialised in order of declaration, and
  // the path is built from this folder.
  TempDir dir_;
  ProjectSettings settings_;
  std::string settings_path_ = dir_.File("velmo.ini");
};

TEST_F(FinishPageTest, OpensWithTheSummaryAndTheChecksOfTheSettings) {
  settings_.UseTask = 1;
  settings_.Tasks[0] = "main";
  // The period stays at its default of one second. At the default rate 1:256 and 4 MHz an overflow
  // takes 65.536 msec; 1000 / 65.536 is about 15.3, so 15 whole overflows are counted, and 15 *
  // 65.536 gives the 983.04 msec and -1.70 % expected below.
  settings_.TimerHandler[0] = "secondTick";
  settings_.PortA = 0x10;
  // Escape closes the page at once, so the text compared is what the page shows on opening, before
  // Finish is pressed.
  ScriptedHost host({Escape()});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.Opened(kIdSummary).text,
            "Output file type:  C (Tarn dialect)\r\n"
            "OPTION register: 11000111\r\n"
            "INTCON register: 10100xxx\r\n"
            "Port A:           xxx10000\r\n"
            "Port B:           00000000\r\n"
            "Tasks:           \r\n"
            "                 main\r\n"
            "Interupt handlers:\r\n"
            "                 tmrHandler\r\n"
            "Timers:           \r\n"
            "                 secondTick (1sec)\r\n"
            "\r\n"
            "Timer periods:\r\n"
            "                 secondTick: 983.04msec (-1.70 %)\r\n"
            "\r\n"
            "Checks: 1 error, 2 warnings\r\n"
            "                 error: Task 1 of the task list is named "
            "\"main\", which the generated file defines or uses itself: "
            "rename it on the Tasks page.\r\n"
            "                 warning: Timer 1 (secondTick) runs every 983.04 "
            "msec instead of 1 sec (-1.70 %), since it counts whole TMR0 "
            "overflows of 65.54 msec: choose the TMR0 rate 1:64 on the "
            "Prescaler page, which brings the largest timer error down to "
            "0.06 % (this timer: 999.42 msec, -0.06 %).\r\n"
            "                 warning: The file writes no configuration word, "
            "and an erased PIC16C84 has the watchdog on and the RC oscillator "
            "selected: the watchdog, which the file never clears, resets the "
            "chip about every 18 msec, so a software timer longer than that "
            "never runs, and the chip runs at whatever rate its RC network "
            "gives: tick \"Write the configuration word\" on the Processor "
            "page and choose your oscillator there, leaving \"Watchdog "
            "timer\" unticked (or ticked, for a main loop that clears it with "
            "CLRWDT).\r\n");
  EXPECT_EQ(page.Opened(kIdOk).text, "&Finish");
}

// With the word written the summary names the chip and the word before the
// timer periods, and the watchdog finding is gone.
TEST_F(FinishPageTest, OpensWithTheProcessorLinesBeforeTheTimerPeriods) {
  settings_.UseTask = 1;
  settings_.Tasks[0] = "poll";
  settings_.TimerHandler[0] = "secondTick";
  settings_.PortA = 0x10;
  // An overflow now takes 16.384 msec, and 61 of them make 999.42 msec. The finding about the
  // timer's error goes away, while the line under "Timer periods:" is still shown with its -0.06
  // %.
  settings_.PS = 5;  // 1:64, within 1 %
  settings_.Processor = 1;
  // Writing the word removes the watchdog warning but brings a note instead, because the C output
  // can hold the word as a comment only. The checks part therefore does not become empty.
  settings_.ConfigWord = 1;
  ScriptedHost host({Escape()});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.Opened(kIdSummary).text,
            "Output file type:  C (Tarn dialect)\r\n"
            "OPTION register: 11000101\r\n"
            "INTCON register: 10100xxx\r\n"
            "Port A:           xxx10000\r\n"
            "Port B:           00000000\r\n"
            "Tasks:           \r\n"
            "                 poll\r\n"
            "Interupt handlers:\r\n"
            "                 tmrHandler\r\n"
            "Timers:           \r\n"
            "                 secondTick (1sec)\r\n"
            "Processor: PIC16F84A\r\n"
            "Configuration word: _XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF\r\n"
            "\r\n"
            "Timer periods:\r\n"
            "                 secondTick: 999.42msec (-0.06 %)\r\n"
            "\r\n"
            "Checks: 1 note\r\n"
            "                 note: The C dialect has no standard way to set "
            "the configuration word, so the file gives it as a comment only "
            "(0x3FF1 for the PIC16F84A): set that word with your compiler's or "
            "your programmer's configuration option, or the chip keeps its "
            "erased word, with the watchdog on and the RC oscillator.\r\n");
}

TEST_F(FinishPageTest, FinishGeneratesWithWarningsAndRefusesErrors) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  settings_.TimerHandler[0] = "secondTick";  // 1.70 % early: a warning
  settings_.GIE = 0;                         // never enabled: a warning
  ScriptedHost host({Click(kIdOk), Escape()});
  Run(host);
  // An ASSERT, as in the tests below, because the next line indexes the list: going on with no
  // message would read past its end.
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text,
            "The file " + out + " was successfully generated.");
  EXPECT_TRUE(PathExists(out));

  // Removed so that the PathExists check at the end means something: the file of the first run
  // would still be there even if the refused run had written nothing.
  ASSERT_EQ(std::remove(out.c_str()), 0);
  settings_.UseTask = 1;
  settings_.Tasks[0] = "Task 1";  // not a name: an error
  // A new host starts with no recorded messages, so the count of one below belongs to the refused
  // run alone.
  ScriptedHost refused({Click(kIdOk), Escape()});
  Run(refused);
  ASSERT_EQ(refused.Messages().size(), 1u);
  EXPECT_EQ(refused.Messages()[0].text,
            "The file was not generated:\nTask 1 of the task list is named "
            "\"Task 1\", which is not a routine name (a name starts with a "
            "letter or \"_\" and goes on with letters, digits and \"_\" "
            "only): rename it on the Tasks page.");
  EXPECT_EQ(refused.Messages()[0].icon, MessageIcon::kError);
  EXPECT_FALSE(PathExists(out));
}

TEST_F(FinishPageTest, FinishGeneratesTheFileEachTimeAndStaysOpen) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  // Overwritten together with its base by an earlier generation of other
  // settings, the file holds nothing of the user's: it is written anew.
  const std::string base = dir_.File(".main.c.brisk-base");
  ProjectSettings other = settings_;
  // Makes the earlier text differ from what settings_ generates. Without a difference, the
  // comparison at the end could not tell whether the second Finish wrote the file.
  other.PortB = 0x0F;
  std::string earlier;
  ASSERT_EQ(GenerateText(other, earlier).status, GenerateStatus::kWritten);
  // One page lives through both generations. The step between the clicks puts the same bytes in
  // the file and its base, so the second Finish finds no change of the user's and must neither ask
  // nor say that changes were kept.
  ScriptedHost host({Click(kIdOk), Call([&] {
                       WriteFileBytes(out, earlier);
                       WriteFileBytes(base, earlier);
                     }),
                     Enter(), Click(kIdBack)});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.result, kIdBack);
  ASSERT_EQ(host.Messages().size(), 2u);
  // Both messages are the plain one. The page owns them, and they do not close it, or the later
  // Enter and Back would have no page to act on.
  for (const MessageRecord& m : host.Messages()) {
    EXPECT_EQ(m.text, "The file " + out + " was successfully generated.");
    EXPECT_EQ(m.caption, "Code generator message");
    EXPECT_EQ(m.icon, MessageIcon::kNone);
    EXPECT_EQ(m.owner_id, kFinishDialog);
  }
  std::string expected;
  ASSERT_EQ(GenerateText(settings_, expected).status, GenerateStatus::kWritten);
  // Enter pressed Finish again and wrote the file anew.
  EXPECT_EQ(ReadFileBytes(out), expected);
}

// A second run starts with no output file (the name is not saved): the
// message says so, and where to choose one, as for every other failure to
// open it, which names the file and the reason.
TEST_F(FinishPageTest,
       AFileThatCannotBeOpenedIsReportedWithNameReasonAndRemedy) {
  // Shared by all the cases: whatever the reason, the message ends with the same way out.
  const std::string kRemedy =
      "Choose the output file on the Start page: go Back to it, type a file "
      "name or press \"...\", and come back to Finish.";
  struct Case {
    std::string path;
    std::string says;  // between the first line and the remedy
  };
  // The three cases fail at different points: no name at all, a folder that exists but cannot be
  // read as a file, and a path whose folder is missing, where there is nothing to read and opening
  // it for writing fails.
  const Case cases[] = {
      {"", "No output file was chosen.\n"},
      // Read first, for the changes that the user made to it.
      {dir_.Path(), "Cannot read " + dir_.Path() + ": Is a directory\n"},
      {dir_.File("missing/main.c"), "Cannot open " +
                                        dir_.File("missing/main.c") +
                                        ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    settings_.OutputFile.Assign(c.path);
    ScriptedHost host({Click(kIdOk), Escape()});
    Run(host);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text,
              "Couldn't open the output file\n" + c.says + kRemedy);
    EXPECT_EQ(host.Messages()[0].caption, "ERROR");
    EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
  }
  // Finish reports the missing folder and does not create it.
  EXPECT_FALSE(PathExists(dir_.File("missing")));
}

TEST(OpenFailureMessage, NamesTheFileWhereTheReasonDoesNot) {
  struct Case {
    const char* reason;
    const char* start;
  };
  // The first reason lacks the file name, so the name gets a line of its own; the second already
  // contains it, and a further line would say it twice. Each expected start runs on to "Choose",
  // which proves that nothing else stands between the reason and the remedy.
  const Case cases[] = {
      {"Permission denied",
       "Couldn't open the output file\n/x/out.c\nPermission denied\nChoose"},
      {"Cannot open /x/out.c: Gone",
       "Couldn't open the output file\nCannot open /x/out.c: Gone\nChoose"},
  };
  for (const Case& c : cases) {
    const std::string text = OpenFailureMessage("/x/out.c", c.reason);
    // rfind with position 0 can match at the very start only, so this is a test for a prefix. The
    // rest of the remedy is left to the page test above.
    EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
  }
}

TEST_F(FinishPageTest, AFailedWriteIsReportedWithItsReasonAndKeepsTheOldFile) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  ProjectSettings other = settings_;
  // The old file must differ from the new output, or the last check would pass even if the file
  // had been replaced.
  other.PortB = 0x0F;
  std::string old;
  ASSERT_EQ(GenerateText(other, old).status, GenerateStatus::kWritten);
  WriteFileBytes(out, old);
  // With a base equal to the file there is nothing of the user's to merge and no question to
  // answer, so the run goes straight on to the failing write.
  WriteFileBytes(dir_.File(".main.c.brisk-base"), old);
  FailingFileOps ops;
  ops.FailWritesAfter(10);
  ScriptedHost host({Click(kIdOk), Escape()});
  Run(host, ops);
  ASSERT_EQ(host.Messages().size(), 1u);
  const std::string prefix = "Couldn't write the output file:\n";
  const std::string& text = host.Messages()[0].text;
  EXPECT_EQ(text.substr(0, prefix.size()), prefix);
  // The wording of the reason is left open; the test only requires that some reason follows the
  // first line.
  EXPECT_GT(text.size(), prefix.size());
  EXPECT_EQ(host.Messages()[0].caption, "ERROR");
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
  EXPECT_EQ(ReadFileBytes(out), old);
}

// A file that an editor saves at every try: the page says so in the
// regeneration's own words (no "was not generated" before them), and the
// editor's last save is what the file holds.
TEST_F(FinishPageTest, AFileThatKeepsChangingIsToldInItsOwnWords) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  std::string old;
  ASSERT_EQ(GenerateText(settings_, old).status, GenerateStatus::kWritten);
  WriteFileBytes(out, old);
  WriteFileBytes(dir_.File(".main.c.brisk-base"), SerializeBaseHistory({old}));
  // Changed after the file and its base were made from the old settings, so this Finish has
  // something new to write and gets as far as naming a new file.
  settings_.PortB = 0x0F;
  std::string saved;
  FailingFileOps ops;
  // Plays the editor by running after the page's own file operations. The filter picks the moment
  // when the new content already has a name beginning with ".main.c." but has not yet replaced the
  // output file, which is when a save could be lost.
  ops.AfterCall([&](const std::string& event) {
    // Once the new file is named, before its rename: an editor's save.
    if (!BaseName(event).starts_with(".main.c.") ||
        !(event.starts_with("link ") || event.starts_with("fsync ")))
      return;
    // The number is the length of the save before it, so the first save ends in "// save 0" and
    // the second in another number: the page meets new content again when it retries.
    saved = old + "// save " + std::to_string(saved.size()) + "\r\n";
    WriteFileBytes(out, saved);
  });
  ScriptedHost host({Click(kIdOk), Escape()});
  Run(host, ops);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_TRUE(host.Messages()[0].text.starts_with(
      out + " kept changing while it was being generated"))
      << host.Messages()[0].text;
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kWarning);
  // `saved` holds the latest save, so this fails if the page put its own output over it before
  // giving up.
  EXPECT_EQ(ReadFileBytes(out), saved);
}

TEST_F(FinishPageTest, SettingsThatCannotBeGeneratedAreReportedWithTheReason) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  // 1000 seconds at 4000 kHz and 1:2 are far more than 65025 overflows.
  settings_.PS = 0;
  settings_.TimerHandler[0] = "slow";
  // 10000000 tenths of a msec are 1000 seconds. At 1:2 an overflow takes 0.512 msec, so about 1.95
  // million of them would be needed.
  settings_.TimerPeriod[0] = 10000000;
  std::string unused;
  // Asked directly for the reason, so that the page is held to showing the generator's own words
  // after its first line. The status is checked first, since a reason from another outcome would
  // prove nothing.
  const Result<GenerateStatus> expected = GenerateText(settings_, unused);
  ASSERT_EQ(expected.status, GenerateStatus::kInvalidSettings);
  ScriptedHost host({Click(kIdOk), Escape()});
  Run(host);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text,
            "The file was not generated:\n" + expected.reason);
  EXPECT_EQ(host.Messages()[0].caption, "ERROR");
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
  EXPECT_FALSE(PathExists(out));
}

TEST_F(FinishPageTest, AnOutputFileThatIsTheSettingsFileIsRefused) {
  WriteFileBytes(settings_path_, "[Brisk]\nUseTask=1\n");
  // The link's target is relative and so is looked up in the link's own folder, where the settings
  // file lies. Its name, link.c, gives no hint of that.
  ASSERT_EQ(symlink("velmo.ini", dir_.File("link.c").c_str()), 0);
  // The folder has to exist for "new/../velmo.ini" to lead anywhere: the system walks through
  // "new" before it goes back up.
  ASSERT_EQ(mkdir(dir_.File("new").c_str(), 0700), 0);
  // Three spellings of one file. Comparing the names as text would catch just the first, so the
  // refusal has to find out which file each leads to; the message still names the file as it was
  // given.
  for (const std::string& out :
       {settings_path_, dir_.File("link.c"), dir_.File("new/../velmo.ini")}) {
    SCOPED_TRACE(out);
    settings_.OutputFile.Assign(out);
    ScriptedHost host({Click(kIdOk), Escape()});
    Run(host);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text,
              "The file was not generated:\nThe output file " + out +
                  " is the wizard's settings file; writing it would replace "
                  "the settings with the generated code. Go back to the Start "
                  "page and choose another file.");
    EXPECT_EQ(host.Messages()[0].caption, "ERROR");
    EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
    // Checked for each spelling, so the case that damaged the settings file is the one named in
    // the trace.
    EXPECT_EQ(ReadFileBytes(settings_path_), "[Brisk]\nUseTask=1\n");
  }
}

TEST_F(FinishPageTest, LeavingStoresOnlyThePosition) {
  settings_.OutputFile.Assign(dir_.File("never.c"));
  // The position is the one thing stored on leaving, and it is taken from where the dialog was
  // last moved. An output file is set too, to show that leaving without Finish creates nothing.
  ScriptedHost host({Move(70, 80), Click(kIdCancel)});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.result, kIdCancel);
  EXPECT_EQ(settings_.PagePosition.left, 70);
  EXPECT_EQ(settings_.PagePosition.top, 80);
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_FALSE(PathExists(dir_.File("never.c")));
}

TEST_F(FinishPageTest, FinishAgainKeepsTheUsersChangesAndSaysSo) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  settings_.UseTask = 1;
  settings_.Tasks[0] = "show";
  // Between the two clicks both sides change: the user adds a line to the routine "show" on disk,
  // and the settings gain a second task. They touch different places, so the second Finish can
  // merge them without a conflict.
  ScriptedHost host(
      {Click(kIdOk), Call([&] {
         WriteFileBytes(
             out, WithLineInRoutine(ReadFileBytes(out), "show", "\tPORTA = 3;", OutputLanguage::kC));
         settings_.Tasks[1] = "beep";
       }),
       Click(kIdOk), Escape()});
  Run(host);
  ASSERT_EQ(host.Messages().size(), 2u);
  // A first generation says what it always said.
  EXPECT_EQ(host.Messages()[0].text,
            "The file " + out + " was successfully generated.");
  EXPECT_EQ(host.Messages()[1].text,
            "The file " + out +
                " was successfully generated. Your changes to it were kept.");
  EXPECT_EQ(host.Messages()[1].icon, MessageIcon::kNone);
  const std::string now = ReadFileBytes(out);
  // The two finds cover the two sides of the merge: the user's line is still there, and the
  // routine for the new task was added.
  EXPECT_NE(now.find("\tPORTA = 3;\r\n"), std::string::npos);
  EXPECT_NE(now.find("void beep( void )"), std::string::npos);
  // No question, because the first Finish left a base to merge from.
  EXPECT_TRUE(host.Questions().empty());
}

// The merge that puts a generated variable on one of the user's says so
// in the result message.
TEST_F(FinishPageTest, TheResultListsAUserVariableOnAGeneratedOnesAddress) {
  const std::string out = dir_.File("main.asm");
  settings_.OutputFile.Assign(out);
  settings_.Language = OutputLanguage::kAsm;
  settings_.TimerHandler[0] = "secondTick";
  const std::string globals =
      "\t;If necessary insert your global variables declaration here\r\n";
  ScriptedHost host({Click(kIdOk), Call([&] {
                       std::string file = ReadFileBytes(out);
                       // Puts the user's variable right below the line that invites global
                       // variables, at VARSTART+0x01, which the first generation left free.
                       file.insert(file.find(globals) + globals.size(),
                                   "keys\tequ VARSTART+0x01\r\n");
                       WriteFileBytes(out, file);
                       // Saving the context needs variables of its own, and the second generation
                       // puts one of them, tarn_inter_W_save, at VARSTART+0x01 as well. The texts
                       // merge without a conflict, so the clash of addresses shows up only in the
                       // warning added to the success message.
                       settings_.SaveContext = 1;
                     }),
                     Click(kIdOk), Escape()});
  Run(host);
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[1].text,
            "The file " + out +
                " was successfully generated. Your changes to it were kept."
                "\n\nWarning: The variable keys (VARSTART+0x01) of your file "
                "takes the address of the generated variable "
                "tarn_inter_W_save, which the generated code writes to: move "
                "it to VARSTART+0x03, the first free address.");
  EXPECT_EQ(host.Messages()[1].icon, MessageIcon::kWarning);
}

// A merge with conflicts: a warning box with the lines and the backup, and
// its "Show changes".
TEST_F(FinishPageTest, ConflictsGetAWarningWithTheLinesAndTheOrig) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  settings_.UseTask = 1;
  settings_.Tasks[0] = "show";
  std::string edited;
  ScriptedHost host({Click(kIdOk), Call([&] {
                       edited = WithLineInRoutine(ReadFileBytes(out), "show",
                                             "\tPORTA = 3;", OutputLanguage::kC);
                       WriteFileBytes(out, edited);
                       // Emptying the slot makes the new output drop the routine that the user has
                       // just edited. One side changes it and the other removes it, which cannot
                       // be merged and gives the single conflict.
                       settings_.Tasks[0] = "";
                     }),
                     Click(kIdOk), Escape()});
  // Answers are used in the order in which boxes ask for them, so the first generation's box needs
  // one too; without it, "Show changes" would go to the wrong box.
  host.AnswerBox(kIdOk);  // the first generation's message
  host.AnswerBox(kIdShowChanges);
  host.AnswerBox(kIdOk);
  Run(host);
  // Still two: coming back from the text view does not count as a further message.
  ASSERT_EQ(host.Messages().size(), 2u);
  const MessageRecord& warning = host.Messages()[1];
  EXPECT_EQ(warning.icon, MessageIcon::kWarning);
  // The number of the line is left open, as it depends on the length of the generated text above
  // the conflict.
  EXPECT_NE(warning.text.find("in 1 place, at line "), std::string::npos)
      << warning.text;
  EXPECT_NE(warning.text.find(out + ".orig"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(out + ".orig"), edited);
  // "Show changes" shows what the merge did: from the file as it was, now
  // its backup, to the file written; then the message is back.
  EXPECT_EQ(host.Boxes()[1].buttons,
            (std::vector<std::string>{"&OK", "&Show changes"}));
  // The record keeps the answer that closed the box, not the earlier "Show changes".
  EXPECT_EQ(host.Boxes()[1].answer, kIdOk);
  ASSERT_EQ(host.Texts().size(), 1u);
  const TextRecord& shown = host.Texts()[0];
  EXPECT_EQ(shown.caption, "Changes from " + out + ".orig to " + out);
  std::string diff;
  // The expected diff is made from the edit kept in memory and the merged file on disk, so it
  // checks the direction as well: from the backup to the result.
  ASSERT_TRUE(
      UnifiedDiff(out + ".orig", edited, out, ReadFileBytes(out), diff).ok());
  EXPECT_EQ(shown.text, diff);
  // The markers appear as added lines because the merge put them in the file. The second marker
  // introduces the text generated before, so a conflict shows three versions.
  EXPECT_NE(shown.text.find("\n+<<<<<<< your file\r\n"), std::string::npos)
      << shown.text;
  EXPECT_NE(shown.text.find("\n+||||||| generated before\r\n"),
            std::string::npos);
}

// "Show changes" on the question shows what Yes would do to the file, and
// the question comes back.
TEST_F(FinishPageTest, TheQuestionShowsWhatReplacingWouldChange) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  // One line that was never generated, with no base beside it, is what makes the page ask.
  WriteFileBytes(out, "my own code\r\n");
  ScriptedHost host({Click(kIdOk), Escape()});
  // The first answer opens the text view and the second is given when the question comes back.
  // Both belong to one box, as the count below shows.
  host.AnswerBox(kIdShowChanges);
  host.AnswerQuestion(false);
  Run(host);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].buttons,
            (std::vector<std::string>{"&Yes", "&No", "&Show changes"}));
  EXPECT_EQ(host.Boxes()[0].answer, kIdNo);
  ASSERT_EQ(host.Texts().size(), 1u);
  const TextRecord& shown = host.Texts()[0];
  // The text view belongs to the question's box and not to the page, so it opens over the
  // question.
  EXPECT_EQ(shown.owner_id, kBoxDialog);
  EXPECT_EQ(shown.caption, "Changes from " + out + " to the new skeleton");
  std::string skeleton;
  ASSERT_EQ(GenerateText(settings_, skeleton).status, GenerateStatus::kWritten);
  std::string diff;
  // Both sides carry the same name, because the skeleton would replace this very file; the view's
  // caption is what tells the two apart.
  ASSERT_TRUE(UnifiedDiff(out, "my own code\r\n", out, skeleton, diff).ok());
  EXPECT_EQ(shown.text, diff);
  // A unified diff leaves out a line count of 1, so the one-line old file gives "-1", while the
  // comma after "+1" shows that the skeleton has more lines than one.
  EXPECT_TRUE(
      shown.text.starts_with("--- " + out + "\n+++ " + out + "\n@@ -1 +1,"))
      << shown.text;
  EXPECT_NE(shown.text.find("\n-my own code\r\n"), std::string::npos);
  // Nothing written: the question was answered No.
  EXPECT_EQ(ReadFileBytes(out), "my own code\r\n");
  // The full folder listing also rules out a leftover backup, base or temporary file.
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"main.c"});
}

TEST_F(FinishPageTest, AFileWithChangesAndNoBaseIsReplacedOnlyOnYes) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  const std::string question =
      out +
      " holds changes that were not generated. Replace it? The current file "
      "is kept as " +
      out + ".orig.";
  WriteFileBytes(out, "my own code\r\n");
  // Two runs on the same file: No has to leave the folder as it was, which then lets the second
  // run meet the same question and answer Yes.
  ScriptedHost no({Click(kIdOk), Escape()});
  no.AnswerQuestion(false);
  Run(no);
  ASSERT_EQ(no.Questions().size(), 1u);
  EXPECT_EQ(no.Questions()[0].text, question);
  EXPECT_EQ(no.Questions()[0].owner_id, kFinishDialog);
  EXPECT_TRUE(no.Messages().empty());
  EXPECT_EQ(ReadFileBytes(out), "my own code\r\n");
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"main.c"});

  ScriptedHost yes({Click(kIdOk), Escape()});
  yes.AnswerQuestion(true);
  Run(yes);
  ASSERT_EQ(yes.Messages().size(), 1u);
  // It says where the old file went.
  EXPECT_EQ(yes.Messages()[0].text,
            "The file " + out +
                " was successfully generated. The file as it was is kept as " +
                out + ".orig.");
  std::string expected;
  ASSERT_EQ(GenerateText(settings_, expected).status, GenerateStatus::kWritten);
  EXPECT_EQ(ReadFileBytes(out), expected);
  EXPECT_EQ(ReadFileBytes(out + ".orig"), "my own code\r\n");
  // After Yes the new output is recorded as the base, so a later Finish can merge the user's
  // changes instead of asking again. The replaced text is not part of that history.
  EXPECT_EQ(ParseBaseHistory(ReadFileBytes(dir_.File(".main.c.brisk-base"))),
            std::vector<std::string>{expected});
}

// Another language is never put over a file silently: edited or not, the
// page asks, naming both, and No leaves it; Yes keeps it as a backup.
TEST_F(FinishPageTest, AFileOfTheOtherLanguageIsReplacedOnlyOnYes) {
  const std::string out = dir_.File("fw.asm");
  settings_.OutputFile.Assign(out);
  settings_.Language = OutputLanguage::kAsm;
  ScriptedHost first({Click(kIdOk), Escape()});
  // Generating through the page also leaves the base of the assembler file, so the question below
  // is not due to a missing base.
  Run(first);
  const std::string asm_file = ReadFileBytes(out);
  settings_.Language = OutputLanguage::kC;  // the Start page starts at C
  const std::string question =
      out +
      " was generated as MPASM assembler; this run generates C. Replace it "
      "with the C skeleton? The current file is kept as " +
      out + ".orig.";
  // The unedited round is the telling one: a file equal to its base would be rewritten without a
  // question in its own language, so here the change of language alone causes it.
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unedited");
    const std::string before = edited ? asm_file + "\tnop ;mine\r\n" : asm_file;
    WriteFileBytes(out, before);
    ScriptedHost no({Click(kIdOk), Escape()});
    no.AnswerQuestion(false);
    Run(no);
    ASSERT_EQ(no.Questions().size(), 1u);
    EXPECT_EQ(no.Questions()[0].text, question);
    EXPECT_TRUE(no.Messages().empty());
    EXPECT_EQ(ReadFileBytes(out), before);
  }
  // Works on what the last round left, the edited file, which is why the backup is expected to
  // hold the added nop line.
  ScriptedHost yes({Click(kIdOk), Escape()});
  yes.AnswerQuestion(true);
  Run(yes);
  ASSERT_EQ(yes.Messages().size(), 1u);
  EXPECT_TRUE(Holds(yes.Messages()[0].text, "kept as " + out + ".orig."));
  std::string expected;
  ASSERT_EQ(GenerateText(settings_, expected).status, GenerateStatus::kWritten);
  EXPECT_EQ(ReadFileBytes(out), expected);
  EXPECT_EQ(ReadFileBytes(out + ".orig"), asm_file + "\tnop ;mine\r\n");
}

TEST_F(FinishPageTest, UnresolvedMarkersAreToldAndNothingIsWritten) {
  const std::string out = dir_.File("main.c");
  settings_.OutputFile.Assign(out);
  const std::string marked =
      "<<<<<<< your file\r\nmine\r\n=======\r\ntheirs\r\n>>>>>>> "
      "generated\r\n";
  // No base is written, so this file would also qualify for the question about replacing it. The
  // markers are looked at first: the page refuses outright and asks nothing.
  WriteFileBytes(out, marked);
  // Stands for the backup of the merge that left the markers. A further generation would put the
  // half-resolved file in its place, and the user's text from before the merge would be lost.
  WriteFileBytes(out + ".orig", "before");
  ScriptedHost host({Click(kIdOk), Escape()});
  Run(host);
  EXPECT_TRUE(host.Questions().empty());
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_NE(host.Messages()[0].text.find("Resolve them first"),
            std::string::npos)
      << host.Messages()[0].text;
  EXPECT_EQ(ReadFileBytes(out), marked);
  EXPECT_EQ(ReadFileBytes(out + ".orig"), "before");
}

}  // namespace
}  // namespace brisk
