#ifndef BRISK_SIM_SIMULATION_SUBJECT_H_
#define BRISK_SIM_SIMULATION_SUBJECT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/timer_plan.h"
#include "codegen/timer_math.h"
#include "settings/project_settings.h"
#include "sim/processor.h"
#include "text/result.h"

namespace brisk {

// Calls of each routine that a simulation waits for: three intervals.
inline constexpr int kCallsTimed = 4;
// The longest simulation that brisk-gen runs unless told otherwise.
inline constexpr int64_t kMaxDefaultCycles = 2'000'000'000;

// A routine of the interrupt routine whose calls the simulation times.
struct TimedRoutine {
  int index = 0;  // 0: the TMR0 overflow handler; 1 to 3: that software timer
  std::string handler;
  // Instruction cycles from one call to the next, as the plan has them
  // (for the TMR0 handler: one TMR0 overflow).
  int64_t planned_cycles = 0;
  // Empty when the simulation times it; otherwise why it cannot, as a
  // sentence that is also among the limits.
  std::string not_timed;
};

// A register read after the hardware initialisation, with what the Finish
// summary says it holds.
struct ExpectedRegister {
  std::string_view name;   // as the include file names it: "OPTION_REG"
  std::string_view gpsim;  // as gpsim names it: "option_reg"
  int value = 0;           // the bits the Finish summary shows
  int implemented = 0xFF;  // the bits the register has
  int shown = 0xFF;  // the bits the summary shows (it writes x for the rest)
  // The bits compared: the shown ones, but those of a source that the
  // simulated copy leaves out.
  int compared = 0xFF;
  std::string left_out;  // the names of the bits not compared, or ""
};

// Everything a simulation runs and expects, made from the settings.
struct SimulationSubject {
  SimProcessor processor = kPic16C84;
  int32_t clock_khz = 0;
  // The generated assembler file that the simulation makes runnable: the
  // file of the settings, without the sources gpsim cannot model.
  std::string text;
  std::optional<std::string> config_word;  // see SimulatedConfigWord
  std::vector<TimedRoutine> routines;      // the TMR0 handler first
  std::array<ExpectedRegister, 4>
      registers;  // OPTION_REG, INTCON, TRISA, TRISB
  // What the simulation cannot show, one sentence each.
  std::vector<std::string> limits;
};

enum class PrepareStatus : int {
  kReady = 0,
  kInvalidSettings = 1,  // the file cannot be generated; the refusal's reason
};

// The simulation of the assembler file for `settings`, timed against
// `plan` (PlanTimers of the same settings): the TMR0 overflow handler
// (when the interrupt routine calls one) and every timer of the plan, and
// the four registers as the Finish summary shows them. gpsim 0.31 cannot
// model the EEPROM write interrupt (it stops on an assertion once EEIE is
// set) nor the RB port change interrupt (it raises RBIF only on a new
// mismatch, where the chip raises it as long as one lasts), so those
// sources are left out of the copy and their INTCON bits are not compared;
// a routine whose calls cannot be told apart (one name in two roles), and
// every routine while TMR0 counts the undriven RA4/T0CKI pin, is not
// timed. Each of these is a sentence in `limits`. Fails with
// kInvalidSettings and GenerateText's reason when the file cannot be
// generated.
Result<PrepareStatus> PrepareSimulation(const ProjectSettings& settings,
                                        const TimerPlan& plan,
                                        SimulationSubject& subject);

// Enough instruction cycles for every timed routine's kCallsTimed calls,
// with one more period for the start: five times the longest planned
// period, at least 100000 (the start and the initialisation) and at most
// kMaxDefaultCycles.
int64_t DefaultCycleCap(const SimulationSubject& subject);

}  // namespace brisk

#endif  // BRISK_SIM_SIMULATION_SUBJECT_H_
