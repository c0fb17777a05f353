#ifndef BRISK_CODEGEN_REFUSALS_H_
#define BRISK_CODEGEN_REFUSALS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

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
// index outside 0 to 7; a clock of 0 kHz or less while a software timer is in
// use; each timer in use whose overflow count is below 1 or above 65025 (its
// handler would never run, or its counters cannot hold the count); each
// distinct routine name that breaks the name rules (see CheckRoutineName), at
// its first use. Empty when the file can be generated. The timers are not
// checked while the rate index or the clock is out of range or unread, since
// their counts depend on them, nor a timer whose period the file could not
// give.
std::vector<Refusal> FindRefusals(const ProjectSettings& settings);

// The same for a file in `language` instead of settings.Language.
std::vector<Refusal> FindRefusals(const ProjectSettings& settings,
                                  OutputLanguage language);

}  // namespace brisk

#endif  // BRISK_CODEGEN_REFUSALS_H_
