#ifndef BRISK_SETTINGS_SETTINGS_STORE_H_
#define BRISK_SETTINGS_SETTINGS_STORE_H_

#include <string>
#include <string_view>

#include "io/file_lock.h"
#include "io/file_ops.h"
#include "settings/project_settings.h"

namespace brisk {

// Outcome of a settings-file operation. `reason` is a sentence for the user
// that names the file and what went wrong; empty when ok.
struct SettingsResult {
  bool ok = true;
  std::string reason;
};

// The user's settings file: "velmo.ini" in $XDG_CONFIG_HOME, or in
// ~/.config when that is unset, empty or not an absolute path.
std::string DefaultSettingsPath();

// Fills `settings` from the section "Brisk" of the file at `path`, every
// missing key taking its default; fields that have no key get their start
// values. A missing file is not an error (all defaults). A file that exists
// but cannot be read (also one that is not a regular file, which is never
// read, or one larger than any settings file, kMaxReadBytes) gives all
// defaults and ok == false with the reason. A leading UTF-8 byte order mark
// is skipped. A PS whose text lies outside 0 to 7 is kept in PSText.
SettingsResult LoadSettings(ProjectSettings& settings, const std::string& path);

// Writes every saved key of `settings` into the file at `path` as one atomic
// update under a lock shared with other instances (io/file_lock.h, on the
// file that `path` finally names): other lines of the file and a leading
// byte order mark are kept, the folder is created when missing. On failure
// the old file is left whole and the reason is returned.
SettingsResult SaveSettings(const ProjectSettings& settings,
                            const std::string& path);

// The single key "Path" (the file chooser's folder), read and written on its
// own while the wizard runs. A missing file or key reads as "".
std::string ReadPathKey(const std::string& path);
SettingsResult WritePathKey(const std::string& path, std::string_view value);

// As above, replacing the file through `ops` (tests make it fail), and
// asking `waiter` while another program holds the lock (without one, the
// wait lasts as long as it takes). When the waiter gives up, nothing is
// written and the reason says that another program holds the file.
SettingsResult SaveSettings(const ProjectSettings& settings,
                            const std::string& path, FileOps& ops);
SettingsResult WritePathKey(const std::string& path, std::string_view value,
                            FileOps& ops);
SettingsResult SaveSettings(const ProjectSettings& settings,
                            const std::string& path, FileOps& ops,
                            LockWaiter& waiter);
SettingsResult WritePathKey(const std::string& path, std::string_view value,
                            FileOps& ops, LockWaiter& waiter);

}  // namespace brisk

#endif  // BRISK_SETTINGS_SETTINGS_STORE_H_
