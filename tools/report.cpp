/*
 * Turns a finished CheckReport and the project settings into text for people or one JSON object
 * for programs. Both writers take the timer plan and the findings as they are and decide nothing
 * themselves. The text leaves out what does not apply, while the JSON keeps every key and puts
 * null or an empty array there. PromoteWarnings changes the report in place, so it has to run
 * before a writer for the new severities to show.
 */
#include "tools/report.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "codegen/chip.h"
#include "codegen/code_gen_target.h"
#include "codegen/period_text.h"
#include "codegen/refusals.h"

namespace brisk {
namespace {

// Keys in the order the README lists them.
using json = nlohmann::ordered_json;

// Periods and errors to a millionth: the cycles are exact, and the digits
// past that are only the noise of binary fractions.
double Rounded(double value) { return std::round(value * 1e6) / 1e6; }

// Joins the values with " x ", so counters 250 and 4 read "250 x 4"; with no counters the text is
// empty.
std::string Counters(const TimerPlanEntry& e) {
  std::string text;
  for (const int value : e.counters) {
    if (!text.empty()) text += " x ";
    text += Decimal(value);
  }
  return text;
}

void WriteTimer(const TimerPlanEntry& e, std::ostream& out) {
  out << "  " << e.index << " " << e.handler << ": "
      << PeriodInWords(e.requested) << " asked, " << e.count << " overflows";
  // A timer that cannot be counted has no achieved period to print, so its line ends here.
  if (!e.Countable()) {
    out << ", cannot be counted\n";
    return;
  }
  out << ", counters " << Counters(e) << ", runs every " << e.achieved_cycles
      << " cycles = " << TwoDecimals(e.achieved_ms) << " msec ("
      << SignedTwoDecimals(e.error_percent) << " %)\n";
}

// The three achieved values start as null and are filled in only for a countable timer. Listing
// them at once keeps the same keys in the same order for every timer, since assigning to a key
// that exists leaves it in its place.
json TimerJson(const TimerPlanEntry& e) {
  json timer = {
      {"index", e.index},
      {"handler", e.handler},
      {"requested_ms", Rounded(e.requested_ms)},
      {"overflow_cycles", e.overflow_cycles},
      {"count", e.count},
      {"counters", e.counters},
      {"achieved_cycles", nullptr},
      {"achieved_ms", nullptr},
      {"error_percent", nullptr},
  };
  if (e.Countable()) {
    timer["achieved_cycles"] = e.achieved_cycles;
    timer["achieved_ms"] = Rounded(e.achieved_ms);
    timer["error_percent"] = Rounded(e.error_percent);
  }
  return timer;
}

}  // namespace

void PromoteWarnings(CheckReport& report) {
  for (Finding& f : report.findings) {
    // Findings of any other severity stay as they are, so a second call changes nothing.
    if (f.severity == Severity::kWarning) f.severity = Severity::kError;
  }
}

void WriteTextReport(const CheckReport& report, const ProjectSettings& s,
                     std::ostream& out) {
  out << "Processor: " << ProcessorText(s) << "\n";
  out << "Configuration word: ";
  if (s.ConfigWord != 0) {
    out << ConfigWordText(s) << " (" << ConfigWordHex(ConfigWordValue(s))
        << ")\n";
  } else {
    out << "not written\n";
  }
  const TimerPlan& plan = report.plan;
  if (plan.timers.empty()) {
    out << "Timers: none in use\n";
  } else {
    // The heading takes its overflow cycles from the first timer, which the test for an empty plan
    // guarantees to exist.
    out << "Timers (clock " << s.Clock << " kHz, TMR0 rate "
        << TmrRateText(s.PS) << ", " << plan.timers.front().overflow_cycles
        << " instruction cycles per overflow):\n";
    for (const TimerPlanEntry& e : plan.timers) WriteTimer(e, out);
  }
  // front() below needs an entry: a plan that sets better_prescaler must fill better_timers as
  // well.
  if (plan.better_prescaler) {
    out << "Better TMR0 rate: " << TmrRateText(*plan.better_prescaler)
        << " (PS " << *plan.better_prescaler << ", "
        << plan.better_timers.front().overflow_cycles
        << " instruction cycles per overflow):\n";
    for (const TimerPlanEntry& e : plan.better_timers) WriteTimer(e, out);
  }
  if (report.findings.empty()) {
    out << "Findings: none\n";
    return;
  }
  out << "Findings:\n";
  for (const Finding& f : report.findings) {
    out << "  " << SeverityName(f.severity) << " [" << f.code << "] "
        << f.message << "\n";
  }
}

void WriteJsonReport(const CheckReport& report, const ProjectSettings& s,
                     std::ostream& out) {
  json timers = json::array();
  for (const TimerPlanEntry& e : report.plan.timers) {
    timers.push_back(TimerJson(e));
  }
  json better = json::array();
  for (const TimerPlanEntry& e : report.plan.better_timers) {
    better.push_back(TimerJson(e));
  }
  json findings = json::array();
  for (const Finding& f : report.findings) {
    findings.push_back({{"code", f.code},
                        {"severity", SeverityName(f.severity)},
                        {"message", f.message}});
  }
  // The arrays are moved in and must not be used afterwards. The null entries hold the places of
  // keys that may be set below.
  json object = {
      {"processor", nullptr},
      {"config_word", nullptr},
      {"timers", std::move(timers)},
      {"better_prescaler", nullptr},
      {"better_timers", std::move(better)},
      {"findings", std::move(findings)},
  };
  // ChipOf is asked only when the settings' Processor number has no complaint against it;
  // otherwise the key stays null.
  if (UnfitNumberText(s, "Processor") == nullptr) {
    object["processor"] = std::string(ChipOf(s).name);
  }
  if (s.ConfigWord != 0) object["config_word"] = ConfigWordText(s);
  if (report.plan.better_prescaler) {
    object["better_prescaler"] = *report.plan.better_prescaler;
  }
  // Names hold 8-bit text that need not be UTF-8: replace what is not.
  out << object.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

}  // namespace brisk
