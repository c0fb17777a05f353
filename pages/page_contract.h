#ifndef BRISK_PAGES_PAGE_CONTRACT_H_
#define BRISK_PAGES_PAGE_CONTRACT_H_

#include "settings/project_settings.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// What every wizard page does when it opens, after filling its controls:
// relabels kIdCancel "Exit" and moves the page to `position`. With
// `only_when_known` (the Start page) the page stays where the host placed it
// while the position is still unknown (left == kPositionUnknown).
void OpenPage(Dialog& dialog, const PagePositionRecord& position,
              bool only_when_known = false);

// True for the three buttons that leave a page: Next, Back and Exit (kIdCancel,
// also Escape and the close box).
bool IsLeaveCommand(int id);

// What every wizard page does when it is left, after storing its controls:
// stores the page's screen position into settings.PagePosition and ends the
// dialog with `id`, the number of the button that left it.
void LeavePage(Dialog& dialog, ProjectSettings& settings, int id);

// Runs the small dialog with template number `template_id` modally over
// `owner` and returns its result; -1 (and nothing shown) when there is no
// such template.
int RunOwnedDialog(Host& host, int template_id, DialogProc& proc,
                   const Dialog& owner);

}  // namespace brisk

#endif  // BRISK_PAGES_PAGE_CONTRACT_H_
