#ifndef BRISK_PAGES_TASK_PICKER_H_
#define BRISK_PAGES_TASK_PICKER_H_

#include <string>

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// The Task List picker (kTaskListDialog): offers the names of the task list
// (slot 0 up to the first empty slot), sorted, with the entry equal to
// `buffer` selected, or else the first. OK with a selected entry puts its
// name into `buffer` and ends with kIdOk; OK on an empty list, Cancel and
// Escape end with kIdCancel and leave `buffer` alone. Opened by the "..."
// buttons of the Interrupt handlers and Timers pages, which own `buffer`.
class TaskPicker : public DialogProc {
 public:
  TaskPicker(const ProjectSettings& settings, std::string& buffer);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  const ProjectSettings& settings_;
  std::string& buffer_;
};

// Opens the picker over `page` with the name in edit `edit_id` (cut to 63
// characters); on OK the edit shows the chosen name, otherwise it is left.
void PickTaskInto(Host& host, const ProjectSettings& settings, Dialog& page,
                  int edit_id);

}  // namespace brisk

#endif  // BRISK_PAGES_TASK_PICKER_H_
