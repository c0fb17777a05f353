#ifndef BRISK_TOOLS_SIMULATION_REPORT_H_
#define BRISK_TOOLS_SIMULATION_REPORT_H_

#include <iosfwd>

#include "sim/simulation.h"

namespace brisk {

// What brisk-gen --simulate prints: a line naming gpsim, the chip, the
// clock and the cycles run; a "Timers" section with one line per timed
// routine (the plan's period in cycles and ms, the simulated intervals in
// cycles and ms, and whether they agree to the cycle, or why it was not
// timed); a "Registers" section with the Finish summary's digits beside
// the simulated ones; the limits; and either the differences or the line
// that says everything shown agrees.
void WriteTextSimulation(const SimulationReport& report, std::ostream& out);

// The same as one JSON object, followed by a line end. Keys: "processor",
// "gpsim_version", "clock_khz", "cycle_cap", "cycles_run", "cap_reached",
// "timers" (objects with "index" (0 for the TMR0 handler, else the timer),
// "handler", "planned_cycles", "planned_ms", "measured_cycles" (the
// intervals), "measured_ms", "call_cycles", "agrees" (null when not timed)
// and "not_timed" (the reason, or null)), "registers" (objects with
// "name", "expected" and "measured" as the summary's binary digits with x
// for the bits not shown, "agrees" and "left_out" (the bits not compared,
// or null)), "limits" and "differences" (sentences).
void WriteJsonSimulation(const SimulationReport& report, std::ostream& out);

}  // namespace brisk

#endif  // BRISK_TOOLS_SIMULATION_REPORT_H_
