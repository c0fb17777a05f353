#include "settings/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "io/file_access.h"
#include "io/path.h"
#include "settings/profile_file.h"
#include "text/text_helpers.h"

namespace brisk {

namespace {

constexpr std::string_view kSection = "Brisk";
constexpr const char* kHandlerKeys[] = {"EEIE_Handler", "T0IE_Handler",
                                        "INTE_Handler", "RBIE_Handler"};

// `prefix`, the key number in two digits, then `suffix`: "TMR01p".
std::string NumberedKey(std::string_view prefix, int n,
                        std::string_view suffix = "") {
  std::string key(prefix);
  key += TwoDigits(n);
  key += suffix;
  return key;
}

std::string FlagText(int32_t flag) { return flag != 0 ? "1" : "0"; }

// Applies `edit` to the file at `path` as one update: the folder is made
// when missing, and under the lock shared by every instance the current file
// is read, edited in memory and replaced in one go.
Result<SaveStatus> UpdateSettingsFile(
    const std::string& path, const std::function<void(ProfileFile&)>& edit,
    FileOps& ops) {
  using Saved = Result<SaveStatus>;
  if (path.empty()) {
    return Saved::Fail(SaveStatus::kNoFileName,
                       "Cannot save the settings: no settings file name.");
  }
  if (Result<FolderStatus> made = MakeFolders(FolderOf(path)); !made.ok())
    return Saved::Fail(SaveStatus::kCannotMakeFolder, std::move(made.reason));
  // The settings file itself is replaced by a rename, so it cannot carry the
  // lock: a lock on it would stay with the old, unlinked file.
  FileLock lock;
  if (Result<LockStatus> locked = lock.Acquire(path + ".lock"); !locked.ok())
    return Saved::Fail(SaveStatus::kCannotLock, std::move(locked.reason));
  std::string bytes;
  // Writing over a file that could not be read would lose its other lines.
  if (Result<ReadStatus> current = ReadWholeFile(path, bytes);
      current.status == ReadStatus::kFailed) {
    return Saved::Fail(SaveStatus::kUnreadable, std::move(current.reason));
  }
  ProfileFile file = ProfileFile::Parse(bytes);
  edit(file);
  if (Result<ReplaceStatus> written = ReplaceFile(path, file.Serialize(), ops);
      !written.ok()) {
    return Saved::Fail(SaveStatus::kCannotWrite, std::move(written.reason));
  }
  return Saved::Ok();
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
  file.SetString(kSection, "PortA", Decimal(settings.PortA));
  file.SetString(kSection, "PortB", Decimal(settings.PortB));
  for (int n = 0; n < kTimerCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    file.SetString(kSection, NumberedKey("TMR", n), settings.TimerHandler[i]);
    file.SetString(kSection, NumberedKey("TMR", n, "p"),
                   Decimal(settings.TimerPeriod[i]));
  }
  file.SetString(kSection, "Clock", Decimal(settings.Clock));
  file.SetString(kSection, "PSA", FlagText(settings.PSA));
  file.SetString(kSection, "PS", Decimal(settings.PS));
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
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0')
    return JoinPath(config, "velmo.ini");
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user != nullptr) {
    home = user->pw_dir;
  }
  // With no home folder at all, the one of the root.
  return JoinPath(home.empty() ? "/" : home, ".config/velmo.ini");
}

Result<LoadStatus> LoadSettings(ProjectSettings& settings,
                                const std::string& path) {
  std::string bytes;
  const Result<ReadStatus> read = ReadWholeFile(path, bytes);
  const ProfileFile file = read.status == ReadStatus::kOk
                               ? ProfileFile::Parse(bytes)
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
  if (read.status == ReadStatus::kFailed)
    return Result<LoadStatus>::Fail(LoadStatus::kUnreadable, read.reason);
  return Result<LoadStatus>::Ok();
}

Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path, FileOps& ops) {
  return UpdateSettingsFile(
      path, [&](ProfileFile& file) { WriteAllKeys(settings, file); }, ops);
}

Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path) {
  return SaveSettings(settings, path, RealFileOps());
}

std::string ReadPathKey(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes).ok()) return "";
  return ProfileFile::Parse(bytes).GetString(kSection, "Path", "");
}

Result<SaveStatus> WritePathKey(const std::string& path, std::string_view value,
                                FileOps& ops) {
  return UpdateSettingsFile(
      path, [&](ProfileFile& file) { file.SetString(kSection, "Path", value); },
      ops);
}

Result<SaveStatus> WritePathKey(const std::string& path,
                                std::string_view value) {
  return WritePathKey(path, value, RealFileOps());
}

}  // namespace brisk
