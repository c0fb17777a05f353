#ifndef BRISK_APP_WIZARD_H_
#define BRISK_APP_WIZARD_H_

#include <string>

#include "settings/project_settings.h"
#include "settings/wizard_pages.h"
#include "ui/host.h"

namespace brisk {

// The nearest later / earlier page that is shown (Next / Back targets).
Page NextPage(Page page, const ProjectSettings& settings);
Page PreviousPage(Page page, const ProjectSettings& settings);

// Runs the pages from Start until one ends with Exit (kIdCancel); returns
// kIdCancel. `settings_path` is the settings file, for the key "Path".
int RunWizard(Host& host, ProjectSettings& settings,
              const std::string& settings_path);

// The files that the program works on.
struct WizardFiles {
  // The user's settings file (velmo.ini). Without a project it holds the
  // settings; with one, it is neither read nor written, and no output file
  // is generated over it.
  std::string settings;
  // The project file that `brisk FILE` names, "" for none; one that
  // CheckProjectFile (settings/project_file.h) has accepted. The settings
  // come from it and go back to it, with the output file, kept relative to
  // its folder, and the language; each page's caption names it.
  std::string project;
};

// The whole program: loads the settings (from the project file when there
// is one, else from the user's settings file), runs the wizard, saves the
// settings however it ended, and tells the user (a message box and a
// diagnostic through `host`) when they cannot be loaded or saved. Returns
// the process exit status: 0, or 1 when the settings could not be saved, or
// were not because the user chose "Exit without saving" while another
// program held the file (then the wizard ends at once and nothing is
// written to it; a diagnostic says so), or 2 when the project file cannot
// be read or holds a Language that is no language: the wizard does not
// start, and nothing is written.
int RunApplication(Host& host, const WizardFiles& files);
// RunApplication with the user's settings file and no project.
int RunApplication(Host& host, const std::string& settings_path);

}  // namespace brisk

#endif  // BRISK_APP_WIZARD_H_
