#ifndef BRISK_IO_PROGRAM_MODULE_H_
#define BRISK_IO_PROGRAM_MODULE_H_

#include <span>
#include <string>
#include <string_view>

#include "text/result.h"

namespace brisk {

// The folder that holds the running program (the target of /proc/self/exe),
// without a trailing '/'; "" when the system does not say.
std::string ProgramFolder();

enum class ModuleStatus {
  kOpen = 0,
  kNotFound = 1,    // no folder looked in holds the module
  kCannotOpen = 2,  // the file is there, but the dynamic loader refused it
  kNoEntry = 3,     // it opened, but lacks the entry point asked for
};

// Opens `file_name`, a shared object of this program's own, from the first
// of `folders` that holds it, and looks up its entry point `entry`. A
// relative folder is taken from ProgramFolder() ("." is the program's own
// folder), so the module is found beside the program in a build tree and
// where the install put it under any prefix; the library search path
// (LD_LIBRARY_PATH, ld.so.cache) is never used. The module stays loaded until
// the process ends. On success `symbol` is the entry point. Failures name
// the module's path (every path looked at, for kNotFound) and the reason.
Result<ModuleStatus> OpenProgramModule(std::string_view file_name,
                                       std::span<const std::string> folders,
                                       const char* entry, void*& symbol);

}  // namespace brisk

#endif  // BRISK_IO_PROGRAM_MODULE_H_
