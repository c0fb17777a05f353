#ifndef BRISK_TOOLS_SIMULATE_COMMAND_H_
#define BRISK_TOOLS_SIMULATE_COMMAND_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "settings/project_settings.h"
#include "text/result.h"
#include "tools/brisk_gen_main.h"

namespace brisk {

// The most instruction cycles --simulate-cycles takes: about a quarter of
// an hour of gpsim.
inline constexpr int64_t kMaxSimulateCycles = 100'000'000'000;

// The value of --simulate-cycles: a decimal number from 1 to
// kMaxSimulateCycles, or nothing.
std::optional<int64_t> ParseSimulateCycles(const std::string& text);

struct SimulateRequest {
  bool json = false;
  int64_t cycle_cap = 0;       // 0: enough for the longest timer
  bool show_progress = false;  // a long run tells its progress on `err`
};

// brisk-gen --simulate: runs the assembler file of `settings` in gpsim and
// prints the report (text or JSON) to `out`. kExitDone when everything
// simulated agrees with the plan and the Finish summary; kExitDifferent
// when something does not, or the cycle cap was reached (the reason: the
// first difference); kExitInvalid when the file cannot be generated;
// kExitToolFailed when gpasm or gpsim is missing or fails. SIGINT, SIGTERM
// and SIGHUP during the run stop gpsim and remove the temporary folder
// before the signal ends the program.
Result<BriskGenExit> SimulateCommand(const ProjectSettings& settings,
                                     const SimulateRequest& request,
                                     std::ostream& out, std::ostream& err);

}  // namespace brisk

#endif  // BRISK_TOOLS_SIMULATE_COMMAND_H_
