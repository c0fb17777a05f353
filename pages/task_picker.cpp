/*
 * Copies a task name chosen from a list into an edit of the calling page. One buffer carries the
 * name: it is filled from the edit, selects the matching row on opening, and takes the chosen row
 * on OK. The edit is written only after kIdOk.
 */
#include "pages/task_picker.h"

#include "pages/page_contract.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "ui/host.h"

namespace brisk {
TaskPicker::TaskPicker(const ProjectSettings& settings, std::string& buffer)
    : settings_(settings), buffer_(buffer) {}

void TaskPicker::OnInit(Dialog& dialog) {
  for (const std::string_view task : TaskList(settings_)) {
    dialog.AddString(kIdPickerListBox, task);
  }
  const int count = dialog.GetCount(kIdPickerListBox);
  if (count == 0) return;
  int selected = 0;
  // Searches the list box rather than TaskList, because sorting can give a name another row there.
  for (int row = 0; row < count; ++row) {
    if (dialog.GetString(kIdPickerListBox, row) == buffer_) {
      selected = row;
      break;
    }
  }
  dialog.SetCurSel(kIdPickerListBox, selected);
}

void TaskPicker::OnCommand(Dialog& dialog, int id) {
  if (id == kIdOk) {
    const int row = dialog.GetCurSel(kIdPickerListBox);
    // Happens with an empty list, where OnInit selects nothing.
    if (row < 0) {
      dialog.End(kIdCancel);
      return;
    }
    buffer_ = dialog.GetString(kIdPickerListBox, row);
    dialog.End(kIdOk);
  } else if (id == kIdCancel) {
    dialog.End(kIdCancel);
  }
}

void PickTaskInto(Host& host, const ProjectSettings& settings, Dialog& page,
                  int edit_id) {
  std::string buffer = CutToName(page.GetItemText(edit_id));
  TaskPicker picker(settings, buffer);
  if (RunOwnedDialog(host, kTaskListDialog, picker, page) == kIdOk) {
    page.SetItemText(edit_id, buffer);
  }
}

}  // namespace brisk
