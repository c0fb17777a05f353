#ifndef BRISK_FRONTENDS_TTY_TTY_FRONT_END_H_
#define BRISK_FRONTENDS_TTY_TTY_FRONT_END_H_

#include <string>

namespace brisk {

// True when standard input and output are a terminal that ncurses can drive.
bool TerminalAvailable();

// Runs the whole program (RunApplication, on the project file
// `project_path` when it is not "") in the terminal and returns the process
// exit status. The terminal is restored before it returns.
int RunTtyFrontEnd(const std::string& settings_path,
                   const std::string& project_path);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TTY_FRONT_END_H_
