#ifndef BRISK_PAGES_FINISH_PAGE_H_
#define BRISK_PAGES_FINISH_PAGE_H_

#include <string>
#include <string_view>

#include "io/file_ops.h"
#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// The plain-text summary that the Finish page shows: output language, the
// OPTION and INTCON register bits, the port directions, and (when used) the
// task list, the interrupt handlers and the software timers; then the
// processor, when it is not the PIC16C84 or the configuration word is
// written, and the word, when it is written. Every line ends in CR LF.
std::string FinishSummary(const ProjectSettings& settings);

// What Finish shows when the output file cannot be opened: the first line
// "Couldn't open the output file", then which file and why ("No output file
// was chosen." for an empty name), and where to choose another: the Start
// page.
std::string OpenFailureMessage(const std::string& output_file,
                               const std::string& reason);

// The Finish page (kFinishDialog): shows FinishSummary and, below it, the
// timer periods and findings of the checks (FinishChecks) in edit kIdSummary.
// Finish (kIdOk, also Enter) generates the output file through
// RegenerateFile with `ops`, keeping the user's changes to it, and reports the
// outcome in a message box, staying open: a merge with conflicts in a warning
// box with their lines and the NAME.orig kept; a file with changes and no
// usable base is replaced only when the user says Yes to the question. The
// question and the conflicts' box have a button "Show changes" that shows,
// in the host's text view, the unified diff of what Yes would do (from the
// file to the new skeleton), or of what the merge did (from the backup to
// the file written), and comes back to the box. It
// generates with warnings and notes, and reports an error in the message box
// as for any refusal. Only Back and Exit leave it, storing nothing but
// PagePosition. An output file that is the settings file `settings_path` or
// the project file `project_path` is refused with an ERROR box. With a
// project file ("" for none) the output file is resolved against its folder
// (ResolvedOutputFile, settings/project_file.h), and every message names the
// file so resolved.
class FinishPage : public DialogProc {
 public:
  FinishPage(ProjectSettings& settings, Host& host,
             FileOps& ops = RealFileOps(), std::string settings_path = "",
             std::string project_path = "");

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  void Generate(Dialog& dialog);
  // Shows, over `box`, the changes from `from` (the file `from_name`) to
  // `to` (`to_name`) as a unified diff in the host's text view titled
  // `caption`.
  void ShowChanges(Dialog& box, const std::string& caption,
                   const std::string& from_name, std::string_view from,
                   const std::string& to_name, std::string_view to);

  ProjectSettings& settings_;
  Host& host_;
  FileOps& ops_;
  std::string settings_path_;
  std::string project_path_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_FINISH_PAGE_H_
