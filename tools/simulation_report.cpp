/*
 * Prints a finished SimulationReport, as text for a reader or as one JSON object for a program.
 * Both writers take the timings, registers, limits and differences from the report in its order,
 * and take the verdicts from it too; nothing is compared with the plan again here. Cycle counts
 * become milliseconds through CyclesToMs with the report's clock in kHz. The text writer hands
 * each timing and register to a helper that writes one line.
 */
#include "tools/simulation_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "checks/timer_plan.h"

namespace brisk {
namespace {

using json = nlohmann::ordered_json;

double Rounded(double value) { return std::round(value * 1e6) / 1e6; }

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    // The separator goes in front of a part once there is text, so one part gets none and an empty
    // list gives an empty string.
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

// "983040, 983040, 983040 cycles = 983.04 msec each".
std::string Intervals(const RoutineTiming& t, int32_t clock) {
  // Needs at least one interval, because ms.front() is read below; WriteTiming calls this only
  // after testing for that.
  std::vector<std::string> cycles, ms;
  for (const int64_t interval : t.intervals) {
    cycles.push_back(std::to_string(interval));
    ms.push_back(TwoDecimals(CyclesToMs(interval, clock)));
  }
  // Looks for two neighbours that differ; finding none means all are equal, which also holds for a
  // single interval. Cycles are compared, not the printed text, so 983040 and 983041 are listed
  // one by one even if their milliseconds round to the same two decimals.
  const bool same =
      std::adjacent_find(t.intervals.begin(), t.intervals.end(),
                         std::not_equal_to<>()) == t.intervals.end();
  return Joined(cycles) + " cycles = " +
         (same ? ms.front() + " msec each" : Joined(ms) + " msec");
}

void WriteTiming(const RoutineTiming& t, int32_t clock, std::ostream& out) {
  const TimedRoutine& r = t.routine;
  // Both arms must be std::string, since a literal and the result of to_string have to meet in one
  // type.
  out << "  " << (r.index == 0 ? std::string("TMR0") : std::to_string(r.index))
      << " " << r.handler << ": plan " << r.planned_cycles
      << " cycles = " << TwoDecimals(CyclesToMs(r.planned_cycles, clock))
      << " msec; ";
  // An empty optional means there is no verdict, which is not the same as false. Returning here is
  // what allows *t.agrees to be read at the end.
  if (!t.agrees) {
    out << "not timed (see the limits)\n";
    return;
  }
  if (t.calls.empty()) {
    out << "never called";
  } else if (t.intervals.empty()) {
    // A single call has no second one to measure to, so there is no interval to print.
    out << "called once";
  } else {
    out << "simulated " << Intervals(t, clock);
    // A run that saw fewer calls than kCallsTimed says how many its intervals rest on.
    if (t.calls.size() < static_cast<size_t>(kCallsTimed)) {
      out << " (" << t.calls.size() << " calls)";
    }
  }
  out << (*t.agrees ? ": agrees\n" : ": differs\n");
}

void WriteRegister(const RegisterReading& r, std::ostream& out) {
  std::string name(r.expected.name);
  // Pads to ten columns so the digits line up. A longer name is not cut, because the size never
  // goes below its own length.
  name.resize(std::max<size_t>(name.size(), 10), ' ');
  // The two values use different masks, shown for the expected one and implemented for the
  // measured one, so their x digits can stand in different places.
  out << "  " << name << "  "
      << BinaryDigits(r.expected.value, r.expected.shown) << "  "
      << (r.measured ? BinaryDigits(*r.measured, r.expected.implemented)
                     : std::string("not read"))
      << "  ";
  // Tested first, so that a difference is never worded as agreement on part of the bits.
  if (!r.agrees) {
    out << "differs\n";
  } else if (!r.expected.left_out.empty()) {
    out << "agrees on the bits compared (" << r.expected.left_out
        << " left out, see the limits)\n";
  } else {
    out << "agrees\n";
  }
}

}  // namespace

void WriteTextSimulation(const SimulationReport& report, std::ostream& out) {
  // The blank before the version is added together with it, so a report without a version has none
  // before the colon.
  out << "Simulated in gpsim"
      << (report.gpsim_version.empty() ? "" : " " + report.gpsim_version)
      << ": " << report.processor << " at " << report.clock_khz << " kHz, "
      << report.cycles_run << " instruction cycles (cap " << report.cycle_cap
      << ")\n";
  if (report.timings.empty()) {
    out << "Timers: none timed (no TMR0 handler, no software timer)\n";
  } else {
    out << "Timers (cycles from call to call, between the TMR0 overflows "
           "that made them):\n";
    for (const RoutineTiming& t : report.timings) {
      WriteTiming(t, report.clock_khz, out);
    }
  }
  out << "Registers after the hardware initialisation (Finish summary, "
         "simulated):\n";
  for (const RegisterReading& r : report.registers) WriteRegister(r, out);
  if (report.limits.empty()) {
    out << "Limits: none\n";
  } else {
    out << "Limits (not shown by the simulation):\n";
    for (const std::string& limit : report.limits) {
      out << "  " << limit << "\n";
    }
  }
  if (report.Agrees()) {
    out << "Everything simulated agrees with the timer plan and the Finish "
           "summary"
        << (report.limits.empty() ? "" : "; what the limits name was not shown")
        << ".\n";
    return;
  }
  out << "Differences:\n";
  for (const std::string& difference : report.differences) {
    out << "  " << difference << "\n";
  }
}

void WriteJsonSimulation(const SimulationReport& report, std::ostream& out) {
  json timers = json::array();
  for (const RoutineTiming& t : report.timings) {
    // Made an array at once, so that a routine without intervals gives [] and not null.
    json measured_ms = json::array();
    for (const int64_t interval : t.intervals) {
      measured_ms.push_back(Rounded(CyclesToMs(interval, report.clock_khz)));
    }
    // The keys that may have no value start as null and are overwritten below, so each timer has
    // the same keys, and ordered_json keeps them in this order.
    json timer = {
        {"index", t.routine.index},
        {"handler", t.routine.handler},
        {"planned_cycles", t.routine.planned_cycles},
        {"planned_ms",
         Rounded(CyclesToMs(t.routine.planned_cycles, report.clock_khz))},
        {"measured_cycles", t.intervals},
        {"measured_ms", std::move(measured_ms)},
        {"call_cycles", t.calls},
        {"agrees", nullptr},
        {"not_timed", nullptr},
    };
    // Tests whether there is a verdict, not what it is: a stored false is written as false, and
    // only a missing one stays null.
    if (t.agrees) timer["agrees"] = *t.agrees;
    if (!t.routine.not_timed.empty()) timer["not_timed"] = t.routine.not_timed;
    timers.push_back(std::move(timer));
  }
  json registers = json::array();
  for (const RegisterReading& r : report.registers) {
    json reg = {
        {"name", r.expected.name},
        {"expected", BinaryDigits(r.expected.value, r.expected.shown)},
        {"measured", nullptr},
        {"agrees", r.agrees},
        {"left_out", nullptr},
    };
    if (r.measured) {
      reg["measured"] = BinaryDigits(*r.measured, r.expected.implemented);
    }
    if (!r.expected.left_out.empty()) reg["left_out"] = r.expected.left_out;
    registers.push_back(std::move(reg));
  }
  const json object = {
      {"processor", report.processor},
      {"gpsim_version", report.gpsim_version},
      {"clock_khz", report.clock_khz},
      {"cycle_cap", report.cycle_cap},
      {"cycles_run", report.cycles_run},
      {"cap_reached", report.cap_reached},
      {"timers", std::move(timers)},
      {"registers", std::move(registers)},
      {"limits", report.limits},
      {"differences", report.differences},
  };
  // Names hold 8-bit text that need not be UTF-8: replace what is not.
  out << object.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

}  // namespace brisk
