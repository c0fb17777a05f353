#include "settings/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/file_lock.h"
#include "io/temp_files.h"
#include "settings/profile_file.h"

namespace brisk {

namespace {

constexpr std::string_view kSection = "Brisk";
constexpr const char* kHandlerKeys[] = {"EEIE_Handler", "T0IE_Handler",
                                        "INTE_Handler", "RBIE_Handler"};

// "%02d" of a key number, after `prefix`; `suffix` follows the number.
std::string NumberedKey(const char* prefix, int n, const char* suffix = "") {
  char key[32];
  std::snprintf(key, sizeof key, "%s%02d%s", prefix, n, suffix);
  return key;
}

std::string FlagText(int32_t flag) { return flag != 0 ? "1" : "0"; }

// Applies `edit` to the file at `path` as one update: the folder is made
// when missing, and under the lock shared by every instance the current file
// is read, edited in memory and replaced in one go. Returns "" or a reason.
std::string UpdateSettingsFile(const std::string& path,
                               const std::function<void(ProfileFile&)>& edit,
                               FileOps& ops, LockWaiter& waiter) {
  if (path.empty()) return "Cannot save the settings: no settings file name.";
  if (std::string reason = MakeFolders(FolderOf(path)); !reason.empty())
    return reason;
  LinkTarget target;
  if (ResolveLinks(path, target) != 0) target = LinkTarget{path};
  // Refused before the lock is taken: a lock file beside a device is no
  // business of ours.
  if (target.exists && !S_ISREG(target.st.st_mode) &&
      !S_ISDIR(target.st.st_mode)) {
    return "Cannot read " + path + ": it is " +
           FileKindText(target.st.st_mode) + ", not a regular file";
  }
  FileLock lock;
  if (std::string reason = lock.Acquire(LockFileFor(path), waiter);
      !reason.empty())
    return reason;
  // Every save takes the lock first, so a temporary file of the settings
  // file found now was left by a save that was killed, whatever its age.
  const size_t slash = target.path.rfind('/');
  RemoveStaleTempFiles(
      FolderOf(target.path), std::chrono::seconds(0),
      slash == std::string::npos ? target.path : target.path.substr(slash + 1),
      ops);
  const ReadResult current = ReadWholeFile(path);
  // Writing over a file that could not be read would lose its other lines.
  if (current.status != ReadStatus::kOk &&
      current.status != ReadStatus::kMissing)
    return current.reason;
  ProfileFile file = ProfileFile::Parse(current.bytes);
  edit(file);
  const ReplaceResult written = ReplaceFile(path, file.Serialize(), ops);
  if (written.status != ReplaceStatus::kOk) return written.reason;
  return "";
}

SettingsResult ToResult(std::string reason) {
  SettingsResult result;
  result.ok = reason.empty();
  result.reason = std::move(reason);
  return result;
}

void WriteAllKeys(const ProjectSettings& settings, ProfileFile& file) {
  // Only the leading run of names is the list; the keys after it are
  // written empty so that the next start reads exactly this list.
  bool list_ended = false;
  for (int n = 0; n < kSavedTasks; ++n) {
    const TextString& task = settings.Tasks[static_cast<size_t>(n)];
    list_ended = list_ended || task.Empty();
    file.SetString(kSection, NumberedKey("TSK", n),
                   list_ended ? std::string_view() : task.View());
  }
  file.SetString(kSection, "PortA", std::to_string(settings.PortA));
  file.SetString(kSection, "PortB", std::to_string(settings.PortB));
  for (int n = 0; n < kTimerCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    file.SetString(kSection, NumberedKey("TMR", n), settings.TimerHandler[i]);
    file.SetString(kSection, NumberedKey("TMR", n, "p"),
                   std::to_string(settings.TimerPeriod[i]));
  }
  file.SetString(kSection, "Clock", std::to_string(settings.Clock));
  file.SetString(kSection, "PSA", FlagText(settings.PSA));
  // A hand-written PS out of range stays as written until a page stores a
  // rate: its low 16 bits could pass for a valid rate at the next start.
  file.SetString(
      kSection, "PS",
      settings.PSText.empty() ? std::to_string(settings.PS) : settings.PSText);
  const std::string* handlers[] = {
      &settings.EEIE_Handler, &settings.T0IE_Handler, &settings.INTE_Handler,
      &settings.RBIE_Handler};
  for (size_t i = 0; i < 4; ++i)
    file.SetString(kSection, kHandlerKeys[i], *handlers[i]);
  const std::pair<const char*, int32_t> flags[] = {
      {"GIE", settings.GIE},
      {"EEIE", settings.EEIE},
      {"T0IE", settings.T0IE},
      {"INTE", settings.INTE},
      {"RBIE", settings.RBIE},
      {"INTEDG", settings.INTEDG},
      {"T0CS", settings.T0CS},
      {"T0SE", settings.T0SE},
      {"SaveContext", settings.SaveContext},
      {"UseInterrupt", settings.UseInterrupt},
      {"UseTask", settings.UseTask},
      {"PullUp", settings.PullUp},
  };
  for (const auto& [key, value] : flags)
    file.SetString(kSection, key, FlagText(value));
}

}  // namespace

std::string DefaultSettingsPath() {
  // A relative value is to be ignored, as the XDG base directory rules say:
  // it would name a different file in every working folder.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/')
    return std::string(config) + "/velmo.ini";
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user != nullptr) {
    home = user->pw_dir;
  }
  return home + "/.config/velmo.ini";
}

SettingsResult LoadSettings(ProjectSettings& settings,
                            const std::string& path) {
  const ReadResult read = ReadWholeFile(path);
  const ProfileFile file = read.status == ReadStatus::kOk
                               ? ProfileFile::Parse(read.bytes)
                               : ProfileFile();
  const auto get_int = [&](std::string_view key, int32_t default_value) {
    return file.GetInt(kSection, key, default_value);
  };
  const auto get_name = [&](std::string_view key,
                            std::string_view default_value) {
    return CutToName(file.GetString(kSection, key, default_value));
  };
  // The fields without a key live for one run.
  settings.OutputFile = TextString();
  settings.BrowseFileName.clear();
  settings.Language = OutputLanguage::kC;
  settings.PagePosition = PagePositionRecord();

  settings.UseInterrupt = get_int("UseInterrupt", 1);
  settings.UseTask = get_int("UseTask", 0);
  settings.PullUp = get_int("PullUp", 0);
  settings.GIE = get_int("GIE", 1);
  settings.EEIE = get_int("EEIE", 0);
  settings.T0IE = get_int("T0IE", 1);
  settings.INTE = get_int("INTE", 0);
  settings.RBIE = get_int("RBIE", 0);
  settings.INTEDG = get_int("INTEDG", 1);
  settings.T0CS = get_int("T0CS", 0);
  settings.T0SE = get_int("T0SE", 0);
  settings.SaveContext = get_int("SaveContext", 0);
  settings.EEIE_Handler = get_name(kHandlerKeys[0], "eeieHandler");
  settings.T0IE_Handler = get_name(kHandlerKeys[1], "tmrHandler");
  settings.INTE_Handler = get_name(kHandlerKeys[2], "inteHandler");
  settings.RBIE_Handler = get_name(kHandlerKeys[3], "rbieHandler");
  settings.PSA = get_int("PSA", 0);
  settings.PS = static_cast<int16_t>(get_int("PS", 7));
  settings.PSText.clear();
  if (const auto ps = file.Find(kSection, "PS");
      ps && !ProfileIntWithin(*ps, 0, 7))
    settings.PSText = std::string(*ps);
  settings.PathPending = false;
  for (int n = 0; n < kTimerCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    settings.TimerHandler[i] = get_name(NumberedKey("TMR", n), "");
    settings.TimerPeriod[i] = get_int(NumberedKey("TMR", n, "p"), 10000);
  }
  settings.Clock = get_int("Clock", 4000);
  settings.PortA = static_cast<int16_t>(get_int("PortA", 0));
  settings.PortB = static_cast<int16_t>(get_int("PortB", 0));
  for (TextString& task : settings.Tasks) task = TextString();
  for (int n = 0; n < kSavedTasks; ++n) {
    settings.Tasks[static_cast<size_t>(n)] =
        TextString(get_name(NumberedKey("TSK", n), ""));
  }
  const bool usable =
      read.status == ReadStatus::kOk || read.status == ReadStatus::kMissing;
  return ToResult(usable ? "" : read.reason);
}

SettingsResult SaveSettings(const ProjectSettings& settings,
                            const std::string& path, FileOps& ops,
                            LockWaiter& waiter) {
  return ToResult(UpdateSettingsFile(
      path, [&](ProfileFile& file) { WriteAllKeys(settings, file); }, ops,
      waiter));
}

SettingsResult SaveSettings(const ProjectSettings& settings,
                            const std::string& path, FileOps& ops) {
  return SaveSettings(settings, path, ops, PatientLockWaiter());
}

SettingsResult SaveSettings(const ProjectSettings& settings,
                            const std::string& path) {
  return SaveSettings(settings, path, RealFileOps());
}

std::string ReadPathKey(const std::string& path) {
  const ReadResult read = ReadWholeFile(path);
  if (read.status != ReadStatus::kOk) return "";
  return ProfileFile::Parse(read.bytes).GetString(kSection, "Path", "");
}

SettingsResult WritePathKey(const std::string& path, std::string_view value,
                            FileOps& ops, LockWaiter& waiter) {
  return ToResult(UpdateSettingsFile(
      path, [&](ProfileFile& file) { file.SetString(kSection, "Path", value); },
      ops, waiter));
}

SettingsResult WritePathKey(const std::string& path, std::string_view value,
                            FileOps& ops) {
  return WritePathKey(path, value, ops, PatientLockWaiter());
}

SettingsResult WritePathKey(const std::string& path, std::string_view value) {
  return WritePathKey(path, value, RealFileOps());
}

}  // namespace brisk
