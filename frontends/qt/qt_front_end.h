#ifndef BRISK_FRONTENDS_QT_QT_FRONT_END_H_
#define BRISK_FRONTENDS_QT_QT_FRONT_END_H_

#include <string>

namespace brisk {

// True when a window system connection can be opened (X11, or Wayland when
// there is no X11), checked without aborting the process.
bool QtDisplayAvailable();

// Runs the whole program (RunApplication) with the Qt front end and returns
// the process exit status. The command line is handed to Qt only; the
// program itself ignores it.
int RunQtFrontEnd(int argc, char** argv, const std::string& settings_path);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_QT_FRONT_END_H_
