#ifndef BRISK_PAGES_START_PAGE_H_
#define BRISK_PAGES_START_PAGE_H_

#include <string>
#include <vector>

#include "io/file_ops.h"
#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// The file chooser's type list for `language`: the language's own files
// first ("C Files(*.c)" or "ASM Files(*.asm)"), then "All Files(*.*)".
std::vector<FileFilter> OutputFileFilters(OutputLanguage language);

// The Start page (kStartDialog): output file name, the three main questions
// (interrupts, multiple task system, PORTB pull-ups) and the language. "..."
// chooses the output file through the host's chooser and keeps its folder in
// settings.Path; "About" opens the About box. Leaving by Next or Exit stores
// the controls and writes the key "Path" of the settings file at
// `settings_path` ("" for none: a settings file that must not be written);
// through `ops`; while another program holds that file the user is told
// (HostLockWaiter).
// A failure to write it sets settings.PathPending: the end of the run writes
// it again with the settings and reports, once, what still fails.
// With a project file `project_path` ("" for none) the file name is shown as
// the project keeps it: a chosen file relative to the project's folder
// (StoredOutputFile, settings/project_file.h), and the chooser opens in that
// folder while settings.Path names none.
class StartPage : public DialogProc {
 public:
  StartPage(ProjectSettings& settings, Host& host, std::string settings_path,
            std::string project_path = "", FileOps& ops = RealFileOps());

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  void Browse(Dialog& dialog);
  void Leave(Dialog& dialog, int id);

  ProjectSettings& settings_;
  Host& host_;
  std::string settings_path_;
  std::string project_path_;
  FileOps& ops_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_START_PAGE_H_
