#ifndef BRISK_PAGES_TASKS_PAGE_H_
#define BRISK_PAGES_TASKS_PAGE_H_

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// The message shown when the Task Name dialog is left with OK and an empty
// name (which would end the task list and hide the tasks after it), with
// the caption kTasksCaption and the warning icon.
inline constexpr const char* kEmptyTaskNameText =
    "A task needs a name: an empty name is not added to the task list.";
inline constexpr const char* kTasksCaption = "Tasks";

// The Tasks page (kTasksDialog): the ordered task list in list box
// kIdTaskListBox, with Add... (through the Task Name dialog, starting from
// the selected name; disabled while the list holds kTaskSlots tasks),
// Remove, Move up and Move down. Tasks changes only when the page is left:
// entries go to slots 0..n-1 and slot n, when there is one, is emptied.
class TasksPage : public DialogProc {
 public:
  TasksPage(ProjectSettings& settings, Host& host);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  void Add(Dialog& dialog);

  ProjectSettings& settings_;
  Host& host_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_TASKS_PAGE_H_
