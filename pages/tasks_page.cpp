#include "pages/tasks_page.h"

#include <string>

#include "pages/page_contract.h"
#include "pages/task_name_dialog.h"
#include "resources/templates.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

constexpr int kList = 4818;
constexpr int kAdd = 4704;
constexpr int kRemove = 4705;
constexpr int kMoveUp = 4686;
constexpr int kMoveDown = 4687;

void Remove(Dialog& dialog) {
  const int row = dialog.GetCurSel(kList);
  if (row < 0) return;
  dialog.DeleteString(kList, row);
  if (dialog.GetCount(kList) == 0) {
    dialog.SetCurSel(kList, -1);
  } else {
    dialog.SetCurSel(kList, row > 0 ? row - 1 : 0);
  }
}

// Moves the selected entry to `row + delta`, keeping it selected; nothing
// when that lies outside the list.
void Move(Dialog& dialog, int delta) {
  const int row = dialog.GetCurSel(kList);
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= dialog.GetCount(kList)) return;
  const std::string text = dialog.GetString(kList, row);
  dialog.DeleteString(kList, row);
  dialog.InsertString(kList, to, text);
  dialog.SetCurSel(kList, to);
}

}  // namespace

TasksPage::TasksPage(ProjectSettings& settings, Host& host)
    : settings_(settings), host_(host) {}

void TasksPage::OnInit(Dialog& dialog) {
  for (const TextString& task : settings_.Tasks) {
    if (task.Empty()) break;
    dialog.AddString(kList, task.View());
  }
  if (dialog.GetCount(kList) > 0) dialog.SetCurSel(kList, 0);
  OpenPage(dialog, settings_.PagePosition);
}

void TasksPage::Add(Dialog& dialog) {
  if (dialog.GetCount(kList) >= kTaskSlots) {
    host_.ShowMessage(&dialog, kTaskListFullText, kTasksCaption,
                      MessageIcon::kWarning);
    return;
  }
  const int row = dialog.GetCurSel(kList);
  std::string buffer = row >= 0 ? dialog.GetString(kList, row) : "";
  TaskNameDialog name_dialog(buffer);
  if (RunOwnedDialog(host_, kTaskNameDialog, name_dialog, dialog) != kIdOk) {
    return;
  }
  if (buffer.empty()) {
    host_.ShowMessage(&dialog, kEmptyTaskNameText, kTasksCaption,
                      MessageIcon::kWarning);
    return;
  }
  dialog.SetCurSel(kList, dialog.AddString(kList, buffer));
}

void TasksPage::OnCommand(Dialog& dialog, int id) {
  switch (id) {
    case kAdd:
      Add(dialog);
      return;
    case kRemove:
      Remove(dialog);
      return;
    case kMoveUp:
      Move(dialog, -1);
      return;
    case kMoveDown:
      Move(dialog, +1);
      return;
    default:
      break;
  }
  if (!IsLeaveCommand(id)) return;
  const int count = dialog.GetCount(kList);
  const int n = count < kTaskSlots ? count : kTaskSlots;
  for (int i = 0; i < n; ++i) {
    settings_.Tasks[i].Assign(dialog.GetString(kList, i));
  }
  if (n < kTaskSlots) settings_.Tasks[n].Assign("");
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
