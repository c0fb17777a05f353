/*
 * Carries out one simulated run and judges it. RunSimulation hands over to Run::Go, which finds
 * both programs, writes the runnable text to a scratch folder, assembles it, looks up the labels'
 * addresses, drives gpsim from stop to stop and then compares. The steps share state by position:
 * addresses_ and report_.timings are indexed like subject_.routines, and measured_ like
 * subject_.registers. A step that fails ends Go early with its status, while a disagreement with
 * the plan is no failure: it becomes a sentence in report_.differences and the status is still Ok.
 */
#include "sim/simulation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "sim/child_process.h"
#include "sim/gpsim_session.h"
#include "sim/listing_symbols.h"
#include "sim/output_lines.h"
#include "sim/runnable_copy.h"
#include "sim/scratch_folder.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

// Assemble's message spells this limit out as 30 seconds, so the two must change together.
constexpr auto kAssembleTime = seconds(30);
constexpr int64_t kGpsimCyclesPerSecond = 10'000'000;  // a slow machine's

Result<SimStatus> Fail(SimStatus status, std::string reason) {
  return Result<SimStatus>::Fail(status, std::move(reason));
}

std::string Hex(int64_t value) {
  // 29 becomes "0x1d", the same form that ExecutionBreaks reads back from gpsim's list.
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<long long>(value));
  return text;
}

// Which of the two programs are missing, as one sentence; "" when neither.
std::string MissingTools(const std::string& gpasm, const std::string& gpsim,
                         const SimulationOptions& options) {
  // Filled in step, so that names[i] is found in packages[i]. The names are those of the options,
  // so a path set by the caller is shown as it was given.
  std::vector<std::string> names, packages;
  if (gpasm.empty()) {
    names.push_back(options.gpasm);
    packages.emplace_back("gputils");
  }
  if (gpsim.empty()) {
    names.push_back(options.gpsim);
    packages.emplace_back("gpsim");
  }
  if (names.empty()) return "";
  if (names.size() == 1) {
    return names[0] + " is not installed (it is not on PATH): install the " +
           "Debian package " + packages[0] + " (apt-get install " +
           packages[0] + ")";
  }
  return names[0] + " and " + names[1] +
         " are not installed (they are not on PATH): install the Debian "
         "packages " +
         packages[0] + " and " + packages[1] + " (apt-get install " +
         packages[0] + " " + packages[1] + ")";
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; fail() has to be asked
  // afterwards.
  file.close();
  return !file.fail();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened adds nothing, so the caller gets "" and no error.
  bytes << file.rdbuf();
  return bytes.str();
}

// gpasm's error lines ("... Error[113] ..."), at most three, or its last
// line when it names none.
std::string AssemblerErrors(const std::string& output) {
  std::string errors;
  int count = 0;
  std::istringstream lines(output);
  std::string line;
  std::string last_kept;
  while (std::getline(lines, line)) {
    const std::string_view text = TrimSpace(line);
    if (text.empty()) continue;
    // Copied, because text is a view into line, which the next getline overwrites.
    last_kept = std::string(text);
    // The match is case-sensitive. Two matching lines A and B come out as "A / B"; a fourth one is
    // passed over.
    if (text.find("Error") == std::string_view::npos || count == 3) continue;
    errors += (errors.empty() ? "" : " / ") + std::string(text);
    ++count;
  }
  return errors.empty() ? last_kept : errors;
}

// The execution breakpoints in gpsim's "break" list ("1: p16c84 Execution
// at line_001d(0x1d)"), by address.
std::map<int64_t, int> ExecutionBreaks(std::string_view listing) {
  std::map<int64_t, int> breaks;
  std::istringstream lines{std::string(listing)};
  std::string line;
  while (std::getline(lines, line)) {
    int number = 0;
    const auto [after, error] =
        std::from_chars(line.data(), line.data() + line.size(), number);
    // In "1: p16c84 Execution at line_001d(0x1d)" the number read is 1 and ": " must follow it.
    // This passes over headings, cycle breaks and other kinds of breakpoint.
    if (error != std::errc() || after == line.data() ||
        !std::string_view(after).starts_with(": ") ||
        line.find(" Execution at ") == std::string::npos) {
      continue;
    }
    const size_t open = line.rfind("(0x");
    if (open == std::string::npos) continue;
    int64_t address = 0;
    // Skips the three characters of "(0x", since from_chars takes no prefix in base 16; it stops
    // by itself at the closing parenthesis.
    const char* first = line.data() + open + 3;
    if (std::from_chars(first, line.data() + line.size(), address, 16).ec ==
        std::errc()) {
      // The example line gives breaks[0x1d] = 1. Should two breakpoints share an address, the one
      // listed later stays.
      breaks[address] = number;
    }
  }
  return breaks;
}

// The first line gpsim wrote after it began to run, which says why it
// stopped ("Hit a Breakpoint!", "cycle break: ...").
std::string StopMessage(std::string_view answer) {
  constexpr std::string_view kRunning = "running...\n";
  const size_t at = answer.find(kRunning);
  if (at == std::string_view::npos) return "it did not say why";
  return LineAt(answer, at + kRunning.size());
}

// The line that tells why gpsim reset the chip ("Reset on Watch Dog Timer
// expire"), or "".
std::string ResetReason(std::string_view answer) {
  const size_t at = answer.find("Reset on ");
  return at == std::string_view::npos ? "" : LineAt(answer, at);
}

// The cycle of the next TMR0 overflow in gpsim's list of breakpoints
// ("internal cycle break  00000000004c500e TMR0"), or -1 when the list
// shows none.
int64_t NextOverflow(std::string_view listing) {
  constexpr std::string_view kMarker = "internal cycle break";
  size_t at = 0;
  while ((at = listing.find(kMarker, at)) != std::string_view::npos) {
    at += kMarker.size();
    const size_t end = listing.find('\n', at);
    // On a last line without a newline, end is npos and substr takes all that is left.
    std::string_view line = listing.substr(at, end - at);
    while (line.starts_with(' ')) line.remove_prefix(1);
    int64_t cycle = 0;
    const auto [rest, error] =
        std::from_chars(line.data(), line.data() + line.size(), cycle, 16);
    // "00000000004c500e TMR0" is read as hexadecimal and gives cycle 5,001,230. A cycle break with
    // another owner fails the " TMR0" test and the search goes on behind it.
    if (error == std::errc() &&
        std::string_view(rest, line.data() + line.size() - rest)
            .starts_with(" TMR0")) {
      return cycle;
    }
  }
  return -1;
}

// Where the simulation stands while gpsim runs.
class Run {
 public:
  Run(const SimulationSubject& subject, const SimulationOptions& options,
      SimulationReport& report)
      : subject_(subject), options_(options), report_(report) {}

  Result<SimStatus> Go() {
    // Cleared before anything can fail, so a caller who reuses a report never sees results of its
    // previous run.
    report_ = SimulationReport();
    report_.processor = std::string(subject_.processor.name);
    report_.clock_khz = subject_.clock_khz;
    report_.cycle_cap =
        options_.cycle_cap > 0 ? options_.cycle_cap : DefaultCycleCap(subject_);
    report_.limits = subject_.limits;
    // Untimed routines get an entry too, which keeps the index of a timing equal to that of its
    // routine.
    for (const TimedRoutine& r : subject_.routines) {
      report_.timings.push_back({r, {}, {}, {}, std::nullopt});
    }

    const std::string gpasm = FindProgram(options_.gpasm);
    const std::string gpsim = FindProgram(options_.gpsim);
    // Both programs are looked up before either is judged, so one message can name both.
    if (std::string missing = MissingTools(gpasm, gpsim, options_);
        !missing.empty()) {
      return Fail(SimStatus::kToolMissing, std::move(missing));
    }

    std::string program;
    if (Result<RunnableStatus> made = MakeRunnable(
            subject_.text, subject_.processor, subject_.config_word, program);
        !made.ok()) {
      return Fail(SimStatus::kNotRunnable,
                  "the file cannot be made runnable: " + made.reason);
    }
    // Lives until Go returns, so the source, listing and hex file are there for both programs and
    // are removed on each of the early returns below.
    ScratchFolder folder;
    if (Result<int> created = folder.Create(); !created.ok()) {
      return Fail(SimStatus::kNotRunnable, created.reason);
    }
    const std::string source = folder.File("simulated.asm");
    if (!WriteWholeFile(source, program)) {
      return Fail(SimStatus::kNotRunnable, "cannot write " + source);
    }
    if (Result<SimStatus> assembled = Assemble(gpasm, source);
        !assembled.ok()) {
      return assembled;
    }
    // gpasm writes the listing and the hex file beside the source under its base name, which is
    // why both are looked for as "simulated" in the same folder.
    if (Result<SimStatus> addressed =
            Addresses(ReadWholeFile(folder.File("simulated.lst")));
        !addressed.ok()) {
      return addressed;
    }
    Result<SimStatus> simulated = Simulate(gpsim, folder.File("simulated.hex"));
    if (!simulated.ok()) return simulated;
    Compare();
    return Result<SimStatus>::Ok();
  }

 private:
  Result<SimStatus> Assemble(const std::string& gpasm,
                             const std::string& source) {
    ProgramRun run;
    const Result<ChildStatus> ran =
        RunProgram(gpasm, {"-p", std::string(subject_.processor.gpasm), source},
                   kAssembleTime, run, options_.cancelled);
    // Cancelling and running out of time are told apart before the general test for failure, since
    // each has its own message and cancelling its own status.
    if (ran.status == ChildStatus::kCancelled) {
      return Fail(SimStatus::kCancelled, "the simulation was interrupted");
    }
    if (ran.status == ChildStatus::kTimedOut) {
      return Fail(SimStatus::kToolFailed,
                  "gpasm did not finish within 30 seconds and was stopped");
    }
    if (!ran.ok()) {
      return Fail(SimStatus::kToolFailed,
                  gpasm + " cannot be run: " + ran.reason);
    }
    // gpasm did run, but its exit tells of failure; only here is its output searched for the
    // reason.
    if (!run.exit.Succeeded()) {
      return Fail(SimStatus::kToolFailed,
                  "gpasm could not assemble the simulated file (" +
                      run.exit.Describe() +
                      "): " + AssemblerErrors(run.output));
    }
    return Result<SimStatus>::Ok();
  }

  // Fills ready_ and adds one address per routine, in the subject's order. Simulate and Compare
  // rely on that, so a routine that is not timed adds -1 and is not left out.
  Result<SimStatus> Addresses(const std::string& listing) {
    const auto symbols = ListingSymbols(listing);
    auto address = [&](std::string_view label, int64_t& at) {
      const auto found = symbols.find(label);
      if (found == symbols.end()) return false;
      at = found->second;
      return true;
    };
    if (!address(kReadyLabel, ready_)) {
      return Fail(
          SimStatus::kToolFailed,
          "gpasm's listing gives no address for " + std::string(kReadyLabel));
    }
    for (const TimedRoutine& r : subject_.routines) {
      int64_t at = -1;
      // The label is looked up only for a routine to be timed, so a missing label of an untimed
      // one is no failure.
      if (r.not_timed.empty() && !address(r.handler, at)) {
        return Fail(SimStatus::kToolFailed,
                    "gpasm's listing gives no address for " + r.handler);
      }
      addresses_.push_back(at);
    }
    return Result<SimStatus>::Ok();
  }

  // Fails with the session's reason, as the status of a tool.
  static Result<SimStatus> SessionFailure(const Result<GpsimStatus>& failed) {
    return Fail(failed.status == GpsimStatus::kCancelled
                    ? SimStatus::kCancelled
                    : SimStatus::kToolFailed,
                failed.reason);
  }

  // Routines without an address do not hold the run up. When none is timed this is true from the
  // start, and Simulate waits only for the initialisation.
  bool AllTimed() const {
    for (size_t i = 0; i < report_.timings.size(); ++i) {
      if (addresses_[i] >= 0 &&
          report_.timings[i].calls.size() < static_cast<size_t>(kCallsTimed)) {
        return false;
      }
    }
    return true;
  }

  // Lets gpsim run from one stop to the next and sorts each stop by its program counter and cycle.
  // A reset or the cap ends the loop but still returns Ok, leaving the verdict to Compare.
  Result<SimStatus> Simulate(const std::string& gpsim, const std::string& hex) {
    const int64_t cap = report_.cycle_cap;
    // One deadline covers the session from its start to the last command: a cap of 250,000,000
    // cycles allows 30 + 25 = 55 seconds.
    const SteadyTime deadline =
        steady_clock::now() + seconds(30 + cap / kGpsimCyclesPerSecond);
    GpsimSession session;
    if (Result<GpsimStatus> started = session.Start(
            gpsim, subject_.processor.gpsim, hex, deadline, options_.cancelled);
        !started.ok()) {
      return SessionFailure(started);
    }
    report_.gpsim_version = session.Version();

    std::string setup =
        "break e " + Hex(ready_) + "\nbreak c " + std::to_string(cap) + "\n";
    for (const int64_t at : addresses_) {
      if (at >= 0) setup += "break e " + Hex(at) + "\n";
    }
    GpsimAnswer answer;
    // The closing "break" makes gpsim list what was just set. The list is needed because "clear"
    // takes gpsim's own number, not an address.
    if (Result<GpsimStatus> set = session.Command(setup + "break\n", answer);
        !set.ok()) {
      return SessionFailure(set);
    }
    const std::map<int64_t, int> breaks = ExecutionBreaks(answer.text);
    // Each breakpoint is cleared by its number once it has done its work.
    auto clear_break = [&](int64_t address) {
      // at() throws on an unknown address, so the loop below first makes sure that each watched
      // address is in the list.
      return "clear " + std::to_string(breaks.at(address)) + "\n";
    };
    std::vector<int64_t> watched = addresses_;
    watched.push_back(ready_);
    for (const int64_t at : watched) {
      if (at >= 0 && !breaks.contains(at)) {
        session.Quit();
        return Fail(SimStatus::kToolFailed,
                    "gpsim does not list the breakpoint at " + Hex(at));
      }
    }

    // -1 switches progress off, so options_.progress is not called when it is empty.
    int64_t next_progress = options_.progress ? kProgressCycles : -1;
    bool progress_armed = false;
    int64_t last_stop = -1;
    while (true) {
      std::string commands;
      // The run may stop at several routines before it gets to the progress cycle; progress_armed
      // keeps each of those stops from setting the same cycle break again. One at or beyond the
      // cap is not set, since the cap stops the run first.
      if (next_progress > 0 && next_progress < cap && !progress_armed) {
        commands += "break c " + std::to_string(next_progress) + "\n";
        progress_armed = true;
      }
      if (Result<GpsimStatus> ran =
              session.Command(commands + "run\npc\n", answer);
          !ran.ok()) {
        return SessionFailure(ran);
      }
      // Copied out at once, because the "break" command below overwrites answer.
      const int64_t cycles = answer.cycles;
      const int64_t pc = AnswerValue(answer.text, "pc").value_or(-1);
      report_.cycles_run = cycles;
      bool known = false;
      std::string clear;
      // Only the first arrival counts. The registers are read right here, while the chip stands
      // still, before the main program can change them.
      if (pc == ready_ && !report_.initialised) {
        if (Result<GpsimStatus> read = ReadRegisters(session); !read.ok()) {
          return SessionFailure(read);
        }
        report_.initialised = known = true;
        clear += clear_break(ready_);
      } else if (pc == 0 && cycles > 0) {
        // Address 0 is the reset vector. At cycle 0 it is merely the start, but later it means
        // that the program began anew, and calls counted from there would not fit those before.
        const std::string reason = ResetReason(answer.text);
        report_.differences.push_back(
            "The chip was reset at cycle " + std::to_string(cycles) +
            (reason.empty() ? "" : " (" + reason + ")") +
            ", so the program started again.");
        break;
      }
      for (size_t i = 0; i < addresses_.size(); ++i) {
        if (pc != addresses_[i]) continue;
        // Set before the test for a repeated stop, so that a second stop at the same cycle is not
        // taken for a hang.
        known = true;
        std::vector<int64_t>& calls = report_.timings[i].calls;
        // A cycle break that stopped on the routine's first instruction is
        // followed by its own breakpoint at the same cycle.
        if (!calls.empty() && calls.back() == cycles) continue;
        calls.push_back(cycles);
        // Asked while gpsim still stands at the call, since the schedule moves on with the next
        // overflow. The answer adds one entry to overflows for each entry in calls.
        if (Result<GpsimStatus> listed = session.Command("break\n", answer);
            !listed.ok()) {
          return SessionFailure(listed);
        }
        report_.timings[i].overflows.push_back(NextOverflow(answer.text));
        // Once enough calls are recorded the breakpoint goes, so this routine no longer slows the
        // run while others are awaited.
        if (calls.size() == static_cast<size_t>(kCallsTimed)) {
          clear += clear_break(addresses_[i]);
        }
      }
      // Tested after the calls are recorded, so a call that begins exactly at the cap still
      // counts.
      if (cycles >= cap) {
        report_.cap_reached = true;
        break;
      }
      if (next_progress > 0 && cycles >= next_progress) {
        options_.progress(cycles, cap);
        // Goes to the next full multiple, even if the stop came late: 50,000,003 leads to
        // 100,000,000.
        next_progress = (cycles / kProgressCycles + 1) * kProgressCycles;
        progress_armed = false;
        known = true;
      }
      // gpsim may stop for reasons of its own; one that does not let the
      // program go on would stop here forever.
      if (!known && cycles == last_stop) {
        session.Quit();
        return Fail(SimStatus::kToolFailed,
                    "gpsim stopped at cycle " + std::to_string(cycles) +
                        " and does not go on: " + StopMessage(answer.text));
      }
      last_stop = cycles;
      // The initialisation is awaited as well, because without it there are no registers to
      // compare.
      if (report_.initialised && AllTimed()) break;
      if (!clear.empty()) {
        // Sent only when the loop goes on; after a break the session ends and its breakpoints no
        // longer matter.
        if (Result<GpsimStatus> cleared = session.Command(clear, answer);
            !cleared.ok()) {
          return SessionFailure(cleared);
        }
      }
    }
    session.Quit();
    return Result<SimStatus>::Ok();
  }

  // Sends the names of all registers in one command and picks each value out of the joint answer.
  // One missing value fails the whole run, so Compare finds either all readings or none.
  Result<GpsimStatus> ReadRegisters(GpsimSession& session) {
    std::string commands;
    for (const ExpectedRegister& r : subject_.registers) {
      commands += std::string(r.gpsim) + "\n";
    }
    GpsimAnswer answer;
    if (Result<GpsimStatus> read = session.Command(commands, answer);
        !read.ok()) {
      return read;
    }
    for (const ExpectedRegister& r : subject_.registers) {
      const std::optional<int64_t> value = AnswerValue(answer.text, r.gpsim);
      if (!value) {
        return Result<GpsimStatus>::Fail(
            GpsimStatus::kFailed, "gpsim did not show " + std::string(r.gpsim));
      }
      // Bits the chip does not have are dropped: with implemented 0x1F, a reading of 0xFF is kept
      // as 0x1F.
      measured_.push_back(static_cast<int>(*value) & r.implemented);
    }
    return Result<GpsimStatus>::Ok();
  }

  // Turns the raw cycles and readings into verdicts. It needs Simulate to have ended with Ok, and
  // it adds to the differences in the order of the report.
  void Compare() {
    std::vector<std::string>& differences = report_.differences;
    if (!report_.initialised) {
      // Put in front, since Simulate may already have added the sentence about a reset.
      differences.insert(differences.begin(),
                         "The hardware initialisation was not reached within " +
                             std::to_string(report_.cycles_run) + " cycles.");
    }
    for (size_t i = 0; i < report_.timings.size(); ++i) {
      RoutineTiming& t = report_.timings[i];
      if (addresses_[i] < 0) continue;
      // A call starts a few cycles later when another timer's handler ran
      // first in the same interrupt, and the interrupt itself 3 or 4
      // cycles after its overflow; the timer's period is that of the
      // overflows that make its calls.
      const bool from_overflows =
          std::find(t.overflows.begin(), t.overflows.end(), -1) ==
          t.overflows.end();
      const std::vector<int64_t>& starts =
          from_overflows ? t.overflows : t.calls;
      // Starts at 1, as an interval needs two entries; a routine with no call or a single one gets
      // none.
      for (size_t c = 1; c < starts.size(); ++c) {
        t.intervals.push_back(starts[c] - starts[c - 1]);
      }
      const std::string name = CapitalizedFirst(RoutineName(t.routine));
      bool intervals_agree = true;
      // The first wrong interval is enough for one sentence; the others can still be seen in
      // t.intervals.
      for (const int64_t interval : t.intervals) {
        if (interval == t.routine.planned_cycles) continue;
        differences.push_back(name + " was called " + std::to_string(interval) +
                              " cycles after its previous call, but the plan "
                              "says " +
                              std::to_string(t.routine.planned_cycles) + ".");
        intervals_agree = false;
        break;
      }
      const bool all_calls = t.calls.size() == static_cast<size_t>(kCallsTimed);
      if (!all_calls) {
        const size_t n = t.calls.size();
        const std::string ran = n == 0 ? "never ran"
                                : n == 1
                                    ? "ran once"
                                    : "ran " + std::to_string(n) + " times";
        differences.push_back(
            name + " " + ran + " in " + std::to_string(report_.cycles_run) +
            " cycles instead of " + std::to_string(kCallsTimed) + " times" +
            (report_.cap_reached
                 ? ": the simulation stopped at its cap of " +
                       std::to_string(report_.cycle_cap) + " cycles."
                 : "."));
      }
      // Both are needed: too few calls may well have the right intervals. An untimed routine was
      // skipped above and keeps no verdict.
      t.agrees = all_calls && intervals_agree;
    }
    for (size_t i = 0; i < subject_.registers.size(); ++i) {
      const ExpectedRegister& r = subject_.registers[i];
      RegisterReading reading{r, std::nullopt, false};
      // False for each register when the initialisation was not reached; the reading is then
      // listed without a value and adds no difference of its own.
      if (i < measured_.size()) {
        reading.measured = measured_[i];
        // The exclusive or marks the bits that differ and the mask drops those not compared: 0xA4
        // against 0xA0 leaves 0x04, which a mask of 0xF8 removes, so they agree.
        reading.agrees = ((measured_[i] ^ r.value) & r.compared) == 0;
        if (!reading.agrees) {
          differences.push_back(
              std::string(r.name) + " is " +
              BinaryDigits(measured_[i], r.implemented) +
              " after the hardware initialisation, but the Finish summary "
              "says " +
              BinaryDigits(r.value, r.shown) + ".");
        }
      }
      report_.registers.push_back(reading);
    }
  }

  const SimulationSubject& subject_;
  const SimulationOptions& options_;
  SimulationReport& report_;
  int64_t ready_ = -1;
  std::vector<int64_t> addresses_;  // per routine; -1 when not timed
  std::vector<int> measured_;       // per register, once read
};

}  // namespace

std::string RoutineName(const TimedRoutine& routine) {
  // Index 0 stands for the TMR0 handler, as PrepareSimulation numbers it; software timers bring
  // their index from the plan.
  if (routine.index == 0) return "the TMR0 handler (" + routine.handler + ")";
  return "timer " + std::to_string(routine.index) + " (" + routine.handler +
         ")";
}

std::string BinaryDigits(int value, int bits) {
  std::string digits;
  for (int bit = 7; bit >= 0; --bit) {
    const int mask = 1 << bit;
    // The mask is asked first, so a bit outside it shows as x whatever its value: 0xA0 with bits
    // 0xF8 gives "10100xxx".
    digits += (bits & mask) == 0 ? 'x' : (value & mask) != 0 ? '1' : '0';
  }
  return digits;
}

Result<SimStatus> RunSimulation(const SimulationSubject& subject,
                                const SimulationOptions& options,
                                SimulationReport& report) {
  return Run(subject, options, report).Go();
}

}  // namespace brisk
