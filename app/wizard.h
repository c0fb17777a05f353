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

// The whole program: loads the settings from `settings_path`, runs the
// wizard, saves the settings however it ended, and tells the user (a message
// box and a diagnostic through `host`) when they cannot be loaded or saved.
// Returns the process exit status: 0, or 1 when the settings could not be
// saved, or were not because the user chose "Exit without saving" while
// another program held the settings file (then the wizard ends at once and
// nothing is written to it; a diagnostic says so).
int RunApplication(Host& host, const std::string& settings_path);

}  // namespace brisk

#endif  // BRISK_APP_WIZARD_H_
