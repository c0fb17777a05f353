#ifndef BRISK_SETTINGS_WIZARD_PAGES_H_
#define BRISK_SETTINGS_WIZARD_PAGES_H_

#include <string>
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
// where to change a setting rely on (StepsToShow reads the same table).
bool PageShown(Page page, const ProjectSettings& settings);

// The page's caption: "Start", "Tasks", "Interrupts", "Interrupt handlers",
// "Prescaler", "Timers", "Port configuration", "Processor", "Finish".
std::string_view PageName(Page page);

// The number of the page's dialog template (kStartDialog, ...).
int PageDialog(Page page);

// What the user must change first so that the wizard shows `page` with
// `settings`, as the start of a sentence that the caller completes with what
// to do on that page: for the Timers page with interrupts off, "tick \"Will
// you use interrupts\" on the Start page, then ". Empty when the page is
// shown already (PageShown), so a message reads the same from whichever
// page it is read.
std::string StepsToShow(const ProjectSettings& settings, Page page);

// "on the Start page": where a message sends the user.
std::string OnPage(Page page);

// The caption of control `control_id` of `page`, as shown and in double
// quotes: "\"Will you use interrupts\"" for kIdUseInterrupt on the Start
// page. A message that names a control takes its words from here, so that
// they are the words on the screen.
std::string Caption(Page page, int control_id);

// Caption(page, control_id), then OnPage(page): "\"A4 pin\" on the Port
// configuration page".
std::string CaptionOnPage(Page page, int control_id);

}  // namespace brisk

#endif  // BRISK_SETTINGS_WIZARD_PAGES_H_
