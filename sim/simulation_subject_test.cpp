/*
 * Checks how settings turn into a simulation subject, without starting gpasm or gpsim. The tests
 * change a few fields of default settings, prepare a subject from them and from the timer plan of
 * the same settings, and compare its text, routines, registers and limits with known values. The
 * generated text is compared with GenerateText's own output, so a change of the generator needs no
 * change here. The last tests cover the default cycle cap, the configuration word and the chip on
 * their own, and follow a file's own word through MakeRunnable.
 */
#include "sim/simulation_subject.h"

#include <gtest/gtest.h>

#include "codegen/generate_text.h"
#include "sim/runnable_copy.h"

namespace brisk {
namespace {

// The plan comes from the same settings, as PrepareSimulation requires. The check is an EXPECT
// because a GoogleTest ASSERT cannot be used in a function that returns a value, so after a
// failure the caller still gets a subject, perhaps a partly filled one.
SimulationSubject Prepared(const ProjectSettings& s) {
  SimulationSubject subject;
  const Result<PrepareStatus> prepared =
      PrepareSimulation(s, PlanTimers(s), subject);
  EXPECT_TRUE(prepared.ok()) << prepared.reason;
  return subject;
}

// Takes the settings by value, so that switching the language to assembler leaves the caller's
// copy as it was.
std::string AsmText(ProjectSettings s) {
  s.Language = OutputLanguage::kAsm;
  std::string text;
  EXPECT_TRUE(GenerateText(s, text).ok());
  return text;
}

void ExpectRoutine(const TimedRoutine& r, int index, const std::string& handler,
                   int64_t planned, const std::string& not_timed = "") {
  EXPECT_EQ(r.index, index);
  EXPECT_EQ(r.handler, handler);
  EXPECT_EQ(r.planned_cycles, planned);
  EXPECT_EQ(r.not_timed, not_timed);
}

TEST(PrepareSimulation, TheTypicalRun) {
  ProjectSettings s;  // C: the simulation takes the assembler file all the same
  s.TimerHandler[0] = "secondTick";
  const SimulationSubject subject = Prepared(s);
  EXPECT_EQ(subject.processor.name, "PIC16C84");
  EXPECT_EQ(subject.clock_khz, 4000);
  EXPECT_EQ(subject.text, AsmText(s));
  EXPECT_EQ(subject.config_word, "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF");
  ASSERT_EQ(subject.routines.size(), 2u);
  // One overflow is 256 counts of a 1:256 prescaler, 256 * 256 = 65536 cycles. At 4000 kHz a cycle
  // lasts 1 us, so the 1 s period is 1000000 cycles, which holds 15 whole overflows, or 983040
  // cycles.
  ExpectRoutine(subject.routines[0], 0, "tmrHandler", 65536);  // 1:256
  ExpectRoutine(subject.routines[1], 1, "secondTick", 15 * 65536);
  EXPECT_TRUE(subject.limits.empty());

  const auto& r = subject.registers;
  EXPECT_EQ(r[0].name, "OPTION_REG");
  EXPECT_EQ(r[0].value, 0b11000111);
  EXPECT_EQ(r[0].compared, 0xFF);
  EXPECT_EQ(r[1].name, "INTCON");
  EXPECT_EQ(r[1].value, 0b10100000);
  // The low three bits of INTCON are interrupt flags, which the hardware sets while the program
  // runs, so only the five enable bits in 0xF8 are shown and compared.
  EXPECT_EQ(r[1].shown, 0xF8);
  EXPECT_EQ(r[1].compared, 0xF8);
  EXPECT_EQ(r[2].name, "TRISA");
  EXPECT_EQ(r[2].value, 0);
  EXPECT_EQ(r[2].implemented, 0x1F);
  EXPECT_EQ(r[3].name, "TRISB");
  EXPECT_EQ(r[3].compared, 0xFF);
}

// An empty handler name leaves a role out: there is no entry with index 0, and the plan's second
// timer is timer 3. The index in a routine is therefore the timer's number, not its position in
// the plan.
TEST(PrepareSimulation, TimesEveryTimerOfThePlanAtItsAchievedPeriod) {
  ProjectSettings s;
  s.Clock = 20000;
  s.PS = 0;
  s.T0IE_Handler = "";
  s.TimerHandler = {"fast", "", "slow"};
  s.TimerPeriod = {10, 10000, 10000};
  const TimerPlan plan = PlanTimers(s);
  const SimulationSubject subject = Prepared(s);
  ASSERT_EQ(subject.routines.size(), 2u);
  ExpectRoutine(subject.routines[0], 1, "fast", plan.timers[0].achieved_cycles);
  ExpectRoutine(subject.routines[1], 3, "slow", plan.timers[1].achieved_cycles);
  // At 20000 kHz and 1:2 an overflow takes 512 cycles and 1 s takes 5000000, so about 9765
  // overflows must be counted, more than one 8-bit counter holds.
  EXPECT_EQ(plan.timers[1].counters.size(), 2u);  // nested counters
}

TEST(PrepareSimulation, ThePrescalerOnTheWatchdogLeavesTmr0AtEveryCycle) {
  ProjectSettings s;
  s.PSA = 1;
  s.TimerHandler[0] = "secondTick";  // not counted: no timer in the file
  const SimulationSubject subject = Prepared(s);
  ASSERT_EQ(subject.routines.size(), 1u);
  // Without the prescaler TMR0 counts each cycle and overflows after 256 of them. PSA is bit 3 of
  // OPTION_REG, which turns 11000111 into 11001111.
  ExpectRoutine(subject.routines[0], 0, "tmrHandler", 256);
  EXPECT_EQ(subject.registers[0].value, 0b11001111);
}

TEST(PrepareSimulation, LeavesOutTheSourcesGpsimCannotModel) {
  ProjectSettings s;
  s.EEIE = s.RBIE = s.INTE = 1;
  s.PortB = 0xF1;
  const SimulationSubject subject = Prepared(s);
  ProjectSettings simulated = s;
  simulated.EEIE = simulated.RBIE = 0;
  EXPECT_EQ(subject.text, AsmText(simulated));
  const ExpectedRegister& intcon = subject.registers[1];
  EXPECT_EQ(intcon.value, 0b11111000);  // the Finish summary: all five set
  // The shown bits 11111000 less EEIE (bit 6) and RBIE (bit 3) leave 10110000. The value above
  // keeps both bits, since it is what the summary says and not what the simulated copy sets.
  EXPECT_EQ(intcon.compared, 0b10110000);
  EXPECT_EQ(intcon.left_out, "EEIE and RBIE");
  ASSERT_EQ(subject.limits.size(), 3u);
  EXPECT_EQ(subject.limits[0],
            "The EEPROM write interrupt is left out of the simulated file, "
            "since gpsim 0.31 stops on an assertion once EEIE is set: its "
            "block, its handler and INTCON's EEIE bit were not shown.");
  EXPECT_EQ(subject.limits[1],
            "The RB port change interrupt is left out of the simulated file, "
            "since gpsim 0.31 raises RBIF only on a new mismatch, while the "
            "chip raises it again as long as one lasts: its block, its "
            "handler and INTCON's RBIE bit were not shown.");
  EXPECT_EQ(subject.limits[2],
            "Nothing drives the RB0/INT pin in the simulation, so the RB0/INT "
            "interrupt never came and its handler was not run.");
}

// Both sides of a shared name lose their timing with the same sentence, yet that sentence enters
// the limits once. A clash with a task counts as well, though the task list is not itself timed.
TEST(PrepareSimulation, ANameInTwoRolesIsNotTimed) {
  ProjectSettings s;
  s.TimerHandler = {"tmrHandler", "tick", ""};
  s.UseTask = 1;
  s.Tasks[0] = "tick";
  const SimulationSubject subject = Prepared(s);
  ASSERT_EQ(subject.routines.size(), 3u);
  const std::string shared =
      "\"tmrHandler\" is the TMR0 overflow interrupt handler and timer 1's "
      "handler, so the simulation cannot tell its calls apart: it was not "
      "timed.";
  const std::string task =
      "\"tick\" is timer 2's handler and task 1 of the task list, so the "
      "simulation cannot tell its calls apart: it was not timed.";
  EXPECT_EQ(subject.routines[0].not_timed, shared);
  EXPECT_EQ(subject.routines[1].not_timed, shared);
  EXPECT_EQ(subject.routines[2].not_timed, task);
  EXPECT_EQ(subject.limits, (std::vector<std::string>{shared, task}));
}

TEST(PrepareSimulation, NothingIsTimedWhileTmr0CountsThePin) {
  ProjectSettings s;
  s.T0CS = 1;
  s.PortA = 0x10;
  s.TimerHandler[0] = "secondTick";
  const SimulationSubject subject = Prepared(s);
  ASSERT_EQ(subject.routines.size(), 2u);
  ASSERT_EQ(subject.limits.size(), 1u);
  for (const TimedRoutine& r : subject.routines) {
    EXPECT_EQ(r.not_timed, subject.limits[0]);
  }
  // With no routine left to time there is no longest period, so the cap falls back to its lower
  // bound.
  EXPECT_EQ(DefaultCycleCap(subject), 100000);
}

TEST(PrepareSimulation, WithoutAnInterruptRoutineTheTimersAreStillExpected) {
  // The file counts them, but nothing calls them: the simulation shows it.
  ProjectSettings s;
  s.UseInterrupt = 0;
  s.TimerHandler[0] = "secondTick";
  const SimulationSubject subject = Prepared(s);
  ASSERT_EQ(subject.routines.size(), 1u);
  // The TMR0 handler has no entry here, because only an interrupt routine could call it. The timer
  // keeps its planned period, so a run would report the calls that never come.
  ExpectRoutine(subject.routines[0], 1, "secondTick", 15 * 65536);
  EXPECT_EQ(subject.registers[1].value, 0b00100000);  // GIE stays clear
}

TEST(PrepareSimulation, SettingsThatCannotBeGeneratedAreRefused) {
  ProjectSettings s;
  s.TimerHandler[0] = "second tick";
  SimulationSubject subject;
  const Result<PrepareStatus> prepared =
      PrepareSimulation(s, PlanTimers(s), subject);
  EXPECT_EQ(prepared.status, PrepareStatus::kInvalidSettings);
  std::string text;
  s.Language = OutputLanguage::kAsm;
  // The refusal must carry the generator's own words for the assembler file, here about a handler
  // name with a space in it.
  EXPECT_EQ(prepared.reason, GenerateText(s, text).reason);
}

TEST(DefaultCycleCap, FivePeriodsOfTheLongestTimedRoutine) {
  SimulationSubject subject;
  EXPECT_EQ(DefaultCycleCap(subject), 100000);
  subject.routines = {{0, "t", 65536, ""},
                      {1, "a", 983040, ""},
                      {2, "b", 9'000'000, "not timed"}};
  // The 9000000 cycle routine is longer but not timed, so it must not raise the cap: 5 * 983040 =
  // 4915200. The next routine would need 2500000000 cycles, which is cut to kMaxDefaultCycles.
  EXPECT_EQ(DefaultCycleCap(subject), 5 * 983040);
  subject.routines.push_back({3, "c", 500'000'000, ""});
  EXPECT_EQ(DefaultCycleCap(subject), kMaxDefaultCycles);
}

// The clocks sit on both sides of each limit: 200 kHz still takes the LP oscillator and 201 the XT
// one, 4000 still takes XT and 4001 the HS one.
TEST(SimulatedConfigWord, TheWatchdogOffAndTheOscillatorOfTheClock) {
  const std::pair<int32_t, const char*> cases[] = {
      {32, "_LP_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
      {200, "_LP_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
      {201, "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
      {4000, "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
      {4001, "_HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
      {20000, "_HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF"},
  };
  for (const auto& [clock, word] : cases) {
    ProjectSettings s;
    s.Clock = clock;
    EXPECT_EQ(SimulatedConfigWord(s), word) << clock;
  }
}

// An empty result tells the caller to add no word of its own, even when the file's word turns the
// watchdog on.
TEST(SimulatedConfigWord, NoneWhenTheFileWritesItsOwn) {
  ProjectSettings s;
  s.ConfigWord = 1;
  s.Watchdog = 1;
  EXPECT_EQ(SimulatedConfigWord(s), std::nullopt);
}

TEST(SimulatedProcessor, IsTheChipTheSettingsChoose) {
  ProjectSettings s;
  EXPECT_EQ(SimulatedProcessor(s).name, "PIC16C84");
  s.Processor = 1;
  EXPECT_EQ(SimulatedProcessor(s).name, "PIC16F84A");
  EXPECT_EQ(SimulatedProcessor(s).gpsim, "p16f84");
}

// The file's own word and include are run as written, on the chip it names.
TEST(PrepareSimulation, TheFilesOwnWordIsKeptOnItsChip) {
  ProjectSettings s;
  s.Processor = 1;
  s.ConfigWord = 1;
  s.Watchdog = 1;
  s.TimerHandler[0] = "secondTick";
  const SimulationSubject subject = Prepared(s);
  EXPECT_EQ(subject.processor.name, "PIC16F84A");
  EXPECT_EQ(subject.config_word, std::nullopt);
  EXPECT_NE(subject.text.find("\tLIST p=16F84A\r\n\tinclude \"p16f84a.inc\"\r\n"
                              "\t__CONFIG _XT_OSC & _WDT_ON & _PWRTE_ON & "
                              "_CP_OFF\r\n"),
            std::string::npos);
  ASSERT_FALSE(subject.limits.empty());
  // The chip's own limit comes first, before those that follow from the settings.
  EXPECT_EQ(subject.limits[0], kPic16F84A.gpsim_limit);
  std::string runnable;
  ASSERT_TRUE(MakeRunnable(subject.text, subject.processor, subject.config_word,
                           runnable)
                  .ok());
  // Nothing added before main's ready label: the include and the word are
  // the file's.
  EXPECT_EQ(runnable.substr(0, runnable.find(kReadyLabel)),
            subject.text.substr(0, runnable.find(kReadyLabel)));
}

}  // namespace
}  // namespace brisk
