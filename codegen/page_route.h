#ifndef BRISK_CODEGEN_PAGE_ROUTE_H_
#define BRISK_CODEGEN_PAGE_ROUTE_H_

#include <string>
#include <string_view>

#include "settings/project_settings.h"
#include "settings/wizard_pages.h"

namespace brisk {

// What the user must change first so that the wizard shows `page` with
// `settings`, as the start of a sentence that the caller completes with what
// to do on that page: for the Timers page with interrupts off, "tick \"Will
// you use interrupts\" on the Start page, then ". Empty when the page is
// shown already (PageShown), so a message reads the same from whichever
// page it is read.
std::string StepsToShow(const ProjectSettings& settings, Page page);

}  // namespace brisk

#endif  // BRISK_CODEGEN_PAGE_ROUTE_H_
