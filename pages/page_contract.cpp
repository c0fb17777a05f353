/*
 * Holds the steps shared by the wizard pages: OnInit can finish with OpenPage, and OnCommand with
 * LeavePage once IsLeaveCommand accepts the id.
 */
#include "pages/page_contract.h"

#include "resources/templates.h"

namespace brisk {

void OpenPage(Dialog& dialog, const PagePositionRecord& position,
              bool only_when_known) {
  dialog.SetItemText(kIdCancel, "Exit");
  // Only left is compared, so an unknown top alone does not keep the page in place.
  if (only_when_known && position.left == kPositionUnknown) return;
  dialog.MoveTo(ScreenPoint{position.left, position.top});
}

bool IsLeaveCommand(int id) {
  return id == kIdNext || id == kIdBack || id == kIdCancel;
}

void LeavePage(Dialog& dialog, ProjectSettings& settings, int id) {
  // Read before End, while the dialog is still open where the user left it.
  const ScreenPoint where = dialog.Position();
  settings.PagePosition.left = where.x;
  settings.PagePosition.top = where.y;
  dialog.End(id);
}

int RunOwnedDialog(Host& host, int template_id, DialogProc& proc,
                   const Dialog& owner) {
  const DialogTemplate* tmpl = FindTemplate(template_id);
  if (tmpl == nullptr) return -1;
  return RunModal(host, *tmpl, proc, &owner);
}

}  // namespace brisk
