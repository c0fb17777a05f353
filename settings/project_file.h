#ifndef BRISK_SETTINGS_PROJECT_FILE_H_
#define BRISK_SETTINGS_PROJECT_FILE_H_

#include <optional>
#include <string>
#include <string_view>

#include "io/file_lock.h"
#include "io/file_ops.h"
#include "settings/project_settings.h"
#include "settings/settings_store.h"
#include "text/result.h"

namespace brisk {

// A project file keeps one firmware project's settings in a file of its
// own, next to the project's code (`brisk FILE`, `brisk-gen --settings
// FILE`). It is a settings file in every way (settings_store.h: the section,
// the keys and their formats, the reading and writing rules, byte order
// marks and line ends, the lock and the atomic replace), and it also keeps
// what the user's settings file never holds:
//   "Path"        the file chooser's folder, as the user's file keeps it;
//   "OutputFile"  the file to generate, relative to the project file's
//                 folder (StoredOutputFile), so that a project moved or
//                 cloned elsewhere still finds it;
//   "Language"    1 for C, 2 for assembler (OutputLanguage).
inline constexpr std::string_view kPathKey = "Path";
inline constexpr std::string_view kOutputFileKey = "OutputFile";
inline constexpr std::string_view kLanguageKey = "Language";

// A project file's own keys as it holds them; nullopt for a key it lacks (a
// settings file written before projects, or by hand).
struct ProjectKeys {
  std::optional<std::string> output_file;
  std::optional<std::string> language;
};

enum class ProjectStatus {
  kOk = 0,
  kRefused,     // the path cannot be a project file
  kInvalidKey,  // a key holds a value that it cannot take
};

// Whether `path` can be opened as a project file: a regular file that can be
// read (at most kMaxReadBytes), or a new file (created when it is first
// saved) in a folder that exists; never the user's settings file
// `user_settings`, which must not gain a project's keys. Otherwise
// kRefused, and the reason names the file, what is wrong and what would be
// accepted.
Result<ProjectStatus> CheckProjectFile(const std::string& path,
                                       const std::string& user_settings);

// Reads the project file at `path` as LoadSettings reads a settings file (a
// missing file gives every default; one that cannot be read, every default
// and kUnreadable), settings.Path from its key "Path" and `keys` from its
// own keys, all from one read of the file.
Result<LoadStatus> LoadProject(ProjectSettings& settings,
                               const std::string& path, ProjectKeys& keys);

// The language that a Language key's text stands for: 1 C, 2 assembler,
// the text read as the settings file's numbers are (ParseProfileInt, and
// within 32 bits); nullopt for any other number.
std::optional<OutputLanguage> ProjectLanguage(std::string_view text);

// The reason for a Language key whose `text` is no language, in the project
// file at `path`: it names the file, the key and value as written, and the
// two values that it takes.
std::string LanguageKeyProblem(const std::string& path, std::string_view text);

// What the wizard takes from a project's keys: settings.OutputFile the
// OutputFile as the file holds it (the Start page shows it so; Finish
// resolves it, ResolvedOutputFile), settings.Language the Language. A
// missing key leaves its field as it is. A Language that is no language is
// kInvalidKey with LanguageKeyProblem, and nothing is taken.
Result<ProjectStatus> ApplyProjectKeys(const ProjectKeys& keys,
                                       const std::string& path,
                                       ProjectSettings& settings);

// Writes `settings` into the project file at `path` as SaveSettings writes a
// settings file (every rule of it, the lock and the atomic replace
// included), with "Path" (settings.Path), "OutputFile" (settings.OutputFile
// as StoredOutputFile keeps it) and "Language" too: a new file lists these
// three first. On failure the file is left whole and the reason returned.
Result<SaveStatus> SaveProject(const ProjectSettings& settings,
                               const std::string& path, FileOps& ops,
                               LockWaiter& waiter);

// How the project file at `project` keeps the output file `output` in its
// key OutputFile. A relative `output` is relative to the project file's
// folder already and is kept as it is. An absolute one is made relative to
// that folder ("fw.asm", "../src/fw.asm"), through the folders as they are
// on the disk, so that the kernel finds the file from the folder whatever
// symbolic links lie on the way; it stays absolute only on another file
// system than the project file's folder (another mount: a USB stick, a
// network share), where no relative path survives moving one of them, or
// when the folders cannot be looked at.
std::string StoredOutputFile(const std::string& project,
                             const std::string& output);

// The file that OutputFile's `stored` names for the project file at
// `project`: `stored` itself when it is absolute, otherwise `stored` after
// the project file's folder as given ("firmware/fw.asm" for
// "firmware/board.brisk", "fw.asm" for "board.brisk"), never normalised, so
// that ".." climbs from the folder on the disk as the kernel climbs. "" for
// an empty `stored`.
std::string ResolvedOutputFile(const std::string& project,
                               const std::string& stored);

}  // namespace brisk

#endif  // BRISK_SETTINGS_PROJECT_FILE_H_
