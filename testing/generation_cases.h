#ifndef BRISK_TESTING_GENERATION_CASES_H_
#define BRISK_TESTING_GENERATION_CASES_H_

// Test data shared by the tests of generation and of writing the file:
// settings that the README and the tests walk through, and the settings
// that cannot be generated with the reason each gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codegen/generate_text.h"
#include "settings/project_settings.h"

namespace brisk {

// Whether `piece` occurs in `text`.
inline bool Holds(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

inline std::string Generate(const ProjectSettings& settings) {
  std::string out;
  const Result<GenerateStatus> result = GenerateText(settings, out);
  EXPECT_EQ(result.status, GenerateStatus::kWritten) << result.reason;
  EXPECT_EQ(result.reason, "");
  return out;
}

// The Overview's typical run: no settings file, a handler for timer 1 with
// its period of one second.
inline ProjectSettings TypicalRun(OutputLanguage language) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  s.Language = language;
  return s;
}

// Every source with a handler, context saving, three timers of which the
// second needs two counter levels, tasks with duplicates, pull-ups on.
inline ProjectSettings EverythingOn(OutputLanguage language) {
  ProjectSettings s;
  s.Language = language;
  s.UseInterrupt = s.UseTask = s.PullUp = s.SaveContext = 1;
  s.GIE = s.EEIE = s.T0IE = s.INTE = s.RBIE = 1;
  s.INTEDG = 0;
  s.T0SE = 1;
  s.PS = 5;
  s.PortA = 0x13;
  s.PortB = 0xF0;
  s.EEIE_Handler = "eeWrite";
  s.INTE_Handler = "extInt";
  s.RBIE_Handler = "portChange";
  s.TimerHandler = {"blink", "beep", "scan"};
  s.TimerPeriod = {10000, 50000, 2500};  // 61, 305 = 5 * 61 and 15 overflows
  const char* tasks[] = {"readKeys", "updateDisplay", "readKeys",
                         "extInt",   "blink",         "log"};
  for (int t = 0; t < 6; ++t) s.Tasks[t] = tasks[t];
  return s;
}

struct RefusalCase {
  const char* what;
  void (*set)(ProjectSettings&);
  std::string reason;
};

inline const RefusalCase kRefusals[] = {
    {"PS above 7", [](ProjectSettings& s) { s.PS = 9; },
     "The prescaler rate index PS is 9; it must be 0 to 7 (the bits PS2 to "
     "PS0 of the OPTION register). Choose a prescaler rate on the Prescaler "
     "page, or correct PS in the settings file."},
    {"PS negative", [](ProjectSettings& s) { s.PS = -1; },
     "The prescaler rate index PS is -1; it must be 0 to 7 (the bits PS2 to "
     "PS0 of the OPTION register). Choose a prescaler rate on the Prescaler "
     "page, or correct PS in the settings file."},
    {"PS checked with the prescaler on the watchdog",
     [](ProjectSettings& s) {
       s.PS = 8;
       s.PSA = 1;
     },
     "The prescaler rate index PS is 8; it must be 0 to 7 (the bits PS2 to "
     "PS0 of the OPTION register). Choose a prescaler rate on the Prescaler "
     "page, or correct PS in the settings file."},
    {"PS from the file beyond 16 bits",
     [](ProjectSettings& s) {
       s.PS = -1;  // the low 16 bits of the value below
       s.PSText = "2147483647";
     },
     "The prescaler rate index PS is 2147483647; it must be 0 to 7 (the bits "
     "PS2 to PS0 of the OPTION register). Choose a prescaler rate on the "
     "Prescaler page, or correct PS in the settings file."},
    {"PS from the file whose low 16 bits look valid",
     [](ProjectSettings& s) {
       s.PS = 7;
       s.PSText = "65543";
     },
     "The prescaler rate index PS is 65543; it must be 0 to 7 (the bits PS2 "
     "to PS0 of the OPTION register). Choose a prescaler rate on the "
     "Prescaler page, or correct PS in the settings file."},
    {"PS 8 with interrupts off: the Prescaler page is reached from Start",
     [](ProjectSettings& s) {
       s.PS = 8;
       s.UseInterrupt = 0;
     },
     "The prescaler rate index PS is 8; it must be 0 to 7 (the bits PS2 to "
     "PS0 of the OPTION register). Tick \"Will you use interrupts\" on the "
     "Start page, then choose a prescaler rate on the Prescaler page, or "
     "correct PS in the settings file."},
    {"timer 1 above 65025 overflows",
     [](ProjectSettings& s) {
       s.TimerHandler[0] = "slow";
       s.TimerPeriod[0] = 6000000;
       s.PS = 0;
     },
     "Timer 1 (slow) has a period of 600 sec, which needs 1171875 TMR0 "
     "overflows where its two 8-bit counters hold at most 65025; at 4000 kHz "
     "with the TMR0 rate 1:2 a timer can count periods from 1 msec to 33 sec: "
     "shorten its period on the Timers page, or clear its handler name."},
    {"timer 3 above 65025 overflows without an interrupt routine",
     [](ProjectSettings& s) {
       s.UseInterrupt = 0;
       s.TimerHandler[2] = "slow";
       s.TimerPeriod[2] = 100000000;
       s.Clock = 20000;
     },
     "Timer 3 (slow) has a period of 10000 sec, which needs 762939 TMR0 "
     "overflows where its two 8-bit counters hold at most 65025; at 20000 kHz "
     "with the TMR0 rate 1:256 a timer can count periods from 14 msec to 852 "
     "sec: tick \"Will you use interrupts\" on the Start page, then shorten "
     "its period on the Timers page, or clear its handler name."},
    {"count 0: a period shorter than one overflow",
     [](ProjectSettings& s) {
       s.TimerHandler[1] = "fast";
       s.TimerPeriod[1] = 100;
     },
     "Timer 2 (fast) has a period of 10 msec, shorter than one TMR0 overflow, "
     "so its handler would never run; at 4000 kHz with the TMR0 rate 1:256 a "
     "timer can count periods from 66 msec to 4261 sec: lengthen its period "
     "on the Timers page, or clear its handler name."},
    {"count 0: tenths are dropped before counting",
     [](ProjectSettings& s) {
       s.TimerHandler[0] = "t";
       s.TimerPeriod[0] = 5;
       s.PS = 0;
     },
     "Timer 1 (t) has a period of 0.5 msec, shorter than one TMR0 overflow, "
     "so its handler would never run; at 4000 kHz with the TMR0 rate 1:2 a "
     "timer can count periods from 1 msec to 33 sec: lengthen its period on "
     "the Timers page, or clear its handler name."},
    {"count 0 on a page the settings hide",
     [](ProjectSettings& s) {
       s.UseInterrupt = 0;
       s.TimerHandler[0] = "fast";
       s.TimerPeriod[0] = 10;
     },
     "Timer 1 (fast) has a period of 1 msec, shorter than one TMR0 overflow, "
     "so its handler would never run; at 4000 kHz with the TMR0 rate 1:256 a "
     "timer can count periods from 66 msec to 4261 sec: tick \"Will you use "
     "interrupts\" on the Start page, then lengthen its period on the Timers "
     "page, or clear its handler name."},
    {"negative period",
     [](ProjectSettings& s) {
       s.TimerHandler[1] = "back";
       s.TimerPeriod[1] = -10000;
     },
     "Timer 2 (back) has a negative period of -1 sec; at 4000 kHz with the "
     "TMR0 rate 1:256 a timer can count periods from 66 msec to 4261 sec: "
     "lengthen its period on the Timers page, or clear its handler name."},
    {"no clock",
     [](ProjectSettings& s) {
       s.TimerHandler = {"", "", "tick"};
       s.Clock = 0;
     },
     "The clock rate must be set: at 0 kHz timer 3 (tick) cannot be counted; "
     "enter the oscillator's clock rate in kHz on the Timers page."},
    {"negative clock",
     [](ProjectSettings& s) {
       s.TimerHandler = {"a", "b", ""};
       s.Clock = -4000;
     },
     "The clock rate must be set: at -4000 kHz timer 1 (a) cannot be "
     "counted; enter the oscillator's clock rate in kHz on the Timers page."},
    {"a task that is code",
     [](ProjectSettings& s) {
       s.UseTask = 1;
       s.Tasks[0] = "x(); } int pwn( void ) { return 0; } void y";
     },
     "Task 1 of the task list is named \"x(); } int pwn( void ) { return 0; "
     "} void y\", which is not a routine name (a name starts with a letter "
     "or \"_\" and goes on with letters, digits and \"_\" only): rename it "
     "on the Tasks page."},
    {"an assembler handler with a tab",
     [](ProjectSettings& s) {
       s.Language = OutputLanguage::kAsm;
       s.T0IE_Handler = "tick\tnop";
     },
     "The TMR0 overflow interrupt handler is named \"tick\\tnop\", which "
     "is not a routine name (a name starts with a letter or \"_\" and goes "
     "on with letters, digits and \"_\" only): rename it on the Interrupt "
     "handlers page."},
    {"a directive as a task in assembler",
     [](ProjectSettings& s) {
       s.Language = OutputLanguage::kAsm;
       s.UseTask = 1;
       s.Tasks[0] = "poll";
       s.Tasks[1] = "End";
     },
     "Task 2 of the task list is named \"End\", which the assembler reads as "
     "the directive END whatever its case: rename it on the Tasks page."},
    {"main as a timer handler",
     [](ProjectSettings& s) { s.TimerHandler[0] = "main"; },
     "Timer 1's handler is named \"main\", which the generated file defines "
     "or uses itself: rename it on the Timers page."},
    {"a processor the file names that is no chip",
     [](ProjectSettings& s) {
       s.Processor = 2;
       s.UnfitNumbers = {{"Processor", "2"}};
     },
     "The settings file gives Processor as 2, but it must be 0 (PIC16C84) or "
     "1 (PIC16F84A): choose the processor on the Processor page, or correct "
     "Processor in the settings file."},
    {"an oscillator outside the four, while the word is not written",
     [](ProjectSettings& s) {
       s.Oscillator = 7;
       s.UnfitNumbers = {{"Oscillator", "7"}};
     },
     "The settings file gives Oscillator as 7, but it must be 0 (LP), 1 "
     "(XT), 2 (HS) or 3 (RC): tick \"Write the configuration word\", then "
     "choose the oscillator on the Processor page, or correct Oscillator in "
     "the settings file."},
    {"a watchdog flag outside 0 and 1, with the word written",
     [](ProjectSettings& s) {
       s.ConfigWord = 1;
       s.Watchdog = 2;
       s.UnfitNumbers = {{"Watchdog", "2"}};
     },
     "The settings file gives Watchdog as 2, but it must be 0 (off) or 1 "
     "(on): tick or untick \"Watchdog timer\" on the Processor page, or "
     "correct Watchdog in the settings file."},
    {"a bit name of the PIC16F84A's include file as a task",
     [](ProjectSettings& s) {
       s.Processor = 1;
       s.UseTask = 1;
       s.Tasks[0] = "RB0";
     },
     "Task 1 of the task list is named \"RB0\", which is the PIC16F84A "
     "register or bit RB0 of p16f84a.inc: rename it on the Tasks page."},
};

}  // namespace brisk

#endif  // BRISK_TESTING_GENERATION_CASES_H_
