/*
 * Shows one handler name per entry of kInterruptSources and writes the edits back when the page is
 * left. OnInit fills the controls from the settings. OnCommand either lets the task picker fill
 * one edit or, on a leave command, stores the edits and only then, for Next, checks the stored
 * names before LeavePage runs.
 */
#include "pages/handlers_page.h"

#include <string>

#include "pages/page_contract.h"
#include "pages/routine_name_check.h"
#include "pages/task_picker.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {

// One edit and one "..." per source, in the order of kInterruptSources.
static_assert(kIdHandlerEdits.size() == kInterruptSources.size() &&
              kIdHandlerPickers.size() == kInterruptSources.size());

HandlersPage::HandlersPage(ProjectSettings& settings, Host& host)
    : settings_(settings), host_(host) {}

void HandlersPage::OnInit(Dialog& dialog) {
  for (size_t k = 0; k < kInterruptSources.size(); ++k) {
    const InterruptSource& source = kInterruptSources[k];
    dialog.SetItemText(kIdHandlerEdits[k], settings_.*source.handler);
    const bool enabled = settings_.*source.enable != 0;
    dialog.EnableItem(kIdHandlerEdits[k], enabled);
    dialog.EnableItem(kIdHandlerPickers[k], enabled);
  }
  OpenPage(dialog, settings_.PagePosition);
}

void HandlersPage::OnCommand(Dialog& dialog, int id) {
  if (const int k = IndexOfId(kIdHandlerPickers, id); k >= 0) {
    PickTaskInto(host_, settings_, dialog, kIdHandlerEdits[k]);
    return;
  }
  if (!IsLeaveCommand(id)) return;
  for (size_t k = 0; k < kInterruptSources.size(); ++k) {
    settings_.*kInterruptSources[k].handler =
        CutToName(dialog.GetItemText(kIdHandlerEdits[k]));
  }
  // The check reads settings_, so it has to follow the store loop. A refusal returns before
  // LeavePage, with the new names already stored.
  if (id == kIdNext) {
    // The names the generated file will hold: the enabled sources' ones.
    for (const RoutineUse& use : RoutineUses(settings_)) {
      // Only a source handler's number is used as an index into kIdHandlerEdits.
      if (use.role != RoutineRole::kSourceHandler) continue;
      if (RefuseRoutineName(host_, dialog, settings_, use,
                            kIdHandlerEdits[static_cast<size_t>(use.number)])) {
        return;
      }
    }
  }
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
