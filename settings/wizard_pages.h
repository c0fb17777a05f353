#ifndef BRISK_SETTINGS_WIZARD_PAGES_H_
#define BRISK_SETTINGS_WIZARD_PAGES_H_

#include <string_view>

#include "settings/project_settings.h"

namespace brisk {

// The wizard pages in their fixed order.
enum class Page {
  kStart,
  kTasks,
  kInterrupts,
  kHandlers,
  kPrescaler,
  kTimers,
  kPorts,
  kProcessor,
  kFinish
};

// Whether the wizard shows `page` under `settings` as they stand now: the
// one rule that the sequencer follows and that messages telling the user
// where to change a setting rely on.
bool PageShown(Page page, const ProjectSettings& settings);

// The page's caption: "Start", "Tasks", "Interrupts", "Interrupt handlers",
// "Prescaler", "Timers", "Port configuration", "Processor", "Finish".
std::string_view PageName(Page page);

}  // namespace brisk

#endif  // BRISK_SETTINGS_WIZARD_PAGES_H_
