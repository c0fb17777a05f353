#ifndef BRISK_CHECKS_CHECKS_H_
#define BRISK_CHECKS_CHECKS_H_

#include <string>
#include <string_view>
#include <vector>

#include "checks/timer_plan.h"
#include "settings/project_settings.h"

namespace brisk {

enum class Severity {
  kError,    // the file cannot be generated
  kWarning,  // the firmware will not work as the settings say
  kNote,     // something to know
};

// "error", "warning" or "note".
std::string_view SeverityName(Severity severity);

// One hazard found in the settings.
struct Finding {
  std::string_view code;  // stable kebab-case code, listed in the README
  Severity severity;
  std::string message;  // one sentence: the setting, the hazard, what to do
};

// What the checks found for one set of settings and one language.
struct CheckReport {
  TimerPlan plan;
  // Errors first (in the order of FindRefusals), then warnings, then notes.
  std::vector<Finding> findings;

  bool HasErrors() const;
  bool HasWarnings() const;
};

// Checks `settings` for a file in `language` (settings.Language is not
// read): the timer plan, and every finding. The errors are exactly the
// refusals of GenerateText for that language. Reads nothing but the
// settings and writes nothing.
CheckReport RunChecks(const ProjectSettings& settings, OutputLanguage language);

}  // namespace brisk

#endif  // BRISK_CHECKS_CHECKS_H_
