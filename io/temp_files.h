#ifndef BRISK_IO_TEMP_FILES_H_
#define BRISK_IO_TEMP_FILES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "io/file_ops.h"

namespace brisk {

// Our temporary files, written beside a file before they are renamed over it.
// All of them, and nothing else of ours, have names of the form
//
//   .<name>.<6 letters or digits>.brisk-tmp
//
// where <name> is the target's name, cut short where the whole would be
// longer than the folder allows. Each is locked (flock) by its writer from
// before it has a name until it is gone, so that the lock tells a live
// writer's file from one that a killed writer left behind: the next write
// into the folder removes the latter, whatever its age.
inline constexpr std::string_view kTempFileSuffix = ".brisk-tmp";

// The longest file name that `folder` allows (pathconf _PC_NAME_MAX), or 255
// when it cannot be asked.
size_t NameMaxOf(const std::string& folder);

// A fresh temporary name beside `target` (a path, whose folder part is kept)
// that is at most `name_max` bytes long; `attempt` varies the random part
// when an earlier name was taken. The target's name is cut at a character
// boundary of UTF-8 where it must be shortened.
std::string TempFileName(const std::string& target, size_t name_max,
                         unsigned attempt = 0);

// Whether the name `name` (without folder) has the form of our temporary
// names, and, when `target_name` is not empty, whether it is one of
// `target_name`'s (as TempFileName makes them in a folder of `name_max`).
bool IsTempFileName(std::string_view name, std::string_view target_name = {},
                    size_t name_max = 255);

// A temporary file of ours, open for writing and locked.
struct TempFile {
  int fd = -1;       // open for writing; holds the lock
  std::string path;  // its name, once it has one ("" before)
};

// Creates a temporary file for `target` (a path) in its folder with the
// permissions `mode` (less the umask), and locks it before anyone can see
// it: unnamed (O_TMPFILE) where the file system allows it, named at once
// otherwise. Returns 0 or the errno. Calls the opening through `ops`.
int CreateTempFile(const std::string& target, mode_t mode, FileOps& ops,
                   TempFile& temp);

// Gives the unnamed `temp` a fresh temporary name beside `target` (a link
// through `ops`); nothing for one named already. Returns 0 or the errno.
int NameTempFile(const std::string& target, FileOps& ops, TempFile& temp);

// The path through which the file open as `fd` itself can be linked to a
// name, whatever has become of its own ("/proc/self/fd/N"); "" where there
// is none.
std::string LinkablePath(int fd);

// Removes from `folder` every temporary file of ours whose writer is gone:
// each regular file of our names (with `target_name`, only that target's)
// whose lock can be taken, opened without following a link or waiting on
// a FIFO. A live writer's file, whose lock is held, is left; so is what
// cannot be opened (another user's file). Best effort: nothing is
// reported, since a leftover file harms nobody. Returns how many were
// removed.
size_t RemoveDeadTempFiles(const std::string& folder,
                           std::string_view target_name = {},
                           FileOps& ops = RealFileOps());

}  // namespace brisk

#endif  // BRISK_IO_TEMP_FILES_H_
