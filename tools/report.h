#ifndef BRISK_TOOLS_REPORT_H_
#define BRISK_TOOLS_REPORT_H_

#include <iosfwd>

#include "checks/checks.h"
#include "settings/project_settings.h"

namespace brisk {

// Makes every warning of `report` an error (brisk-gen --strict).
void PromoteWarnings(CheckReport& report);

// The chip, the configuration word, the timer plan and the findings of
// `report`, made from `settings`, as brisk-gen --report prints them: the
// lines "Processor: PIC16C84" and "Configuration word: not written" (or the
// word's symbols and its value, "_XT_OSC & ... (0x3FF9)"), a "Timers"
// section with one line per
// timer in use (period asked for, overflows, counter values, achieved
// period in instruction cycles and ms, error), the better TMR0 rate when
// there is one, and a "Findings" section with one line per finding
// (severity, code in brackets, sentence).
void WriteTextReport(const CheckReport& report, const ProjectSettings& settings,
                     std::ostream& out);

// The same as one JSON object, written by nlohmann-json, followed by a line
// end. Keys: "processor" ("PIC16C84" or "PIC16F84A"; null when the settings
// file names no chip), "config_word" (the symbols joined by " & ", or null
// when no word is written), "timers" (objects with "index", "handler",
// "requested_ms",
// "overflow_cycles", "count", "counters", "achieved_cycles", "achieved_ms",
// "error_percent"; the last three null for a timer that cannot be
// counted; milliseconds and percent rounded to six decimals),
// "better_prescaler" (the PS index or null), "better_timers" (the timers at
// that index, or empty) and "findings" (objects with "code", "severity" and
// "message").
void WriteJsonReport(const CheckReport& report, const ProjectSettings& settings,
                     std::ostream& out);

}  // namespace brisk

#endif  // BRISK_TOOLS_REPORT_H_
