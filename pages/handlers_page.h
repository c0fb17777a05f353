#ifndef BRISK_PAGES_HANDLERS_PAGE_H_
#define BRISK_PAGES_HANDLERS_PAGE_H_

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// The Interrupt handlers page (kHandlersDialog): the handler names of the
// four interrupt sources, each editable only while its source is enabled; "..."
// picks a name from the task list (TaskPicker). Leaving stores every edit,
// enabled or not, cut to 63 characters; Next then refuses, with the name
// rules' reason and the focus on its edit, the first name of an enabled
// source that the rules refuse (Back and Exit store without a check).
class HandlersPage : public DialogProc {
 public:
  HandlersPage(ProjectSettings& settings, Host& host);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  ProjectSettings& settings_;
  Host& host_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_HANDLERS_PAGE_H_
