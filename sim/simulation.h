#ifndef BRISK_SIM_SIMULATION_H_
#define BRISK_SIM_SIMULATION_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/simulation_subject.h"
#include "text/result.h"

namespace brisk {

enum class SimStatus : int {
  kDone = 0,     // it ran; the report tells whether everything agrees
  kToolMissing,  // gpasm or gpsim is not on PATH; the reason names the
                 // Debian package to install
  kToolFailed,   // gpasm or gpsim failed, refused, or ran out of time
  kNotRunnable,  // the text is not a generated assembler file, or no
                 // temporary folder could be made for it
  kCancelled,    // the caller's cancel test answered true
};

// A long run reports its progress every this many simulated cycles.
inline constexpr int64_t kProgressCycles = 50'000'000;

struct SimulationOptions {
  int64_t cycle_cap = 0;  // the most cycles to simulate; 0: DefaultCycleCap
  std::string gpasm = "gpasm";  // found on PATH unless a path
  std::string gpsim = "gpsim";
  // When set: called every kProgressCycles with the cycles simulated so far
  // and the cap.
  std::function<void(int64_t cycles, int64_t cap)> progress;
  // When set: asked a few times a second; true ends the run (kCancelled).
  std::function<bool()> cancelled;
};

// The calls of one timed routine.
struct RoutineTiming {
  TimedRoutine routine;
  std::vector<int64_t> calls;  // the cycle at which each call began
  // For each call, the cycle of the TMR0 overflow that follows it, from
  // gpsim's own schedule; -1 where gpsim did not show it.
  std::vector<int64_t> overflows;
  // Cycles between consecutive calls, counted between the TMR0 overflows
  // that made them (between the calls themselves when one is not known): a
  // call starts a few cycles later when another timer's handler ran first
  // in the same interrupt, but the timer runs at the period of the
  // overflows.
  std::vector<int64_t> intervals;
  // True when it ran kCallsTimed times, each interval the planned one;
  // nothing when it was not timed (a limit).
  std::optional<bool> agrees;
};

// One register after the hardware initialisation.
struct RegisterReading {
  ExpectedRegister expected;
  // Its implemented bits; nothing when the initialisation was not reached.
  std::optional<int> measured;
  bool agrees = false;  // equal on every compared bit
};

// What the simulated chip did, beside what was expected.
struct SimulationReport {
  std::string processor;      // "PIC16C84"
  std::string gpsim_version;  // "0.31.0", or "" when gpsim did not say
  int32_t clock_khz = 0;
  int64_t cycle_cap = 0;
  int64_t cycles_run = 0;
  bool cap_reached = false;
  bool initialised = false;  // the hardware initialisation was reached
  std::vector<RoutineTiming> timings;      // in the subject's order
  std::vector<RegisterReading> registers;  // in the subject's order
  std::vector<std::string> limits;         // the subject's
  // Each thing that does not agree, one sentence each, in the order of the
  // report; empty when everything shown agrees.
  std::vector<std::string> differences;

  bool Agrees() const { return differences.empty(); }
};

// Runs `subject` on the simulated chip, in a temporary folder that is
// removed however it ends: makes the text runnable (MakeRunnable),
// assembles it with gpasm (at most 30 s), takes the routines' addresses
// from gpasm's listing, and runs gpsim (at most 30 s plus one second per
// ten million cycles of the cap) with breakpoints on each timed routine
// and after the hardware initialisation, until every timed routine has
// been called kCallsTimed times, the cap is reached or the chip resets.
// Neither program is run through a shell; each runs in a process group of
// its own and is killed when it outlives its time. Fails with the statuses
// of SimStatus; kDone fills `report`.
Result<SimStatus> RunSimulation(const SimulationSubject& subject,
                                const SimulationOptions& options,
                                SimulationReport& report);

// "the TMR0 handler (tmrHandler)" or "timer 2 (blink)".
std::string RoutineName(const TimedRoutine& routine);

// `value`'s bits 7 to 0 as binary digits, with "x" for each bit outside
// `bits`: "xxx00101".
std::string BinaryDigits(int value, int bits);

}  // namespace brisk

#endif  // BRISK_SIM_SIMULATION_H_
