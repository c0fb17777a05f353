#ifndef BRISK_SETTINGS_SETTINGS_STORE_H_
#define BRISK_SETTINGS_SETTINGS_STORE_H_

#include <functional>
#include <string>
#include <string_view>

#include "io/file_lock.h"
#include "io/file_ops.h"
#include "settings/profile_file.h"
#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// The one section of a settings file that holds the settings.
inline constexpr std::string_view kSettingsSection = "Brisk";

// How reading the settings file ended. A failure's reason names the file
// and what went wrong.
enum class LoadStatus {
  kOk = 0,      // read, or missing (every setting then has its default)
  kUnreadable,  // the file exists but cannot be read
};

// How writing keys into the settings file ended. On every failure the file
// is as it was; the reason names the file or folder and what went wrong.
enum class SaveStatus {
  kOk = 0,
  kNoFileName,        // no settings file name was given
  kCannotMakeFolder,  // its folder is missing and cannot be created
  kCannotLock,        // the lock shared with other instances cannot be had
  kUnreadable,        // the file exists but cannot be read, so its other
                      // lines could not be kept
  kCannotWrite,       // the file cannot be replaced
};

// The user's settings file: "velmo.ini" in $XDG_CONFIG_HOME, or in
// ~/.config when that is unset, empty or not an absolute path.
std::string DefaultSettingsPath();

// Fills `settings` from the section "Brisk" of the file at `path`, every
// missing key taking its default; fields that have no key get their start
// values. A missing file is not an error (all defaults). A file that exists
// but cannot be read (also one that is not a regular file, which is never
// read, or one larger than any settings file, kMaxReadBytes) gives all
// defaults and kUnreadable with the reason. A leading UTF-8 byte order mark
// is skipped; a file in UTF-16 (with its byte order mark) is read as its
// text. Tasks come from TSK00 up to TSK63. A PS whose text lies outside 0 to
// 7 is kept in PSText, a number key that its field cannot hold in
// UnfitNumbers; a flag too large for 32 bits reads as set.
Result<LoadStatus> LoadSettings(ProjectSettings& settings,
                                const std::string& path);
// As above; then `also_read` is given the file as read (an empty one when it
// is missing or cannot be read), for keys beyond the settings, so that every
// key comes from one read of the file.
Result<LoadStatus> LoadSettings(
    ProjectSettings& settings, const std::string& path,
    const std::function<void(const ProfileFile&)>& also_read);

// Writes every saved key of `settings` into the file at `path` as one atomic
// update under a lock shared with other instances (io/file_lock.h, on the
// file that `path` finally names): other lines of the file, a leading
// byte order mark and a UTF-16 file's byte order are kept, the folder is
// created when missing. TSK08 and up are written only while the task list
// reaches them, or empty where the file holds them past the list. On failure
// the old file is left whole and the reason is returned.
Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path);

// The single key "Path" (the file chooser's folder), read and written on its
// own while the wizard runs. A missing file or key reads as "".
std::string ReadPathKey(const std::string& path);
Result<SaveStatus> WritePathKey(const std::string& path,
                                std::string_view value);

// As above, replacing the file through `ops` (tests make it fail), and
// asking `waiter` while another program holds the lock (without one, the
// wait lasts as long as it takes). When the waiter gives up, nothing is
// written (kLocked) and the reason says that another program holds the file.
Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path, FileOps& ops);
Result<SaveStatus> WritePathKey(const std::string& path, std::string_view value,
                                FileOps& ops);
Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path, FileOps& ops,
                                LockWaiter& waiter);
// As above, with `write_first` writing keys beyond the settings into the
// file in the same update, before the settings' own keys (so that a new file
// lists its keys first).
Result<SaveStatus> SaveSettings(
    const ProjectSettings& settings, const std::string& path, FileOps& ops,
    LockWaiter& waiter, const std::function<void(ProfileFile&)>& write_first);
Result<SaveStatus> WritePathKey(const std::string& path, std::string_view value,
                                FileOps& ops, LockWaiter& waiter);

}  // namespace brisk

#endif  // BRISK_SETTINGS_SETTINGS_STORE_H_
