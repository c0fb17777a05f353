#ifndef BRISK_FRONTENDS_QT_QT_FRONT_END_H_
#define BRISK_FRONTENDS_QT_QT_FRONT_END_H_

#include <string>

namespace brisk {

// True when a window system connection can be opened (X11, or Wayland when
// there is no X11), checked without aborting the process.
bool QtDisplayAvailable();

// Runs the whole program (RunApplication, on the project file
// `project_path` when it is not "") with the Qt front end and returns the
// process exit status. Qt gets the program's name and nothing else of the
// command line: its own options (-reverse, -platform, -style) would change
// the wizard, which takes none.
int RunQtFrontEnd(char* program_name, const std::string& settings_path,
                  const std::string& project_path);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_QT_FRONT_END_H_
