#ifndef BRISK_CODEGEN_REFUSALS_H_
#define BRISK_CODEGEN_REFUSALS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

// The periods, in whole milliseconds, that a software timer can count:
// from `shortest_ms` (one TMR0 overflow) to `longest_ms` (65025 of them).
// The tenths of a period are dropped before it is counted, so these bounds
// are exact for every period the Timers page stores.
struct PeriodRange {
  int64_t shortest_ms = 0;
  int64_t longest_ms = 0;
};

// The range at `clock` kHz (above 0) and prescaler index `ps` (0 to 7).
PeriodRange CountablePeriods(int32_t clock, int16_t ps);

// The range as "66 msec to 4261 sec": milliseconds below ten seconds, else
// seconds, the shortest rounded up and the longest rounded down, so every
// period between the two texts can be counted.
std::string RangeText(const PeriodRange& range);

// A period of `tenths` tenths of a millisecond without losing anything:
// "1 sec", "1500 msec", "0.5 msec", "-1000 msec".
std::string PeriodInWords(int64_t tenths);

// The TMR0 rate of prescaler index `ps` as the Prescaler page shows it:
// "1:2" for 0 up to "1:256" for 7.
std::string TmrRateText(int16_t ps);

// One reason why the file cannot be generated from the settings.
struct Refusal {
  // Stable kebab-case code (listed in the README), e.g.
  // "timer-period-too-short".
  std::string_view code;
  // One sentence for the user: the setting, what is wrong with it, and
  // what to change on which page, in words that work from any page.
  std::string reason;
};

// Every reason why no file can be generated from `settings` in
// settings.Language, in this order: each number key of the settings file
// that its field cannot hold (settings.UnfitNumbers); the prescaler rate
// index outside 0 to 7; a clock of 0 kHz or less while a software timer is in use; each timer
// in use whose overflow count is below 1 or above 65025 (its handler would
// never run, or its counters cannot hold the count); each distinct routine
// name that breaks the name rules (see CheckRoutineName), at its first use.
// Empty when the file can be generated. The timers are not checked while
// the rate index or the clock is out of range or unread, since their counts
// depend on them, nor a timer whose period the file could not give.
std::vector<Refusal> FindRefusals(const ProjectSettings& settings);

// The same for a file in `language` instead of settings.Language.
std::vector<Refusal> FindRefusals(const ProjectSettings& settings,
                                  OutputLanguage language);

}  // namespace brisk

#endif  // BRISK_CODEGEN_REFUSALS_H_
