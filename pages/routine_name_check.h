#ifndef BRISK_PAGES_ROUTINE_NAME_CHECK_H_
#define BRISK_PAGES_ROUTINE_NAME_CHECK_H_

#include "codegen/name_rules.h"
#include "settings/project_settings.h"
#include "ui/dialog.h"
#include "ui/host.h"

namespace brisk {

// Caption of the message with which a page refuses a handler name.
inline constexpr const char* kInvalidNameCaption = "Invalid handler name";

// On Next from the Interrupt handlers and Timers pages: when the name rules
// refuse the name of `use` in a file of settings.Language, shows their
// reason in an error box over `page`, puts the focus on `edit_id` (the
// name's edit) once the box is closed, and returns true. False, showing
// nothing, for a name that can be used.
bool RefuseRoutineName(Host& host, Dialog& page,
                       const ProjectSettings& settings, const RoutineUse& use,
                       int edit_id);

}  // namespace brisk

#endif  // BRISK_PAGES_ROUTINE_NAME_CHECK_H_
