#include "pages/finish_checks.h"

namespace brisk {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kIndent = "                 ";  // 17 blanks

}  // namespace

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
    text += "Checks:";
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
