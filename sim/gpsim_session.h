#ifndef BRISK_SIM_GPSIM_SESSION_H_
#define BRISK_SIM_GPSIM_SESSION_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sim/child_process.h"
#include "text/result.h"

namespace brisk {

enum class GpsimStatus : int {
  kOk = 0,
  kFailed,     // gpsim cannot be run, refused a command, stopped or hung
  kCancelled,  // the caller's cancel test answered true
};

// What gpsim answered to one batch of commands.
struct GpsimAnswer {
  std::string text;    // everything it wrote, the echoed commands too
  int64_t cycles = 0;  // its cycle counter after the batch
};

// gpsim driven through its command line on standard input: each batch of
// commands is followed by "cycles", whose answer marks the end of the
// batch's output. The session has one deadline for all it does; past it
// gpsim is killed.
class GpsimSession {
 public:
  // Starts `program` (gpsim's path) in command-line mode for processor
  // `processor` (gpsim's name) with the program memory of `hex`, and waits
  // until it has loaded it. `cancelled` is asked while gpsim runs.
  Result<GpsimStatus> Start(const std::string& program,
                            std::string_view processor, const std::string& hex,
                            SteadyTime deadline,
                            std::function<bool()> cancelled);

  // Sends `commands` (lines ending in '\n') and reads gpsim's answer. Fails
  // with kFailed when gpsim reports an error ("***ERROR", an unknown
  // processor), stops, or passes the deadline.
  Result<GpsimStatus> Command(std::string_view commands, GpsimAnswer& answer);

  // The version from gpsim's banner ("0.31.0"), or "".
  const std::string& Version() const { return version_; }

  // Ends gpsim: "quit", then a kill when it does not end soon.
  void Quit();

 private:
  Result<GpsimStatus> Failure(const std::string& what);

  ChildProcess child_;
  SteadyTime deadline_;
  std::function<bool()> cancelled_;
  std::string version_;
};

// The value of `name` in an answer of gpsim to an expression
// ("option_reg = 0xc7"), if the answer holds it.
std::optional<int64_t> AnswerValue(std::string_view answer,
                                   std::string_view name);

}  // namespace brisk

#endif  // BRISK_SIM_GPSIM_SESSION_H_
