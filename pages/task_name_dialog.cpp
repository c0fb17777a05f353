#include "pages/task_name_dialog.h"

#include "resources/resource_ids.h"
#include "settings/project_settings.h"
#include "ui/dialog.h"

namespace brisk {
TaskNameDialog::TaskNameDialog(std::string& buffer) : buffer_(buffer) {}

void TaskNameDialog::OnInit(Dialog& dialog) {
  dialog.SetItemText(kIdTaskName, buffer_);
}

void TaskNameDialog::OnCommand(Dialog& dialog, int id) {
  if (id == kIdOk) {
    buffer_ = CutToName(dialog.GetItemText(kIdTaskName));
    dialog.End(kIdOk);
  } else if (id == kIdCancel) {
    dialog.End(kIdCancel);
  }
}

}  // namespace brisk
