/*
 * Turns a CheckReport into the text below the summary: the plan's timers first, then the findings
 * under a heading that counts them. Either section opens with its own empty line and is skipped
 * when it has no entries, so an empty report gives an empty string.
 */
#include "pages/finish_checks.h"

#include <string_view>

namespace brisk {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kIndent = "                 ";  // 17 blanks

// "1 error", "3 warnings".
std::string Count(size_t n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

}  // namespace

std::string ChecksHeading(const CheckReport& report) {
  // Indexed by the value of Severity, so the three enumerators used below must stay within 0 to 2.
  size_t counts[3] = {0, 0, 0};
  for (const Finding& f : report.findings)
    ++counts[static_cast<size_t>(f.severity)];
  std::string heading = "Checks:";
  // Becomes a comma only after a count was written, so a severity without findings leaves no gap:
  // one error and two notes give "Checks: 1 error, 2 notes".
  const char* separator = " ";
  for (const Severity severity :
       {Severity::kError, Severity::kWarning, Severity::kNote}) {
    const size_t n = counts[static_cast<size_t>(severity)];
    if (n == 0) continue;
    heading += separator + Count(n, SeverityName(severity));
    separator = ", ";
  }
  return heading;
}

std::string FinishChecks(const CheckReport& report) {
  std::string text;
  if (!report.plan.timers.empty()) {
    text += kCrLf;
    text += "Timer periods:";
    text += kCrLf;
    for (const TimerPlanEntry& e : report.plan.timers) {
      text += kIndent;
      text += e.handler;
      text += ": ";
      if (e.Countable()) {
        text += TwoDecimals(e.achieved_ms) + "msec (" +
                SignedTwoDecimals(e.error_percent) + " %)";
      } else {
        text += "cannot be counted, see Checks";
      }
      text += kCrLf;
    }
  }
  if (!report.findings.empty()) {
    text += kCrLf;
    text += ChecksHeading(report);
    text += kCrLf;
    for (const Finding& f : report.findings) {
      text += kIndent;
      text += SeverityName(f.severity);
      text += ": ";
      text += f.message;
      text += kCrLf;
    }
  }
  return text;
}

}  // namespace brisk
