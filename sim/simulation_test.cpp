// Runs generated files in gpsim: what the simulated chip does must be what
// the timer plan and the Finish summary say.

#include "sim/simulation.h"

#include <gtest/gtest.h>

#include "codegen/generate_text.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

#ifndef BRISK_GPASM
#error "BRISK_GPASM names the gpasm program"
#endif
#ifndef BRISK_GPSIM
#error "BRISK_GPSIM names the gpsim program"
#endif

namespace brisk {
namespace {

// TMPDIR set to a folder of the test's own, so that the test sees what a
// simulation leaves behind.
class Simulation : public ::testing::Test {
 protected:
  // Runs after each test body while tmp_ still exists, so runs that fail or are cancelled must
  // also clear their folder.
  void TearDown() override {
    EXPECT_TRUE(FolderEntries(tmp_.Path()).empty())
        << "the simulation left files behind";
  }

  // Tests may change the returned subject before running it. That makes the expectation differ
  // from the file, or the file from the expectation, without touching the settings.
  static SimulationSubject Subject(const ProjectSettings& s) {
    SimulationSubject subject;
    const Result<PrepareStatus> prepared =
        PrepareSimulation(s, PlanTimers(s), subject);
    EXPECT_TRUE(prepared.ok()) << prepared.reason;
    return subject;
  }

  static SimulationOptions Tools() {
    SimulationOptions options;
    options.gpasm = BRISK_GPASM;
    options.gpsim = BRISK_GPSIM;
    return options;
  }

  // Expects the run to finish, not to agree: a wrong period, a reached cap or a chip reset still
  // ends with kDone and shows up in the report's differences. Tests of runs that fail or are
  // cancelled call RunSimulation themselves.
  static SimulationReport Run(const SimulationSubject& subject,
                              SimulationOptions options = Tools()) {
    SimulationReport report;
    const Result<SimStatus> ran = RunSimulation(subject, options, report);
    EXPECT_EQ(ran.status, SimStatus::kDone) << ran.reason;
    return report;
  }

  // tmp_ must be declared before tmpdir_, whose initialiser reads its path. Members are destroyed
  // in reverse order, so the variable's guard goes before the folder does.
  TempDir tmp_;
  ScopedEnv tmpdir_{"TMPDIR", tmp_.Path()};
};

// Every routine timed at its plan's period, every register as the Finish
// summary says.
void ExpectAgreement(const SimulationSubject& subject,
                     const SimulationReport& report) {
  EXPECT_TRUE(report.Agrees()) << ::testing::PrintToString(report.differences);
  EXPECT_TRUE(report.initialised);
  EXPECT_FALSE(report.cap_reached);
  // The sizes are asserted before the loops, since an empty report would otherwise pass them
  // without a single check. An ASSERT here leaves only this helper, and the calling test goes on.
  ASSERT_EQ(report.timings.size(), subject.routines.size());
  for (const RoutineTiming& t : report.timings) {
    SCOPED_TRACE(RoutineName(t.routine));
    // A routine that cannot be timed has no verdict at all, neither true nor false, so it does not
    // count against the agreement.
    if (!t.routine.not_timed.empty()) {
      EXPECT_FALSE(t.agrees.has_value());
      continue;
    }
    EXPECT_EQ(t.agrees, true);
    ASSERT_EQ(t.calls.size(), static_cast<size_t>(kCallsTimed));
    // Four calls give three intervals, and each must equal the plan to the cycle. The start does
    // not matter, because the time before the first call is not an interval.
    EXPECT_EQ(t.intervals,
              std::vector<int64_t>(kCallsTimed - 1, t.routine.planned_cycles));
  }
  ASSERT_EQ(report.registers.size(), 4u);
  for (const RegisterReading& r : report.registers) {
    SCOPED_TRACE(r.expected.name);
    EXPECT_TRUE(r.agrees);
    ASSERT_TRUE(r.measured.has_value());
    // Both sides are masked, as the summary may show a bit that the simulated copy never sets.
    // With EEIE left out, 11100000 expected and 10100000 measured both become 10100000.
    EXPECT_EQ(*r.measured & r.expected.compared,
              r.expected.value & r.expected.compared);
  }
}

struct Case {
  const char* name;
  ProjectSettings settings;
};

// Periods are in tenths of a millisecond, so 10000 is 1 s, and ps selects a prescaler of 2 to the
// power ps + 1, from 1:2 for 0 to 1:256 for 7. A timer with an empty name is not used, whatever
// its period.
ProjectSettings Timers(int32_t clock, int16_t ps,
                       std::array<int32_t, kTimerCount> periods,
                       std::array<std::string, kTimerCount> names) {
  ProjectSettings s;
  s.Clock = clock;
  s.PS = ps;
  s.TimerPeriod = periods;
  s.TimerHandler = names;
  return s;
}

// The cases vary the clock, the prescaler and the number of timers, then add one by one the
// options that change the file around them. For the nested counters, 1 s at 4000 kHz and 1:2 is
// 1000000 / 512, about 1953 overflows, which is 9 * 217.
std::vector<Case> AgreeingCases() {
  std::vector<Case> cases = {
      {"1 s at 4000 kHz, the typical run",
       Timers(4000, 7, {10000, 10000, 10000}, {"secondTick", "", ""})},
      {"1 ms at 4000 kHz, 1:2", Timers(4000, 0, {10, 0, 0}, {"ms", "", ""})},
      {"10 ms at 4000 kHz, 1:2",
       Timers(4000, 0, {100, 0, 0}, {"tenMs", "", ""})},
      {"1 s at 4000 kHz, 1:2: nested counters 9 x 217",
       Timers(4000, 0, {10000, 0, 0}, {"second", "", ""})},
      {"1 ms, 10 ms and 1 s at 20000 kHz, 1:2",
       Timers(20000, 0, {10, 100, 10000}, {"ms", "tenMs", "second"})},
      {"10 ms and 1 s at 20000 kHz, 1:16",
       Timers(20000, 3, {10000, 100, 10000}, {"", "tenMs", "second"})},
      {"1 s at 20000 kHz, 1:256",
       Timers(20000, 7, {10000, 0, 0}, {"second", "", ""})},
  };
  {
    // The task loop and the context saving add instructions in main and in the interrupt routine,
    // yet the intervals must stay exact.
    Case c{"a task loop in main, and the context saved",
           Timers(4000, 2, {2500, 0, 0}, {"quarter", "", ""})};
    c.settings.UseTask = 1;
    c.settings.Tasks[0] = "readKeys";
    c.settings.Tasks[1] = "show";
    c.settings.SaveContext = 1;
    cases.push_back(c);
  }
  {
    // Nothing drives RB0 in the simulation, so this interrupt never comes. The case shows that its
    // code does not disturb the timer, and that OPTION_REG is right with the pull-ups on and the
    // falling edge chosen.
    Case c{"RB0/INT with an input pin and pull-ups",
           Timers(4000, 5, {500, 0, 0}, {"half", "", ""})};
    c.settings.INTE = 1;
    c.settings.INTEDG = 0;
    c.settings.PortB = 0x01;
    c.settings.PullUp = 1;
    cases.push_back(c);
  }
  {
    // The timer must keep its period with both sources taken out of the file, and INTCON must
    // agree although the summary shows two bits that the chip never gets.
    Case c{"EEPROM write and RB port change, left out",
           Timers(4000, 4, {1000, 0, 0}, {"tenth", "", ""})};
    c.settings.EEIE = 1;
    c.settings.RBIE = 1;
    c.settings.PortA = 0x1F;
    c.settings.PortB = 0xF0;
    cases.push_back(c);
  }
  {
    // TMR0 overflows every 256 cycles here, which leaves the interrupt routine the least time
    // between two calls.
    Case c{"the prescaler on the watchdog: TMR0 at every cycle", {}};
    c.settings.PSA = 1;
    cases.push_back(c);
  }
  {
    // With no routine to wait for, the run must end once the registers are read and not at the
    // cap. The port values mix ones and zeros, so inverted directions would show.
    Case c{"no TMR0 handler, only the registers", {}};
    c.settings.T0IE = 0;
    c.settings.PortA = 0x15;
    c.settings.PortB = 0xA5;
    c.settings.T0SE = 1;
    cases.push_back(c);
  }
  return cases;
}

TEST_F(Simulation, AgreesWithThePlanAndTheSummary) {
  for (const Case& c : AgreeingCases()) {
    SCOPED_TRACE(c.name);
    const SimulationSubject subject = Subject(c.settings);
    const SimulationReport report = Run(subject);
    ExpectAgreement(subject, report);
    EXPECT_EQ(report.processor, "PIC16C84");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(report.gpsim_version.rfind("0.", 0), 0u) << report.gpsim_version;
    EXPECT_EQ(report.limits, subject.limits);
  }
}

TEST_F(Simulation, TheTypicalRunInCycles) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  const SimulationReport report = Run(Subject(s));
  ASSERT_EQ(report.timings.size(), 2u);
  EXPECT_EQ(report.timings[0].intervals,
            (std::vector<int64_t>{65536, 65536, 65536}));
  EXPECT_EQ(report.timings[1].intervals,
            (std::vector<int64_t>{983040, 983040, 983040}));
  // The first call comes 15 overflows after the start, give or take the
  // start itself.
  ASSERT_FALSE(report.timings[1].calls.empty());
  EXPECT_NEAR(report.timings[1].calls[0], 983040, 65536);
  EXPECT_EQ(report.cycle_cap, 5 * 983040);
  // The run ends at the last call it waits for. Timer 1 is the slowest routine, and its fourth
  // call comes after about 4 * 983040 = 3932160 cycles, below the cap of 4915200.
  EXPECT_EQ(report.cycles_run, report.timings[1].calls.back());
  // A register that was not read gives -1, which is 11111000 under the mask and so fails the
  // comparison.
  EXPECT_EQ(report.registers[1].measured.value_or(-1) & 0xF8, 0b10100000);
}

// Only the expectation is changed, after the file was made, so the chip still calls the timer
// every 983040 cycles. No tolerance may hide one cycle, and the three equal wrong intervals give
// one difference, not three.
TEST_F(Simulation, APlanOffByOneCycleDoesNotAgree) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  SimulationSubject subject = Subject(s);
  subject.routines[1].planned_cycles += 1;
  const SimulationReport report = Run(subject);
  EXPECT_FALSE(report.Agrees());
  EXPECT_EQ(report.timings[0].agrees, true);
  EXPECT_EQ(report.timings[1].agrees, false);
  EXPECT_EQ(report.differences,
            std::vector<std::string>{
                "Timer 1 (secondTick) was called 983040 cycles after its "
                "previous call, but the plan says 983041."});
}

// The expected values are changed and the file is not. TRISA has five bits, so the messages write
// x for the upper three on both sides.
TEST_F(Simulation, ARegisterThatDiffersFromTheSummaryDoesNotAgree) {
  SimulationSubject subject = Subject({});
  subject.registers[0].value ^= 0x01;  // OPTION as if PS were 6
  subject.registers[2].value = 0x01;   // TRISA as if RA0 were an input
  const SimulationReport report = Run(subject);
  EXPECT_FALSE(report.registers[0].agrees);
  EXPECT_TRUE(report.registers[1].agrees);
  EXPECT_FALSE(report.registers[2].agrees);
  EXPECT_EQ(report.differences,
            (std::vector<std::string>{
                "OPTION_REG is 11000111 after the hardware initialisation, "
                "but the Finish summary says 11000110.",
                "TRISA is xxx00000 after the hardware initialisation, but the "
                "Finish summary says xxx00001."}));
}

// Measured 10100000 and expected 11100000 differ only in bit 6, EEIE, which is not among the
// compared bits. The report still names that bit and gives the limit, so the gap stays visible to
// the reader.
TEST_F(Simulation, ALeftOutBitIsNotCompared) {
  ProjectSettings s;
  s.EEIE = 1;
  const SimulationSubject subject = Subject(s);
  const SimulationReport report = Run(subject);
  // The chip ran without EEIE; the summary says it is set.
  EXPECT_EQ(report.registers[1].measured.value_or(-1) & 0xF8, 0b10100000);
  EXPECT_EQ(report.registers[1].expected.value, 0b11100000);
  EXPECT_TRUE(report.registers[1].agrees);
  EXPECT_EQ(report.registers[1].expected.left_out, "EEIE");
  ASSERT_EQ(report.limits.size(), 1u);
  EXPECT_NE(report.limits[0].find("EEIE"), std::string::npos);
}

TEST_F(Simulation, TheCycleCapStopsTheRunAndSaysSo) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  SimulationOptions options = Tools();
  // Calls come at about 983040 and 1966080 cycles, and the third would come at about 2949120, past
  // the cap. That leaves two calls and one interval, which is right in itself, but too few calls
  // do not agree. The TMR0 handler has had its four calls long before.
  options.cycle_cap = 2'500'000;  // two and a half periods
  const SimulationReport report = Run(Subject(s), options);
  EXPECT_TRUE(report.cap_reached);
  // The run may stop somewhat past the cap, so the message below takes the cycles from the report
  // but names the cap exactly.
  EXPECT_GE(report.cycles_run, 2'500'000);
  EXPECT_EQ(report.timings[0].agrees, true);
  EXPECT_EQ(report.timings[1].agrees, false);
  EXPECT_EQ(report.timings[1].calls.size(), 2u);
  EXPECT_EQ(report.timings[1].intervals, std::vector<int64_t>{983040});
  ASSERT_EQ(report.differences.size(), 1u);
  EXPECT_EQ(report.differences[0],
            "Timer 1 (secondTick) ran 2 times in " +
                std::to_string(report.cycles_run) +
                " cycles instead of 4 times: the simulation stopped at its cap "
                "of 2500000 cycles.");
}

// With GIE clear the initialisation still runs and the registers agree, but neither routine is
// ever called. Only the cap ends such a run, and each of the two routines adds its own difference.
TEST_F(Simulation, TimersThatNothingCallsDoNotAgree) {
  ProjectSettings s;
  s.GIE = 0;  // interrupts never enabled
  s.TimerHandler[0] = "secondTick";
  const SimulationReport report = Run(Subject(s));
  EXPECT_TRUE(report.cap_reached);
  EXPECT_EQ(report.timings[0].calls.size(), 0u);
  EXPECT_EQ(report.timings[1].calls.size(), 0u);
  EXPECT_EQ(report.differences.size(), 2u);
  EXPECT_TRUE(report.registers[1].agrees);  // the summary says GIE 0 too
}

// Only the configuration word is changed. Nothing in the file clears the watchdog, so it resets
// the chip before the timer has been called. The reset ends the run ahead of the cap, yet after
// the initialisation, so the registers could still be read.
TEST_F(Simulation, AWatchdogResetIsADifference) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  SimulationSubject subject = Subject(s);
  subject.config_word = "_XT_OSC & _WDT_ON & _PWRTE_ON & _CP_OFF";
  const SimulationReport report = Run(subject);
  ASSERT_FALSE(report.differences.empty());
  EXPECT_EQ(report.differences[0].rfind("The chip was reset at cycle ", 0), 0u)
      << report.differences[0];
  EXPECT_NE(report.differences[0].find("Watch Dog"), std::string::npos)
      << report.differences[0];
  EXPECT_FALSE(report.cap_reached);
  EXPECT_TRUE(report.initialised);
}

// The subject is prepared for the PIC16C84 and only its processor is replaced, so the same text
// must run on the other chip. The report names the chip chosen, not the gpsim model that stands in
// for it.
TEST_F(Simulation, ThePic16F84ARunsOnGpsimsPic16F84) {
  ProjectSettings s;
  s.Clock = 20000;
  s.TimerHandler[0] = "secondTick";
  SimulationSubject subject = Subject(s);
  subject.processor = kPic16F84A;
  const SimulationReport report = Run(subject);
  ExpectAgreement(subject, report);
  EXPECT_EQ(report.processor, "PIC16F84A");
}

// The file's own configuration word, on each chip: with the watchdog off
// the timer runs at its plan's period; with it on, and nothing in the file
// clearing it, the chip resets long before the first call.
TEST_F(Simulation, TheFilesOwnWordRunsAsWrittenOnEachChip) {
  for (const int32_t processor : {0, 1}) {
    ProjectSettings s = Timers(4000, 7, {10000, 0, 0}, {"secondTick", "", ""});
    s.Processor = processor;
    s.ConfigWord = 1;
    SCOPED_TRACE(processor == 1 ? "PIC16F84A" : "PIC16C84");
    {
      const SimulationSubject subject = Subject(s);
      // An empty word means that the one in the file takes effect, which is what this test is
      // about.
      ASSERT_EQ(subject.config_word, std::nullopt);
      const SimulationReport report = Run(subject);
      ExpectAgreement(subject, report);
      EXPECT_EQ(report.processor, processor == 1 ? "PIC16F84A" : "PIC16C84");
      EXPECT_EQ(report.timings[1].intervals,
                (std::vector<int64_t>{983040, 983040, 983040}));
    }
    // The subject is prepared again after this change, because the watchdog bit is now part of the
    // generated text and not of the subject's own word.
    s.Watchdog = 1;
    const SimulationReport report = Run(Subject(s));
    EXPECT_FALSE(report.Agrees());
    ASSERT_FALSE(report.differences.empty());
    EXPECT_EQ(report.differences[0].rfind("The chip was reset at cycle ", 0),
              0u)
        << report.differences[0];
    EXPECT_NE(report.differences[0].find("Watch Dog"), std::string::npos)
        << report.differences[0];
    EXPECT_TRUE(report.timings[1].calls.empty());
    EXPECT_FALSE(report.cap_reached);
  }
}

TEST_F(Simulation, ALongRunReportsItsProgress) {
  // 10 s at 20 MHz: 762 overflows of 65536 cycles, 50 million cycles a call.
  ProjectSettings s = Timers(20000, 7, {100000, 0, 0}, {"tenSeconds", "", ""});
  // Without a TMR0 handler, timer 1 is the only routine timed, and its period alone sets the cap.
  s.T0IE_Handler = "";
  std::vector<int64_t> seen;
  SimulationOptions options = Tools();
  options.progress = [&](int64_t cycles, int64_t cap) {
    EXPECT_EQ(cap, 5 * 762 * 65536);
    seen.push_back(cycles);
  };
  const SimulationSubject subject = Subject(s);
  ExpectAgreement(subject, Run(subject, options));
  ASSERT_GE(seen.size(), 3u);
  // The reports must come once per kProgressCycles and in order. Each may be late by less than 100
  // cycles, and since the bound is counted from the start, the delays must not add up.
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], static_cast<int64_t>(i + 1) * kProgressCycles);
    EXPECT_LT(seen[i], static_cast<int64_t>(i + 1) * kProgressCycles + 100);
  }
}

TEST_F(Simulation, ACancelStopsTheRunAndRemovesItsFiles) {
  ProjectSettings s;
  s.TimerHandler[0] = "secondTick";
  SimulationOptions options = Tools();
  int asked = 0;
  // The first three questions let the run go on and the fourth stops it, so the cancel comes in
  // the middle of the work. TearDown then checks that the files are gone.
  options.cancelled = [&] { return ++asked > 3; };
  SimulationReport report;
  const Result<SimStatus> ran = RunSimulation(Subject(s), options, report);
  EXPECT_EQ(ran.status, SimStatus::kCancelled);
  EXPECT_EQ(ran.reason, "the simulation was interrupted");
}

TEST_F(Simulation, AFileThatDoesNotAssembleIsGpasmsFailure) {
  SimulationSubject subject = Subject({});
  // The 6 characters replaced are the label and its line end, so an unknown instruction follows
  // main. Were the label not found, replace would throw and the test would fail there.
  subject.text.replace(subject.text.find("main\r\n"), 6,
                       "main\r\n\tbogus 1\r\n");
  SimulationReport report;
  const Result<SimStatus> ran = RunSimulation(subject, Tools(), report);
  EXPECT_EQ(ran.status, SimStatus::kToolFailed);
  EXPECT_EQ(ran.reason.rfind("gpasm could not assemble the simulated file "
                             "(exit status 1): ",
                             0),
            0u)
      << ran.reason;
  EXPECT_NE(ran.reason.find("Error"), std::string::npos) << ran.reason;
  EXPECT_NE(ran.reason.find("bogus"), std::string::npos) << ran.reason;
}

TEST_F(Simulation, AStoppedSimulatorIsAFailureWithWhatItSaid) {
  // The EEPROM write interrupt kept in: gpsim 0.31 stops on an assertion,
  // which is why the simulated file leaves it out.
  ProjectSettings s;
  s.EEIE = 1;
  SimulationSubject subject = Subject(s);
  s.Language = OutputLanguage::kAsm;
  // Puts the full file, with the EEPROM interrupt, in place of the text that PrepareSimulation
  // made without it. The abort must come back as a failed tool, together with the simulator's own
  // output.
  ASSERT_TRUE(GenerateText(s, subject.text).ok());
  SimulationReport report;
  const Result<SimStatus> ran = RunSimulation(subject, Tools(), report);
  EXPECT_EQ(ran.status, SimStatus::kToolFailed);
  EXPECT_EQ(
      ran.reason.rfind("gpsim stopped (signal 6 (Aborted)); it said: ", 0), 0u)
      << ran.reason;
  EXPECT_NE(ran.reason.find("Assertion"), std::string::npos) << ran.reason;
}

TEST_F(Simulation, AChipGpsimDoesNotKnowIsRefused) {
  // gpsim 0.31 has no p16f84a: why the PIC16F84A runs on its p16f84.
  SimulationSubject subject = Subject({});
  subject.processor = {"PIC16F84A", "p16f84a", "p16f84a.inc", "p16f84a", ""};
  SimulationReport report;
  const Result<SimStatus> ran = RunSimulation(subject, Tools(), report);
  // A simulator that starts but refuses the chip counts as a failed tool; kToolMissing is kept for
  // programs that are not installed.
  EXPECT_EQ(ran.status, SimStatus::kToolFailed);
  EXPECT_EQ(ran.reason, "gpsim refused: p16f84a is not a valid processor.");
}

// Both programs are looked for before either is reported, so a user without the two gets one
// sentence with both packages. A full path that does not exist is reported in the same way as a
// bare name.
TEST_F(Simulation, MissingProgramsNameTheirPackages) {
  struct MissingCase {
    const char* gpasm;
    const char* gpsim;
    const char* reason;
  };
  const MissingCase cases[] = {
      {BRISK_GPASM, "/nonexistent/gpsim",
       "/nonexistent/gpsim is not installed (it is not on PATH): install the "
       "Debian package gpsim (apt-get install gpsim)"},
      {"no-such-gpasm", BRISK_GPSIM,
       "no-such-gpasm is not installed (it is not on PATH): install the "
       "Debian package gputils (apt-get install gputils)"},
      {"no-such-gpasm", "no-such-gpsim",
       "no-such-gpasm and no-such-gpsim are not installed (they are not on "
       "PATH): install the Debian packages gputils and gpsim (apt-get install "
       "gputils gpsim)"},
  };
  for (const MissingCase& c : cases) {
    SimulationOptions options;
    options.gpasm = c.gpasm;
    options.gpsim = c.gpsim;
    SimulationReport report;
    const Result<SimStatus> ran = RunSimulation(Subject({}), options, report);
    EXPECT_EQ(ran.status, SimStatus::kToolMissing);
    EXPECT_EQ(ran.reason, c.reason);
  }
}

}  // namespace
}  // namespace brisk
