/*
 * Edits the ordered task list in a list box and copies it to the settings only when the page is
 * left. Adding, removing and moving therefore work on the list box alone. Adding and removing must
 * be followed by ShowRoom, which depends on the count; moving keeps the count.
 */
#include "pages/tasks_page.h"

#include <string>
#include <utility>
#include <vector>

#include "pages/page_contract.h"
#include "pages/task_name_dialog.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// Add... only while the list has room for another task.
void ShowRoom(Dialog& dialog) {
  dialog.EnableItem(kIdAddTask, dialog.GetCount(kIdTaskListBox) < kTaskSlots);
}

void Remove(Dialog& dialog) {
  const int row = dialog.GetCurSel(kIdTaskListBox);
  if (row < 0) return;
  dialog.DeleteString(kIdTaskListBox, row);
  if (dialog.GetCount(kIdTaskListBox) == 0) {
    dialog.SetCurSel(kIdTaskListBox, -1);
  } else {
    // The entry above takes over the selection: removing row 2 selects row 1, and removing row 0
    // selects the new row 0.
    dialog.SetCurSel(kIdTaskListBox, row > 0 ? row - 1 : 0);
  }
}

// Moves the selected entry to `row + delta`, keeping it selected; nothing
// when that lies outside the list.
void Move(Dialog& dialog, int delta) {
  const int row = dialog.GetCurSel(kIdTaskListBox);
  const int to = row + delta;
  // The row needs its own test: with nothing selected, -1 + 1 gives 0, which looks like a valid
  // target.
  if (row < 0 || to < 0 || to >= dialog.GetCount(kIdTaskListBox)) return;
  const std::string text = dialog.GetString(kIdTaskListBox, row);
  // With the entry deleted first, `to` is its final row in both directions: moving B down in A, B,
  // C leaves A, C, and inserting at 2 gives A, C, B.
  dialog.DeleteString(kIdTaskListBox, row);
  dialog.InsertString(kIdTaskListBox, to, text);
  dialog.SetCurSel(kIdTaskListBox, to);
}

}  // namespace

TasksPage::TasksPage(ProjectSettings& settings, Host& host)
    : settings_(settings), host_(host) {}

void TasksPage::OnInit(Dialog& dialog) {
  for (const std::string_view task : TaskList(settings_)) {
    dialog.AddString(kIdTaskListBox, task);
  }
  if (dialog.GetCount(kIdTaskListBox) > 0) dialog.SetCurSel(kIdTaskListBox, 0);
  ShowRoom(dialog);
  OpenPage(dialog, settings_.PagePosition);
}

void TasksPage::Add(Dialog& dialog) {
  const int count = dialog.GetCount(kIdTaskListBox);
  if (count >= kTaskSlots) return;  // Add is disabled then
  // Taken from the list box, since names added on this visit are not in the settings yet.
  std::vector<std::string> listed;
  for (int i = 0; i < count; ++i)
    listed.push_back(dialog.GetString(kIdTaskListBox, i));
  const int row = dialog.GetCurSel(kIdTaskListBox);
  // The selected name is the starting text; it is copied here because the next statement moves the
  // list away.
  std::string buffer = row >= 0 ? listed[static_cast<size_t>(row)] : "";
  TaskNameDialog name_dialog(buffer, host_, settings_, std::move(listed));
  if (RunOwnedDialog(host_, kTaskNameDialog, name_dialog, dialog) != kIdOk) {
    return;
  }
  if (buffer.empty()) {
    host_.ShowMessage(&dialog, kEmptyTaskNameText, kTasksCaption,
                      MessageIcon::kWarning);
    return;
  }
  // AddString returns the new entry's row, so the new task becomes the selected one.
  dialog.SetCurSel(kIdTaskListBox, dialog.AddString(kIdTaskListBox, buffer));
  ShowRoom(dialog);
}

void TasksPage::OnCommand(Dialog& dialog, int id) {
  switch (id) {
    case kIdAddTask:
      Add(dialog);
      return;
    case kIdRemoveTask:
      Remove(dialog);
      ShowRoom(dialog);
      return;
    case kIdMoveUp:
      Move(dialog, -1);
      return;
    case kIdMoveDown:
      Move(dialog, +1);
      return;
    default:
      break;
  }
  if (!IsLeaveCommand(id)) return;
  const int count = dialog.GetCount(kIdTaskListBox);
  const int n = count < kTaskSlots ? count : kTaskSlots;
  for (int i = 0; i < n; ++i) {
    settings_.Tasks[i].Assign(dialog.GetString(kIdTaskListBox, i));
  }
  // An empty slot ends the list for its readers, so longer leftovers behind it no longer count. A
  // full list has no slot for this mark.
  if (n < kTaskSlots) settings_.Tasks[n].Assign("");
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
