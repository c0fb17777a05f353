#ifndef BRISK_IO_TEMP_FILES_H_
#define BRISK_IO_TEMP_FILES_H_

#include <chrono>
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
// longer than the folder allows. A kill between their creation and the
// rename leaves one behind; the next write into the folder removes it.
inline constexpr std::string_view kTempFileSuffix = ".brisk-tmp";

// How old a temporary file of ours must be before a writer that does not hold
// the target's lock removes it: far longer than any write takes, so that a
// concurrent writer's fresh file is spared.
inline constexpr std::chrono::minutes kStaleTempAge{5};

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

// Removes from `folder` every temporary file of ours (regular files only, not
// links) last modified at least `min_age` ago; with `target_name` only those
// of that target. Best effort: what cannot be removed is left, and nothing is
// reported, since a leftover file harms nobody. Returns how many were removed.
size_t RemoveStaleTempFiles(const std::string& folder,
                            std::chrono::seconds min_age,
                            std::string_view target_name = {},
                            FileOps& ops = RealFileOps());

}  // namespace brisk

#endif  // BRISK_IO_TEMP_FILES_H_
