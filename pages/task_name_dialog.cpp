/*
 * Edits a task name in a string owned by the caller, which changes only when a name is accepted.
 * On OK the text is cut and then checked; a refusal shows its reason and leaves the dialog open,
 * so the caller sees kIdOk only with an accepted name.
 */
#include "pages/task_name_dialog.h"

#include <algorithm>
#include <utility>

#include "codegen/name_rules.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {

std::string DuplicateTaskText(std::string_view name) {
  return "The task list already holds a task named " + QuotedName(name) +
         ": each task is one routine, so give this one another name.";
}

TaskNameDialog::TaskNameDialog(std::string& buffer, Host& host,
                               const ProjectSettings& settings,
                               std::vector<std::string> listed)
    : buffer_(buffer),
      host_(host),
      settings_(settings),
      listed_(std::move(listed)) {}

void TaskNameDialog::OnInit(Dialog& dialog) {
  dialog.SetItemText(kIdTaskName, buffer_);
}

std::string TaskNameDialog::Refusal(const std::string& name) const {
  if (name.empty()) return std::string();
  // Checked before the name rules, so a repeated name gets the message about the task list.
  if (std::find(listed_.begin(), listed_.end(), name) != listed_.end())
    return DuplicateTaskText(name);
  // The new task is judged as the one after those listed: with two tasks in slots 0 and 1, it is
  // slot 2.
  const RoutineUse use{RoutineRole::kTask, static_cast<int>(listed_.size()),
                       name, false};
  return NameFaultReason(settings_, use, settings_.Language);
}

void TaskNameDialog::OnCommand(Dialog& dialog, int id) {
  if (id == kIdOk) {
    // Cut before the checks, so that the name checked is the name stored.
    const std::string name = CutToName(dialog.GetItemText(kIdTaskName));
    if (const std::string refusal = Refusal(name); !refusal.empty()) {
      host_.ShowMessage(&dialog, refusal, kTaskNameCaption,
                        MessageIcon::kWarning);
      // Back in the edit with the name selected, to type another one.
      dialog.SetFocusItem(kIdTaskName);
      return;
    }
    buffer_ = name;
    dialog.End(kIdOk);
  } else if (id == kIdCancel) {
    dialog.End(kIdCancel);
  }
}

}  // namespace brisk
