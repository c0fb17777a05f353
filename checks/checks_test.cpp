/*
 * Checks what RunChecks reports for given settings and what its messages say. Most tests start
 * from Quiet(), a baseline with almost nothing to report, change a few fields, and compare the
 * findings with an exact expected list or text. The table tests pass the language as an argument
 * and build fresh settings for each row, so rows do not affect each other. The watchdog finding
 * turns up in nearly every report, so Codes() drops it and a test of its own covers it. Other
 * tests tie the errors to FindRefusals, fix the severity order, and hold every message to one
 * sentence.
 */
#include "checks/checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/refusals.h"

namespace brisk {
namespace {

constexpr OutputLanguage kC = OutputLanguage::kC;
constexpr OutputLanguage kAsm = OutputLanguage::kAsm;

// The defaults with RA4 an input and a task loop: nothing to say but the
// watchdog warning.
ProjectSettings Quiet() {
  ProjectSettings s;
  // A set bit makes a pin an input, so 0x10 (bit 4) makes RA4 one and keeps ra4-open-drain out of
  // the report. The task below does the same for main-without-loop. In assembler the baseline
  // still gives context-not-saved, so the assembler rows either set SaveContext or expect that
  // code.
  s.PortA = 0x10;
  s.UseTask = 1;
  s.Tasks[0] = "poll";
  return s;
}

// Sets the configuration word with `oscillator` and a clock of `clock` kHz.
std::function<void(ProjectSettings&)> Word(int32_t oscillator, int32_t clock) {
  // Captures by value, because the returned function runs long after the two parameters are gone.
  return [=](ProjectSettings& s) {
    // The oscillator is only compared with the clock when the word is written, so the flag has to
    // be set along with the other two.
    s.ConfigWord = 1;
    s.Oscillator = oscillator;
    s.Clock = clock;
  };
}

// The codes found, without the watchdog finding that most reports end with.
std::vector<std::string_view> Codes(const CheckReport& report) {
  std::vector<std::string_view> codes;
  for (const Finding& f : report.findings) {
    // Quiet() writes no configuration word, so without this filter every row would have to list
    // the watchdog finding. The other codes keep the order of the report, which lets the expected
    // lists check the order too.
    if (f.code != "watchdog-not-configured") codes.push_back(f.code);
  }
  return codes;
}

// Runs each row on a fresh Quiet() and compares the whole list of codes, so a finding that is
// missing, extra, repeated or out of order fails the row. Many rows come in pairs on either side
// of a limit, such as 10000 and 10001 kHz. Rows often set extra fields just to keep unrelated
// findings out.
TEST(RunChecks, FindsEachHazardAndOnlyWhereItIs) {
  using Codes_ = std::vector<std::string_view>;
  struct Case {
    const char* what;
    OutputLanguage language;
    std::function<void(ProjectSettings&)> set;
    // Expected codes in report order, without the watchdog finding; empty means nothing else may
    // be reported.
    Codes_ codes;
  } cases[] = {
      {"quiet", kC, [](ProjectSettings&) {}, {}},
      {"quiet in assembler with context saving",
       kAsm,
       [](ProjectSettings& s) { s.SaveContext = 1; },
       {}},
      // TMR0 on the RA4/T0CKI pin.
      {"T0CKI pin an output",
       kC,
       [](ProjectSettings& s) {
         // T0CS = 1 makes TMR0 count the RA4/T0CKI pin, and PortA = 0 makes that pin an output.
         // The clock input finding then takes the place of the ra4-open-drain note, which an RA4
         // output gives otherwise.
         s.T0CS = 1;
         s.PortA = 0;
       },
       {"t0cki-pin-output"}},
      {"T0CKI pin an output while nothing uses TMR0",
       kC,
       [](ProjectSettings& s) {
         s.T0CS = 1;
         s.PortA = 0;
         // With T0IE clear and no timer named, nothing depends on TMR0, so the output pin is
         // reported only as the plain RA4 note.
         s.T0IE = 0;
       },
       {"ra4-open-drain"}},
      {"T0CKI pin an output and TMR0's interrupt without a routine",
       kC,
       [](ProjectSettings& s) {
         s.T0CS = 1;
         s.PortA = 0;
         s.UseInterrupt = 0;
         // The handler name is cleared as well, since a name left here with no interrupt routine
         // would add handlers-never-called.
         s.T0IE_Handler = "";
       },
       {"ra4-open-drain"}},
      {"T0CKI pin an output counted for a timer alone",
       kC,
       [](ProjectSettings& s) {
         s.T0CS = 1;
         s.PortA = 0;
         s.UseInterrupt = 0;
         s.T0IE_Handler = "";
         // A named timer is enough to count as a use of TMR0, even with no interrupt routine, so
         // t0cki-pin-output comes back. The period is a whole number of overflows, which keeps
         // timer-error-high out.
         s.TimerHandler[0] = "tick";
         s.TimerPeriod[0] = 6553600;
       },
       {"t0cki-pin-output", "timers-on-external-clock",
        "timers-without-interrupts"}},
      {"T0CKI pin an input", kC, [](ProjectSettings& s) { s.T0CS = 1; }, {}},
      {"timers counted from external pulses",
       kC,
       [](ProjectSettings& s) {
         s.T0CS = 1;
         s.TimerHandler[0] = "tick";
         s.TimerPeriod[0] = 6553600;  // 100 overflows at 4000 kHz, 1:256
       },
       {"timers-on-external-clock"}},
      {"a timer 1.70 % off on an external clock",
       kC,
       [](ProjectSettings& s) {
         // The period stays at its default of 1 sec. At 4000 kHz and 1:256 an overflow takes 256 *
         // 256 = 65536 instruction cycles of 1 usec, or 65.536 msec. 1000 / 65.536 = 15.26, cut to
         // 15 overflows, gives 983.04 msec, 1.70 % short and over the 1 % limit.
         s.T0CS = 1;
         s.TimerHandler[0] = "tick";
       },
       {"timers-on-external-clock", "timer-error-high"}},
      // The interrupt pins.
      {"RB0/INT on an output",
       kC,
       [](ProjectSettings& s) { s.INTE = 1; },
       {"int-pin-output"}},
      {"RB0/INT on an input",
       kC,
       [](ProjectSettings& s) {
         s.INTE = 1;
         // Bit 0 makes RB0 an input, which is all that INTE needs here.
         s.PortB = 0x01;
       },
       {}},
      {"RB0/INT enabled without an interrupt routine",
       kC,
       [](ProjectSettings& s) {
         s.INTE = 1;
         // RB0 is still an output, but without an interrupt routine its direction does not matter,
         // so only the uncalled handlers are reported.
         s.UseInterrupt = 0;
       },
       {"handlers-never-called"}},
      {"port change with RB4 to RB7 outputs",
       kC,
       [](ProjectSettings& s) {
         s.RBIE = 1;
         // The low four bits make RB0 to RB3 inputs, but port change watches RB4 to RB7 only, so
         // these inputs do not count.
         s.PortB = 0x0F;
       },
       {"port-change-no-inputs"}},
      // The port change block reads PORTB itself: nothing to say.
      {"port change with RB7 an input",
       kC,
       [](ProjectSettings& s) {
         s.RBIE = 1;
         // One input among RB4 to RB7 is enough to silence the finding.
         s.PortB = 0x80;
       },
       {}},
      {"port change without a handler",
       kAsm,
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         s.RBIE = 1;
         // An enabled source with an empty handler name is accepted without a finding.
         s.RBIE_Handler = "";
         s.PortB = 0x80;
       },
       {}},
      // Interrupts.
      {"interrupt routine with GIE clear",
       kC,
       [](ProjectSettings& s) { s.GIE = 0; },
       {"interrupts-never-enabled"}},
      {"GIE clear without an interrupt routine",
       kC,
       [](ProjectSettings& s) {
         s.GIE = 0;
         // GIE matters only if there is an interrupt routine to enable. The handler name is
         // cleared so that handlers-never-called does not appear instead.
         s.UseInterrupt = 0;
         s.T0IE_Handler = "";
       },
       {}},
      // Handlers without an interrupt routine.
      {"a named handler without an interrupt routine",
       kAsm,
       [](ProjectSettings& s) { s.UseInterrupt = 0; },
       {"handlers-never-called"}},
      {"no handler named without an interrupt routine",
       kAsm,
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // The empty name is what makes the difference from the row before: there is no routine
         // left that nothing would call.
         s.T0IE_Handler = "";
       },
       {}},
      {"the handler of a disabled source is not written",
       kC,
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         // The handler name is still set, but with its source disabled no routine is written for
         // it, so there is nothing to call.
         s.T0IE = 0;
       },
       {}},
      {"assembler without context saving",
       kAsm,
       [](ProjectSettings&) {},
       {"context-not-saved"}},
      {"assembler without interrupts",
       kAsm,
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.T0IE_Handler = "";
       },
       {}},
      {"C never saves context and needs not", kC, [](ProjectSettings&) {}, {}},
      // The clock.
      {"10000 kHz is rated",
       kC,
       [](ProjectSettings& s) { s.Clock = 10000; },
       {}},
      {"10001 kHz is not",
       kC,
       [](ProjectSettings& s) { s.Clock = 10001; },
       {"clock-above-rating"}},
      {"20000 kHz is rated on the PIC16F84A",
       kC,
       [](ProjectSettings& s) {
         s.Processor = 1;
         // The rating is inclusive and depends on the processor: 10000 kHz for the default
         // PIC16C84, 20000 kHz for Processor 1. The configuration word is not written here, so the
         // default XT oscillator is not compared with this clock.
         s.Clock = 20000;
       },
       {}},
      {"20001 kHz is not",
       kC,
       [](ProjectSettings& s) {
         s.Processor = 1;
         s.Clock = 20001;
       },
       {"clock-above-rating"}},
      // The oscillator of the word against the clock.
      {"LP at 200 kHz", kAsm, Word(0, 200), {"context-not-saved"}},
      {"LP at 201 kHz",
       kAsm,
       Word(0, 201),
       {"context-not-saved", "oscillator-mismatch"}},
      {"XT at 4000 kHz", kAsm, Word(1, 4000), {"context-not-saved"}},
      {"XT at 4001 kHz",
       kAsm,
       Word(1, 4001),
       {"context-not-saved", "oscillator-mismatch"}},
      {"HS at 4000 kHz", kAsm, Word(2, 4000), {"context-not-saved"}},
      {"HS at 3999 kHz",
       kAsm,
       Word(2, 3999),
       {"context-not-saved", "oscillator-mismatch"}},
      {"RC at any clock", kAsm, Word(3, 20), {"context-not-saved"}},
      {"the oscillator is not the word's while none is written",
       kAsm,
       [](ProjectSettings& s) { s.Oscillator = 0; },
       {"context-not-saved"}},
      {"the word in C is a comment",
       kC,
       Word(1, 4000),
       {"config-word-comment"}},
      {"code protection",
       kC,
       [](ProjectSettings& s) {
         s.ConfigWord = 1;
         // Two findings come from the one word: protection is on, and C can give the word only as
         // a comment.
         s.CodeProtect = 1;
       },
       {"code-protected", "config-word-comment"}},
      // Timers.
      {"timers with the prescaler on the watchdog",
       kC,
       [](ProjectSettings& s) {
         s.PSA = 1;
         // With the prescaler on the watchdog this is the one finding expected for the timer; no
         // timing error is reported beside it.
         s.TimerHandler[1] = "tick";
       },
       {"prescaler-on-watchdog"}},
      {"the watchdog without timers",
       kC,
       [](ProjectSettings& s) { s.PSA = 1; },
       {}},
      {"timers without an interrupt routine",
       kC,
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.T0IE_Handler = "";
         s.TimerHandler[0] = "tick";
         // An exact period leaves the absent interrupt routine as the only thing to report.
         s.TimerPeriod[0] = 6553600;
       },
       {"timers-without-interrupts"}},
      {"timers named with T0IE clear",
       kC,
       [](ProjectSettings& s) {
         s.T0IE = 0;
         s.TimerHandler[2] = "tick";
       },
       {"timers-need-t0ie"}},
      {"timers named with T0IE clear and no interrupt routine",
       kC,
       [](ProjectSettings& s) {
         s.T0IE = 0;
         s.UseInterrupt = 0;
         // Three things stand in the way of the timers here, yet one finding is expected:
         // timers-need-t0ie takes the place of prescaler-on-watchdog and
         // timers-without-interrupts. The default 1 sec period gives no timer-error-high either,
         // since the file holds no timer.
         s.PSA = 1;
         s.TimerHandler[0] = "tick";
       },
       {"timers-need-t0ie"}},
      {"T0IE clear without timer names",
       kC,
       [](ProjectSettings& s) { s.T0IE = 0; },
       {}},
      {"a timer 1.70 % early",
       kC,
       [](ProjectSettings& s) { s.TimerHandler[0] = "tick"; },
       {"timer-error-high"}},
      {"a timer within 1 %",
       kC,
       [](ProjectSettings& s) {
         s.TimerHandler[0] = "tick";
         // 6553600 divides into overflows with no remainder, so the error is 0.
         s.TimerPeriod[0] = 6553600;
       },
       {}},
      {"a count of 0 is an error, not a warning",
       kC,
       [](ProjectSettings& s) {
         s.TimerHandler[0] = "tick";
         // Shorter than one 65.54 msec overflow, so the count is cut to 0. Only the error is
         // expected, without a timer-error-high for the same timer.
         s.TimerPeriod[0] = 100;
       },
       {"timer-period-too-short"}},
      {"a count above 65025 is an error",
       kC,
       [](ProjectSettings& s) {
         s.TimerHandler[0] = "tick";
         s.TimerPeriod[0] = 99999999;
       },
       {"timer-period-too-long"}},
      // Routines.
      {"a task that is also a handler",
       kC,
       [](ProjectSettings& s) {
         s.UseTask = 1;
         s.Tasks[0] = "poll";
         // tmrHandler is the default name of the TMR0 overflow handler, so the second task clashes
         // with it without T0IE_Handler being set.
         s.Tasks[1] = "tmrHandler";
       },
       {"routine-reentered"}},
      {"a task that is also a timer handler",
       kC,
       [](ProjectSettings& s) {
         s.UseTask = 1;
         s.Tasks[0] = "poll";
         // Timer handlers count as interrupt code too, so sharing a name with a task is the same
         // hazard as for a source's own handler. The exact period on the next line keeps
         // timer-error-high away.
         s.TimerHandler[2] = "poll";
         s.TimerPeriod[2] = 6553600;
       },
       {"routine-reentered"}},
      // A handler that is also a task is called from the main loop.
      {"a task that is a handler outside any interrupt routine",
       kC,
       [](ProjectSettings& s) {
         // Re-entry needs an interrupt that can break into the main loop. With no interrupt
         // routine the shared name is harmless, and routine-reentered must stay out.
         s.UseInterrupt = 0;
         s.UseTask = 1;
         s.Tasks[0] = "tmrHandler";
       },
       {}},
      {"two handlers sharing a routine are not re-entered",
       kC,
       [](ProjectSettings& s) {
         s.EEIE = 1;
         // Both names are called from the one interrupt routine, and the hardware clears GIE on
         // entry, so one handler does not interrupt the other.
         s.EEIE_Handler = "tmrHandler";
       },
       {}},
      {"a 33-character label in assembler",
       kAsm,
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         // One character over the assembler's limit of 32; the next row sits exactly on it.
         s.T0IE_Handler = std::string(33, 'h');
       },
       {"label-too-long"}},
      {"32 characters are enough",
       kAsm,
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         s.T0IE_Handler = std::string(32, 'h');
       },
       {}},
      {"long names are C's business",
       kC,
       [](ProjectSettings& s) { s.T0IE_Handler = std::string(63, 'h'); },
       {}},
      {"a name that is not a name",
       kC,
       [](ProjectSettings& s) { s.T0IE_Handler = "x(); }"; },
       {"name-not-identifier"}},
      {"a mnemonic in assembler",
       kAsm,
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         // The mixed case shows that mnemonics are matched without regard to case.
         s.T0IE_Handler = "Movlw";
       },
       {"name-is-instruction"}},
      // RA4 drives only low.
      {"RA4 an output",
       kC,
       [](ProjectSettings& s) { s.PortA = 0x0F; },
       {"ra4-open-drain"}},
      // The main code's loop.
      {"no task list",
       kC,
       [](ProjectSettings& s) { s.UseTask = 0; },
       {"main-without-loop"}},
      {"no task list in assembler",
       kAsm,
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         // Clearing UseTask drops the whole list even though Tasks[0] still holds a name. The next
         // row gets the same finding from an empty name with UseTask left on.
         s.UseTask = 0;
       },
       {"main-without-loop"}},
      {"an empty task list",
       kC,
       [](ProjectSettings& s) { s.Tasks[0] = ""; },
       {"main-without-loop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s = Quiet();
    // Runs after Quiet(), so a row can override any baseline field.
    c.set(s);
    EXPECT_EQ(Codes(RunChecks(s, c.language)), c.codes);
  }
}

// Without the word the watchdog finding is a warning; with the word it is
// gone while the watchdog is off and a note while it is on.
TEST(RunChecks, TheWatchdogFindingFollowsTheConfigurationWord) {
  struct Case {
    int32_t config_word, watchdog;
    // A list rather than one value, so that an empty list can stand for no finding and a repeated
    // finding fails.
    std::vector<Severity> severities;  // of watchdog-not-configured
  } cases[] = {
      {0, 0, {Severity::kWarning}},
      {0, 1, {Severity::kWarning}},  // the word is not written at all
      {1, 0, {}},
      {1, 1, {Severity::kNote}},
  };
  for (const Case& c : cases) {
    // The same table holds for both languages, although C gives the word only as a comment.
    for (const OutputLanguage language : {kC, kAsm}) {
      SCOPED_TRACE(::testing::Message()
                   << "ConfigWord " << c.config_word << ", Watchdog "
                   << c.watchdog << ", language " << int(language));
      ProjectSettings s = Quiet();
      s.ConfigWord = c.config_word;
      s.Watchdog = c.watchdog;
      std::vector<Severity> severities;
      for (const Finding& f : RunChecks(s, language).findings) {
        if (f.code == "watchdog-not-configured") {
          severities.push_back(f.severity);
        }
      }
      EXPECT_EQ(severities, c.severities);
    }
  }
  // With the word written and the watchdog off, a quiet assembler file has
  // nothing left to say.
  ProjectSettings s = Quiet();
  // Takes away context-not-saved. Assembler is needed for an empty report, since in C the written
  // word would add config-word-comment.
  s.SaveContext = 1;
  s.ConfigWord = 1;
  EXPECT_TRUE(RunChecks(s, kAsm).findings.empty());
}

// The errors of a report must match FindRefusals in code, text and order. PS = 9 is outside 0 to 7
// and refused in both languages. Of the two task names, "int" is a C keyword and "End" an
// assembler directive, so each language refuses PS and one name, 2 in all.
TEST(RunChecks, ErrorsAreTheRefusalsOfGeneration) {
  ProjectSettings s = Quiet();
  s.PS = 9;
  s.UseTask = 1;
  s.Tasks[0] = "int";
  s.Tasks[1] = "End";
  for (const OutputLanguage language : {kC, kAsm}) {
    SCOPED_TRACE(static_cast<int>(language));
    // FindRefusals takes its language from the settings, while RunChecks takes it from its
    // argument, so both have to be given the same one.
    s.Language = language;
    const std::vector<Refusal> refusals = FindRefusals(s);
    // ASSERT stops the test here if the count differs, before the loop below uses it to index the
    // findings.
    ASSERT_EQ(refusals.size(), 2u);
    const CheckReport report = RunChecks(s, language);
    EXPECT_TRUE(report.HasErrors());
    // Errors come first in the report and in the order of FindRefusals, so the same index pairs
    // the two lists.
    for (size_t i = 0; i < refusals.size(); ++i) {
      EXPECT_EQ(report.findings[i].code, refusals[i].code);
      EXPECT_EQ(report.findings[i].severity, Severity::kError);
      EXPECT_EQ(report.findings[i].message, refusals[i].reason);
    }
  }
}

// Starts from the bare defaults instead of Quiet(), so that the missing task loop gives a second
// note. The fields are set in the order note, warning, warning, error, so a report that merely
// followed them would not match. The result must be 1 error, 3 warnings and 2 notes.
TEST(RunChecks, SortsErrorsWarningsAndNotes) {
  ProjectSettings s;
  s.PortA = 0;              // note: RA4 open drain
  s.GIE = 0;                // warning
  s.Clock = 20000;          // warning
  s.T0IE_Handler = "main";  // error
                            // warning: the watchdog
                            // notes: no task loop
  const CheckReport report = RunChecks(s, kC);
  std::vector<Severity> severities;
  for (const Finding& f : report.findings) severities.push_back(f.severity);
  EXPECT_EQ(severities,
            (std::vector<Severity>{Severity::kError, Severity::kWarning,
                                   Severity::kWarning, Severity::kWarning,
                                   Severity::kNote, Severity::kNote}));
  EXPECT_TRUE(report.HasErrors());
  EXPECT_TRUE(report.HasWarnings());
}

// Compares whole messages, so a change of wording, number or page name in the checks needs the
// same change here. Many rows differ only in which pages the settings hide: the advice must first
// name the box that brings a page back, then the change to make on it.
TEST(RunChecks, SentencesNameTheSettingAndWhatToDo) {
  struct Case {
    const char* what;
    OutputLanguage language;
    std::function<void(ProjectSettings&)> set;
    // The finding whose message is compared; other findings in the same report are ignored.
    std::string_view code;
    std::string message;
  } cases[] = {
      {"timer error with a better rate", kC,
       [](ProjectSettings& s) { s.TimerHandler[0] = "secondTick"; },
       "timer-error-high",
       "Timer 1 (secondTick) runs every 983.04 msec instead of 1 sec "
       "(-1.70 %), since it counts whole TMR0 overflows of 65.54 msec: choose "
       "the TMR0 rate 1:64 on the Prescaler page, which brings the largest "
       "timer error down to 0.06 % (this timer: 999.42 msec, -0.06 %)."},
      {"timer error without interrupts reaches the Prescaler page", kC,
       [](ProjectSettings& s) {
         // The better rate comes from repeating the count at 1:64: an overflow is 16.384 msec,
         // 1000 / 16.384 = 61.04 is cut to 61, and 61 * 16.384 = 999.42 msec, 0.06 % short. With
         // interrupts off the Prescaler page cannot be reached, so the advice starts on the Start
         // page.
         s.UseInterrupt = 0;
         s.TimerHandler[0] = "secondTick";
       },
       "timer-error-high",
       "Timer 1 (secondTick) runs every 983.04 msec instead of 1 sec "
       "(-1.70 %), since it counts whole TMR0 overflows of 65.54 msec: tick "
       "\"Will you use interrupts\" on the Start page, then choose the TMR0 "
       "rate 1:64 on the Prescaler page, which brings the largest timer error "
       "down to 0.06 % (this timer: 999.42 msec, -0.06 %)."},
      {"timer error on an external clock suggests no rate", kC,
       [](ProjectSettings& s) {
         // The msec figures hold only for the instruction clock, so the text turns to "would run"
         // and offers no rate.
         s.T0CS = 1;
         s.TimerHandler[0] = "secondTick";
       },
       "timer-error-high",
       "Timer 1 (secondTick) would run every 983.04 msec instead of 1 sec "
       "(-1.70 %) on the instruction clock, since it counts whole TMR0 "
       "overflows of 65.54 msec there, but TMR0 counts the RA4/T0CKI pin, so "
       "no TMR0 rate is suggested: choose a period that is a whole number of "
       "overflows on the Timers page if the error matters."},
      {"timer error where no rate comes within 1 %", kC,
       [](ProjectSettings& s) {
         // At 32 kHz an instruction takes 125 usec, and PS = 0 is 1:2, so an overflow takes 256 *
         // 2 * 125 usec = 64 msec. 1000 / 64 = 15.625 is cut to 15, giving 960 msec; rounding
         // would give 16 and 1024 msec. The slower rates only make the overflow longer, so none is
         // offered.
         s.Clock = 32;
         s.PS = 0;
         s.TimerHandler[0] = "secondTick";
       },
       "timer-error-high",
       "Timer 1 (secondTick) runs every 960.00 msec instead of 1 sec "
       "(-4.00 %), since it counts whole TMR0 overflows of 64.00 msec: no "
       "TMR0 rate does better for all timers in use, so choose a period that "
       "is a whole number of overflows on the Timers page if the error "
       "matters."},
      {"re-entered routine", kC,
       [](ProjectSettings& s) {
         s.UseTask = 1;
         // Messages count from 1, so Tasks[0] is called task 1, just as TimerHandler[0] is Timer
         // 1.
         s.Tasks[0] = "tmrHandler";
       },
       "routine-reentered",
       "\"tmrHandler\" is both the TMR0 overflow interrupt handler and task 1 "
       "of the task list, so an interrupt can call it while the main loop is "
       "inside it: give the two roles routines of their own."},
      {"timer error where no rate comes within 1 %, from any page", kC,
       [](ProjectSettings& s) {
         // The Timers page is hidden without interrupts, so even the advice to change the period
         // has to begin on the Start page.
         s.UseInterrupt = 0;
         s.Clock = 32;
         s.PS = 0;
         s.TimerHandler[0] = "secondTick";
       },
       "timer-error-high",
       "Timer 1 (secondTick) runs every 960.00 msec instead of 1 sec "
       "(-4.00 %), since it counts whole TMR0 overflows of 64.00 msec: no "
       "TMR0 rate does better for all timers in use, so tick \"Will you use "
       "interrupts\" on the Start page, then choose a period that is a whole "
       "number of overflows on the Timers page if the error matters."},
      {"context not saved", kAsm, [](ProjectSettings&) {}, "context-not-saved",
       "The interrupt routine does not save W and STATUS, so every interrupt "
       "changes them under the code it interrupts, and its handlers run in "
       "whatever register bank that code was in (in bank 1 a write to PORTB "
       "lands in TRISB): tick \"Save Context\" on the Interrupts page."},
      {"main without a loop in C", kC,
       [](ProjectSettings& s) { s.Tasks[0] = ""; }, "main-without-loop",
       "No task list is set, so the generated main function has no loop and "
       "returns past the reminder comment to whatever the compiler puts "
       "after main: write an endless loop (while( 1 ) { }) where the file "
       "says \"Don't forget to insert your code here!!!\", or name tasks on "
       "the Tasks page, which writes it."},
      {"main without a loop in assembler, the Tasks page hidden", kAsm,
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         // With UseTask clear the Tasks page is hidden, so the advice names the Start page first.
         // The C row above leaves UseTask on and goes straight to the Tasks page.
         s.UseTask = 0;
       },
       "main-without-loop",
       "No task list is set, so the generated main code has no loop and runs "
       "on past the reminder comment into the code after it (the first "
       "routine, whose return pops an empty stack, or the end of the "
       "program): write an endless loop (a label and a goto to it) where the "
       "file says \"Don't forget to insert your code here!!!\", or tick "
       "\"Will you use multiple task system\" on the Start page, then name "
       "tasks on the Tasks page, which writes it."},
      {"timers with T0IE clear", kC,
       [](ProjectSettings& s) {
         s.T0IE = 0;
         // The empty middle name marks an unused timer and must not appear in the list.
         s.TimerHandler = {"tick", "", "tock"};
       },
       "timers-need-t0ie",
       "The software timers (\"tick\", \"tock\") are counted in the TMR0 "
       "overflow interrupt, but \"Timer Overflow interrupt\" (T0IE) is "
       "clear, so the file holds no timer at all: tick \"Timer Overflow "
       "interrupt\" on the Interrupts page, then keep the timers or clear "
       "their handler names on the Timers page."},
      {"timers with T0IE clear, no interrupts and the prescaler elsewhere", kC,
       [](ProjectSettings& s) {
         s.T0IE = 0;
         s.UseInterrupt = 0;
         // All three obstacles are set, so the advice must list every step in the order the pages
         // open: interrupts, then T0IE, then the prescaler.
         s.PSA = 1;
         s.TimerHandler[1] = "tick";
       },
       "timers-need-t0ie",
       "The software timers (\"tick\") are counted in the TMR0 overflow "
       "interrupt, but \"Timer Overflow interrupt\" (T0IE) is clear, so the "
       "file holds no timer at all: tick \"Will you use interrupts\" on the "
       "Start page, tick \"Timer Overflow interrupt\" on the Interrupts page "
       "and choose \"Prescaler assigned to TMR0\" on the Prescaler page, "
       "then keep the timers or clear their handler names on the Timers "
       "page."},
      {"one handler never called", kC,
       [](ProjectSettings& s) { s.UseInterrupt = 0; }, "handlers-never-called",
       "The file writes an empty routine for the TMR0 overflow interrupt "
       "handler \"tmrHandler\", but no interrupt routine, so nothing calls "
       "it: tick \"Will you use interrupts\" on the Start page if it is to "
       "run."},
      {"handlers never called, a shared name once", kC,
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.EEIE = s.RBIE = 1;
         // T0IE is on by default, so three sources are enabled but two share tmrHandler. The
         // shared name is listed once, under the EEPROM write interrupt and not under TMR0.
         s.EEIE_Handler = "tmrHandler";
       },
       "handlers-never-called",
       "The file writes empty routines for the EEPROM write interrupt handler "
       "\"tmrHandler\", the RB port change interrupt handler "
       "\"rbieHandler\", but no interrupt routine, so nothing calls them: "
       "tick \"Will you use interrupts\" on the Start page if they are to "
       "run."},
      {"watchdog prescaled", kC,
       [](ProjectSettings& s) {
         s.PSA = 1;
         // The watchdog period is 18 msec times the prescaler rate, which for the watchdog is 2 to
         // the power PS: 18 * 128 = 2304 msec. With the prescaler on TMR0, as in the next row, it
         // stays at 18 msec.
         s.PS = 7;
       },
       "watchdog-not-configured",
       "The file writes no configuration word, and an erased PIC16C84 has the "
       "watchdog on and the RC oscillator selected: the watchdog, which the "
       "file never clears, resets the chip about every 2304 msec, so a "
       "software timer longer than that never runs, and the chip runs at "
       "whatever rate its RC network gives: tick \"Write the configuration "
       "word\" on the Processor page and choose your oscillator there, "
       "leaving \"Watchdog timer\" unticked (or ticked, for a main loop that "
       "clears it with CLRWDT)."},
      {"watchdog without the prescaler, on the PIC16F84A", kAsm,
       [](ProjectSettings& s) { s.Processor = 1; }, "watchdog-not-configured",
       "The file writes no configuration word, and an erased PIC16F84A has "
       "the watchdog on and the RC oscillator selected: the watchdog, which "
       "the file never clears, resets the chip about every 18 msec, so a "
       "software timer longer than that never runs, and the chip runs at "
       "whatever rate its RC network gives: tick \"Write the configuration "
       "word\" on the Processor page and choose your oscillator there, "
       "leaving \"Watchdog timer\" unticked (or ticked, for a main loop that "
       "clears it with CLRWDT)."},
      {"watchdog on in the word", kAsm,
       [](ProjectSettings& s) {
         s.ConfigWord = 1;
         s.Watchdog = 1;
         s.PSA = 1;
         // PS = 3 gives the watchdog 1:8, so 18 * 8 = 144 msec.
         s.PS = 3;
       },
       "watchdog-not-configured",
       "The configuration word turns the watchdog on, and the file never "
       "clears it, so it resets the chip about every 144 msec unless the "
       "firmware clears it more often: put a CLRWDT in the main loop, or "
       "untick \"Watchdog timer\" on the Processor page."},
      {"the PIC16C84 above its rating", kC,
       [](ProjectSettings& s) { s.Clock = 16000; }, "clock-above-rating",
       "The clock rate of 16000 kHz is above 10000 kHz, the PIC16C84's rated "
       "maximum, so the chip may not run reliably: use an oscillator of at "
       "most 10000 kHz and enter its rate on the Timers page, or choose the "
       "PIC16F84A, rated to 20000 kHz, on the Processor page."},
      {"the PIC16F84A above its rating, the Timers page hidden", kC,
       [](ProjectSettings& s) {
         s.Processor = 1;
         s.Clock = 25000;
         // Assigning the prescaler to the watchdog hides the Timers page, so the advice goes
         // through the Prescaler page first. Unlike the PIC16C84 row, no faster processor is
         // suggested.
         s.PSA = 1;
       },
       "clock-above-rating",
       "The clock rate of 25000 kHz is above 20000 kHz, the PIC16F84A's rated "
       "maximum, so the chip may not run reliably: use an oscillator of at "
       "most 20000 kHz and choose \"Prescaler assigned to TMR0\" on the "
       "Prescaler page, then enter its rate on the Timers page."},
      {"XT above 4 MHz", kAsm,
       [](ProjectSettings& s) {
         s.Processor = 1;
         s.ConfigWord = 1;
         // Oscillator is left at its default, XT. 20000 kHz lies above the 4000 kHz limit of XT,
         // so HS is the type to suggest.
         s.Clock = 20000;
       },
       "oscillator-mismatch",
       "The configuration word selects the XT oscillator, which is for "
       "crystals up to 4000 kHz, but the clock rate is 20000 kHz, so the "
       "oscillator may not start or may not run at its crystal's rate: choose "
       "\"HS (above 4 MHz)\" on the Processor page, or enter the crystal's "
       "rate on the Timers page."},
      {"HS below 4 MHz", kAsm,
       [](ProjectSettings& s) {
         s.ConfigWord = 1;
         s.Oscillator = 2;
         // 32 kHz is within the 200 kHz limit of LP, so LP is suggested, although XT has no lower
         // limit in these checks.
         s.Clock = 32;
       },
       "oscillator-mismatch",
       "The configuration word selects the HS oscillator, which is for "
       "crystals of 4000 kHz and above, but the clock rate is 32 kHz, so the "
       "oscillator may not start or may not run at its crystal's rate: choose "
       "\"LP (up to 200 kHz)\" on the Processor page, or enter the crystal's "
       "rate on the Timers page."},
      {"LP above 200 kHz", kAsm,
       [](ProjectSettings& s) {
         s.ConfigWord = 1;
         s.Oscillator = 0;
         // The default 4000 kHz is too fast for LP but just within XT, so XT is suggested.
         // Clearing UseInterrupt hides the Timers page and brings in the Start page step.
         s.UseInterrupt = 0;
       },
       "oscillator-mismatch",
       "The configuration word selects the LP oscillator, which is for "
       "crystals up to 200 kHz, but the clock rate is 4000 kHz, so the "
       "oscillator may not start or may not run at its crystal's rate: choose "
       "\"XT (up to 4 MHz)\" on the Processor page, or tick \"Will you use "
       "interrupts\" on the Start page, then enter the crystal's rate on the "
       "Timers page."},
      {"code protection", kAsm,
       [](ProjectSettings& s) {
         s.ConfigWord = 1;
         s.CodeProtect = 1;
       },
       "code-protected",
       "The configuration word turns code protection on, so the program "
       "cannot be read back from the chip, only erased and written anew: "
       "untick \"Code protection\" on the Processor page while the firmware "
       "is still being developed."},
      {"the word in C", kC,
       [](ProjectSettings& s) {
         s.Processor = 1;
         // The 0x3FF1 in the message is the word for the defaults that remain: XT oscillator,
         // watchdog off and code protection off. A change to one of those defaults changes this
         // number.
         s.ConfigWord = 1;
       },
       "config-word-comment",
       "The C dialect has no standard way to set the configuration word, so "
       "the file gives it as a comment only (0x3FF1 for the PIC16F84A): set "
       "that word with your compiler's or your programmer's configuration "
       "option, or the chip keeps its erased word, with the watchdog on and "
       "the RC oscillator."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s = Quiet();
    c.set(s);
    const CheckReport report = RunChecks(s, c.language);
    bool found = false;
    for (const Finding& f : report.findings) {
      if (f.code != c.code) continue;
      // Without this flag a row whose finding is absent would compare nothing and pass.
      found = true;
      EXPECT_EQ(f.message, c.message);
    }
    EXPECT_TRUE(found) << c.code;
  }
}

// Checks the form of the messages and not their content, so a new finding is covered once one of
// these settings sets it off. Three sets are needed because some findings exclude each other, such
// as those for timers with T0IE set and with it clear.
TEST(RunChecks, EveryFindingIsOneSentenceWithACode) {
  // Two sets of settings that set off nearly every finding between them.
  ProjectSettings s;
  s.T0CS = 1;
  s.INTE = s.RBIE = 1;
  s.GIE = 0;
  s.Clock = 12000;
  s.RBIE_Handler = "";
  s.TimerHandler = {"t1", "t2", "fast"};
  // The second period is too long and the third shorter than one overflow, so both timer errors
  // appear in one report.
  s.TimerPeriod = {10000, 99999999, 10};
  s.UseTask = 1;
  // t1 is also the first timer's handler, which sets off routine-reentered.
  s.Tasks[0] = "t1";
  // 40 characters are over the assembler's limit of 32, for label-too-long.
  s.Tasks[1].Assign(std::string(40, 'x'));
  ProjectSettings t;
  t.UseInterrupt = t.T0IE = 0;
  t.EEIE = 1;
  t.TimerHandler[0] = "tick";
  // And one that sets off the findings of the configuration word.
  ProjectSettings u;
  // 16000 kHz is above both the PIC16C84's 10000 kHz rating and the 200 kHz limit of LP. With the
  // watchdog, code protection and the word as a C comment, that makes the five findings asked for
  // below.
  u.Clock = 16000;
  u.ConfigWord = u.Watchdog = u.CodeProtect = 1;
  u.Oscillator = 0;
  const CheckReport reports[] = {RunChecks(s, kAsm), RunChecks(t, kAsm),
                                 RunChecks(u, kC)};
  // Lower limits, so that findings may be added freely while the loops below cannot pass on
  // reports that have become nearly empty.
  ASSERT_GE(reports[0].findings.size(), 12u);
  ASSERT_GE(reports[1].findings.size(), 4u);
  ASSERT_GE(reports[2].findings.size(), 5u);
  for (const CheckReport& report : reports) {
    for (const Finding& f : report.findings) {
      SCOPED_TRACE(f.message);
      ASSERT_FALSE(f.code.empty());
      // Holds codes to lower-case letters, digits and hyphens, the kebab-case that checks.h
      // promises.
      for (const char ch : f.code) {
        EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                    ch == '-');
      }
      EXPECT_EQ(f.message.back(), '.');
      EXPECT_EQ(f.message.find('\n'), std::string::npos);
      // A period followed by a space would start a second sentence. Decimal points such as the one
      // in 0.06 pass, since no space follows them.
      EXPECT_EQ(f.message.find(". "), std::string::npos);
    }
  }
}

// These words are part of what users read, so renaming an enumerator must not change them.
TEST(SeverityName, IsTheWordTheReportsShow) {
  EXPECT_EQ(SeverityName(Severity::kError), "error");
  EXPECT_EQ(SeverityName(Severity::kWarning), "warning");
  EXPECT_EQ(SeverityName(Severity::kNote), "note");
}

}  // namespace
}  // namespace brisk
