#ifndef BRISK_PAGES_TASK_NAME_DIALOG_H_
#define BRISK_PAGES_TASK_NAME_DIALOG_H_

#include <string>

#include "ui/dialog_proc.h"

namespace brisk {

// The Task Name dialog (kTaskNameDialog): edit kIdTaskName shows `buffer`;
// OK puts the edit's text, cut to 63 characters, into `buffer` and ends with
// kIdOk; Cancel and Escape end with kIdCancel and leave `buffer` alone. An
// empty text is accepted here; the Tasks page decides what it means.
class TaskNameDialog : public DialogProc {
 public:
  explicit TaskNameDialog(std::string& buffer);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  std::string& buffer_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_TASK_NAME_DIALOG_H_
