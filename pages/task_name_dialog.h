#ifndef BRISK_PAGES_TASK_NAME_DIALOG_H_
#define BRISK_PAGES_TASK_NAME_DIALOG_H_

#include <string>
#include <vector>

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// Caption of the messages with which the Task Name dialog refuses a name.
inline constexpr const char* kTaskNameCaption = "Task Name";

// What the Task Name dialog says when the name is in the task list already.
std::string DuplicateTaskText(std::string_view name);

// The Task Name dialog (kTaskNameDialog): edit kIdTaskName shows `buffer`.
// OK cuts the edit's text to 63 characters and refuses, with a warning box
// and the dialog left open on the edit, a name that `listed` holds already
// (compared exactly) and a name that the name rules refuse for a task in
// slot listed.size() of a file in settings.Language (with their reason);
// otherwise it puts the name into `buffer` and ends with kIdOk. An empty
// text is accepted here; the Tasks page decides what it means. Cancel and
// Escape end with kIdCancel and leave `buffer` alone.
class TaskNameDialog : public DialogProc {
 public:
  TaskNameDialog(std::string& buffer, Host& host,
                 const ProjectSettings& settings,
                 std::vector<std::string> listed);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  // Why `name` cannot be added; "" when it can.
  std::string Refusal(const std::string& name) const;

  std::string& buffer_;
  Host& host_;
  const ProjectSettings& settings_;
  std::vector<std::string> listed_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_TASK_NAME_DIALOG_H_
