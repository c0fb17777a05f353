#include "pages/task_name_dialog.h"

#include "resources/templates.h"
#include "settings/project_settings.h"
#include "ui/dialog.h"

namespace brisk {
namespace {
constexpr int kName = 4856;
}  // namespace

TaskNameDialog::TaskNameDialog(std::string& buffer) : buffer_(buffer) {}

void TaskNameDialog::OnInit(Dialog& dialog) {
  dialog.SetItemText(kName, buffer_);
}

void TaskNameDialog::OnCommand(Dialog& dialog, int id) {
  if (id == kIdOk) {
    buffer_ = CutToName(dialog.GetItemText(kName));
    dialog.End(kIdOk);
  } else if (id == kIdCancel) {
    dialog.End(kIdCancel);
  }
}

}  // namespace brisk
