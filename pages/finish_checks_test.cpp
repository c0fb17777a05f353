/*
 * Compares the text of FinishChecks and ChecksHeading with whole expected strings, so line ends,
 * blanks and the order of sections all count. The first test sends real settings through RunChecks
 * and therefore also depends on the wording of the checks; the others fill a CheckReport by hand
 * and see the formatting alone.
 */
#include "pages/finish_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

// Written out here apart from the constant in the code under test, so a changed width there fails
// the tests.
const std::string kIndent(17, ' ');

TEST(FinishChecks, ListsTheTimerPeriodsAndTheFindings) {
  ProjectSettings s;
  s.PortA = 0x10;
  // The second timer has no handler name, so neither its period nor a finding about it is
  // expected, and "fast" is still called Timer 3.
  s.TimerHandler = {"secondTick", "", "fast"};
  // Counted in tenths of a millisecond: 10000 is the 1 sec of the first warning and 100 the 10
  // msec of the first error. The nearest that whole overflows of 65.536 msec come to 1 sec is 15
  // of them, 983.04 msec, which is 1.70 % short.
  s.TimerPeriod = {10000, 20000, 100};
  // Clashes with the generated main function and so brings the second error.
  s.T0IE_Handler = "main";
  EXPECT_EQ(
      FinishChecks(RunChecks(s, OutputLanguage::kC)),
      "\r\n"
      "Timer periods:\r\n" +
          kIndent + "secondTick: 983.04msec (-1.70 %)\r\n" + kIndent +
          "fast: cannot be counted, see Checks\r\n"
          "\r\n"
          "Checks: 2 errors, 2 warnings, 1 note\r\n" +
          kIndent +
          "error: Timer 3 (fast) has a period of 10 msec, shorter than one "
          "TMR0 overflow, so its handler would never run; at 4000 kHz with "
          "the TMR0 rate 1:256 a timer can count periods from 66 msec to 4261 "
          "sec: lengthen its period on the Timers page, or clear its handler "
          "name.\r\n" +
          kIndent +
          "error: The TMR0 overflow interrupt handler is named \"main\", which "
          "the generated file defines or uses itself: rename it on the "
          "Interrupt handlers page.\r\n" +
          kIndent +
          "warning: Timer 1 (secondTick) runs every 983.04 msec instead of 1 "
          "sec (-1.70 %), since it counts whole TMR0 overflows of 65.54 msec: "
          "choose the TMR0 rate 1:2 on the Prescaler page, which brings the "
          "largest timer error down to 2.72 % (this timer: 999.94 msec, -0.01 "
          "%).\r\n" +
          kIndent +
          "warning: The file writes no configuration word, and an erased "
          "PIC16C84 has the watchdog on and the RC oscillator selected: the "
          "watchdog, which the file never clears, resets the chip about every "
          "18 msec, so a software timer longer than that never runs, and the "
          "chip runs at whatever rate its RC network gives: tick \"Write the "
          "configuration word\" on the Processor page and choose your "
          "oscillator there, leaving \"Watchdog timer\" unticked (or ticked, "
          "for a main loop that clears it with CLRWDT).\r\n" +
          kIndent +
          "note: No task list is set, so the generated main function has no "
          "loop and returns past the reminder comment to whatever the "
          "compiler puts after main: write an endless loop (while( 1 ) { }) "
          "where the file says \"Don't forget to insert your code here!!!\", "
          "or tick \"Will you use multiple task system\" on the Start page, "
          "then name tasks on the Tasks page, which writes it.\r\n");
}

TEST(FinishChecks, LeavesOutASectionWithNoLines) {
  CheckReport report;
  EXPECT_EQ(FinishChecks(report), "");

  // The first field, "x", does not appear in the expected text: only the severity and the sentence
  // are shown.
  report.findings.push_back({"x", Severity::kWarning, "Mind the gap."});
  EXPECT_EQ(FinishChecks(report), "\r\nChecks: 1 warning\r\n" + kIndent +
                                      "warning: Mind the gap.\r\n");

  // With the findings gone the Checks section must vanish, heading included, while the timer
  // section stands alone.
  report.findings.clear();
  TimerPlanEntry late;
  late.handler = "late";
  late.counters = {3};
  late.achieved_ms = 1000.25;
  // Printed as +0.03: rounded to two decimals, and with a sign even when the error is positive.
  late.error_percent = 0.025;
  report.plan.timers.push_back(late);
  EXPECT_EQ(FinishChecks(report), "\r\nTimer periods:\r\n" + kIndent +
                                      "late: 1000.25msec (+0.03 %)\r\n");
}

TEST(ChecksHeading, CountsEachSeverityThatHasFindingsErrorsFirst) {
  // The last case has no findings and expects no blank after the colon, since the blank is written
  // together with the first count. FinishChecks does not ask for a heading then.
  const struct {
    std::vector<Severity> findings;
    const char* heading;
  } cases[] = {
      {{Severity::kError, Severity::kWarning, Severity::kWarning,
        Severity::kWarning, Severity::kNote, Severity::kNote},
       "Checks: 1 error, 3 warnings, 2 notes"},
      {{Severity::kNote}, "Checks: 1 note"},
      {{Severity::kError, Severity::kError}, "Checks: 2 errors"},
      {{Severity::kWarning, Severity::kNote}, "Checks: 1 warning, 1 note"},
      {{}, "Checks:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    CheckReport report;
    for (Severity severity : c.findings)
      report.findings.push_back({"x", severity, "Something."});
    EXPECT_EQ(ChecksHeading(report), c.heading);
  }
}

}  // namespace
}  // namespace brisk
