#ifndef BRISK_CODEGEN_PAGE_ROUTE_H_
#define BRISK_CODEGEN_PAGE_ROUTE_H_

#include <string>
#include <string_view>

#include "settings/project_settings.h"

namespace brisk {

// The wizard pages that a message may send the user to.
enum class WizardPage {
  kStart,
  kTasks,
  kInterrupts,
  kHandlers,
  kPrescaler,
  kTimers,
  kPorts,
};

// The page's caption: "Start", "Tasks", "Interrupts", "Interrupt handlers",
// "Prescaler", "Timers", "Port configuration".
std::string_view PageName(WizardPage page);

// What the user must change first so that the wizard shows `page` with
// `settings`, as the start of a sentence that the caller completes with what
// to do on that page: for the Timers page with interrupts off, "tick \"Will
// you use interrupts\" on the Start page, then ". Empty when the page is
// shown already, so a message reads the same from whichever page it is read.
std::string StepsToShow(const ProjectSettings& settings, WizardPage page);

}  // namespace brisk

#endif  // BRISK_CODEGEN_PAGE_ROUTE_H_
