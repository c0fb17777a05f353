/*
 * Turns the verdict of the name rules into a page's decision: an empty reason lets the name pass,
 * while any other text keeps the user on the page.
 */
#include "pages/routine_name_check.h"

#include <string>

namespace brisk {

bool RefuseRoutineName(Host& host, Dialog& page,
                       const ProjectSettings& settings, const RoutineUse& use,
                       int edit_id) {
  const std::string reason = NameFaultReason(settings, use, settings.Language);
  if (reason.empty()) return false;
  host.ShowMessage(&page, reason, kInvalidNameCaption, MessageIcon::kError);
  page.SetFocusItem(edit_id);
  return true;
}

}  // namespace brisk
