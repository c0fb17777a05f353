/*
 * Runs a simulation of the generated program from the command line and turns its outcome into an
 * exit code. SimulateCommand prepares the subject, runs it while StopSignals and ProgressLine
 * live, then writes the report and compares. A signal handler shares a single global with the run,
 * which polls it through the cancelled callback, so cleanup happens in normal code and not in the
 * handler.
 */
#include "tools/simulate_command.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "checks/timer_plan.h"
#include "sim/simulation.h"
#include "tools/simulation_report.h"

namespace brisk {
namespace {

using Outcome = Result<BriskGenExit>;

// The number of the last signal caught, 0 for none. A handler may write only a few kinds of
// object, and volatile sig_atomic_t is one.
volatile sig_atomic_t g_stop_signal = 0;

void RememberSignal(int sig) { g_stop_signal = sig; }

// While it lives, the signals that end a program from the terminal or the
// system only ask the simulation to stop; afterwards they are as before.
class StopSignals {
 public:
  StopSignals() {
    // Cleared before the handlers go in; clearing it later could lose a signal that had just
    // arrived.
    g_stop_signal = 0;
    struct sigaction action = {};
    action.sa_handler = RememberSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) {
      sigaction(kSignals[i], &action, &old_[i]);
    }
  }
  ~StopSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i) {
      sigaction(kSignals[i], &old_[i], nullptr);
    }
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  static bool Caught() { return g_stop_signal != 0; }

 private:
  static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> old_{};
};

// The progress line on a terminal, rewritten in place and wiped at the
// end.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : err_(err) {}
  ~ProgressLine() {
    if (width_ > 0)
      err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(int64_t cycles, int64_t cap) {
    const std::string line =
        "brisk-gen: simulating: " + std::to_string(cycles) + " of " +
        std::to_string(cap) + " cycles (" +
        std::to_string(cap > 0 ? cycles * 100 / cap : 0) + " %)";
    err_ << '\r' << line << std::flush;
    // Keeps the longest width shown, so that the destructor's blanks cover every line written.
    width_ = std::max(width_, line.size());
  }

 private:
  std::ostream& err_;
  size_t width_ = 0;
};

}  // namespace

std::optional<int64_t> ParseSimulateCycles(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  // from_chars takes a leading minus itself, and stops quietly at the first character that does
  // not fit: "9x" is refused because rest is not at the end.
  if (text.empty() || text[0] == '-' || text[0] == '+' ||
      error != std::errc() || rest != end || value < 1 ||
      value > kMaxSimulateCycles) {
    return std::nullopt;
  }
  return value;
}

Result<BriskGenExit> SimulateCommand(const ProjectSettings& settings,
                                     const SimulateRequest& request,
                                     std::ostream& out, std::ostream& err) {
  SimulationSubject subject;
  if (Result<PrepareStatus> prepared =
          PrepareSimulation(settings, PlanTimers(settings), subject);
      !prepared.ok()) {
    return Outcome::Fail(kExitInvalid, prepared.reason);
  }

  SimulationOptions options;
  options.cycle_cap = request.cycle_cap;
  SimulationReport report;
  Result<SimStatus> ran;
  int stop_signal = 0;
  {
    // Declared before the progress line, so destroyed after it: the line is wiped while signals
    // are still caught, then the old handlers return.
    const StopSignals stop;
    ProgressLine progress(err);
    if (request.show_progress) {
      // The callback refers to progress, which ends with this block, while options lives on; the
      // simulation must run inside.
      options.progress = [&](int64_t cycles, int64_t cap) {
        progress.Show(cycles, cap);
      };
    }
    options.cancelled = [] { return StopSignals::Caught(); };
    ran = RunSimulation(subject, options, report);
    stop_signal = g_stop_signal;
  }
  // The old handling is back by now, so raise normally ends the program. If the signal was ignored
  // before, raise returns and the switch reports the cancelled run.
  if (ran.status == SimStatus::kCancelled && stop_signal != 0) {
    // Everything is cleaned up: end as the signal would have.
    raise(stop_signal);
  }
  switch (ran.status) {
    case SimStatus::kDone:
      break;
    case SimStatus::kCancelled:
    case SimStatus::kToolMissing:
    case SimStatus::kToolFailed:
    case SimStatus::kNotRunnable:
      return Outcome::Fail(kExitToolFailed, ran.reason);
  }

  if (request.json) {
    WriteJsonSimulation(report, out);
  } else {
    WriteTextSimulation(report, out);
  }
  // Buffered output may fail only when flushed, so the stream is tested after this.
  out.flush();
  if (!out) {
    return Outcome::Fail(kExitOutputFailed, "cannot write to standard output");
  }
  if (report.Agrees()) return Outcome::Ok();
  // Relies on a report that does not agree listing at least one difference.
  std::string reason = "the simulated chip differs: " + report.differences[0];
  if (report.cap_reached) {
    reason += " Give a higher --simulate-cycles to simulate longer.";
  }
  return Outcome::Fail(kExitDifferent, std::move(reason));
}

}  // namespace brisk
