#include "settings/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/file_lock.h"
#include "io/path.h"
#include "io/temp_files.h"
#include "settings/profile_file.h"
#include "text/text_helpers.h"

namespace brisk {

namespace {

constexpr std::string_view kSection = "Brisk";

// How a key's value is kept in its member and written into the file.
enum class SettingKind {
  kFlag,    // int32_t: written "1" when set, "0" when clear
  kNumber,  // int16_t or int32_t: decimal; a 16-bit member keeps the low
            // 16 bits of the number read
  kChoice,  // int32_t: one of a few numbers, decimal; written only when the
            // file holds the key or the value is not the default, so that a
            // file from before the key was known keeps its bytes
  kName,    // std::string: cut to kNameMax characters when read
  kTask,    // a slot of Tasks: a name, written empty past the task list
};

// The member of ProjectSettings that holds a key: a field, or element
// `index` of an array field.
using SettingMember =
    std::variant<int16_t ProjectSettings::*, int32_t ProjectSettings::*,
                 std::string ProjectSettings::*,
                 std::array<TextString, kTaskSlots> ProjectSettings::*,
                 std::array<std::string, kTimerCount> ProjectSettings::*,
                 std::array<int32_t, kTimerCount> ProjectSettings::*>;

// The numbers that a kNumber or kChoice key can stand for; a text outside
// them is kept as written (ProjectSettings::UnfitNumbers).
struct NumberRange {
  int32_t low = INT32_MIN;
  int32_t high = INT32_MAX;
};

struct SettingsKey {
  std::string_view key;
  SettingMember member;
  SettingKind kind;
  size_t index = 0;
  NumberRange accepted{};
};

using P = ProjectSettings;
using K = SettingKind;

// Every key of the section but "Path" (which is read and written on its
// own), in the order SaveSettings writes them: the order in which a new
// file lists them. A missing key reads as the member's start value in
// ProjectSettings. The Processor page's keys come last, so that an older
// file gains them after the keys it has.
constexpr SettingsKey kSettingsKeys[] = {
    {"TSK00", &P::Tasks, K::kTask, 0},
    {"TSK01", &P::Tasks, K::kTask, 1},
    {"TSK02", &P::Tasks, K::kTask, 2},
    {"TSK03", &P::Tasks, K::kTask, 3},
    {"TSK04", &P::Tasks, K::kTask, 4},
    {"TSK05", &P::Tasks, K::kTask, 5},
    {"TSK06", &P::Tasks, K::kTask, 6},
    {"TSK07", &P::Tasks, K::kTask, 7},
    {"PortA", &P::PortA, K::kNumber, 0, {0, 31}},
    {"PortB", &P::PortB, K::kNumber, 0, {0, 255}},
    {"TMR00", &P::TimerHandler, K::kName, 0},
    {"TMR00p", &P::TimerPeriod, K::kNumber, 0},
    {"TMR01", &P::TimerHandler, K::kName, 1},
    {"TMR01p", &P::TimerPeriod, K::kNumber, 1},
    {"TMR02", &P::TimerHandler, K::kName, 2},
    {"TMR02p", &P::TimerPeriod, K::kNumber, 2},
    {"Clock", &P::Clock, K::kNumber},
    {"PSA", &P::PSA, K::kFlag},
    {"PS", &P::PS, K::kNumber},
    {"EEIE_Handler", &P::EEIE_Handler, K::kName},
    {"T0IE_Handler", &P::T0IE_Handler, K::kName},
    {"INTE_Handler", &P::INTE_Handler, K::kName},
    {"RBIE_Handler", &P::RBIE_Handler, K::kName},
    {"GIE", &P::GIE, K::kFlag},
    {"EEIE", &P::EEIE, K::kFlag},
    {"T0IE", &P::T0IE, K::kFlag},
    {"INTE", &P::INTE, K::kFlag},
    {"RBIE", &P::RBIE, K::kFlag},
    {"INTEDG", &P::INTEDG, K::kFlag},
    {"T0CS", &P::T0CS, K::kFlag},
    {"T0SE", &P::T0SE, K::kFlag},
    {"SaveContext", &P::SaveContext, K::kFlag},
    {"UseInterrupt", &P::UseInterrupt, K::kFlag},
    {"UseTask", &P::UseTask, K::kFlag},
    {"PullUp", &P::PullUp, K::kFlag},
    {"Processor", &P::Processor, K::kChoice, 0, {0, 1}},
    {"ConfigWord", &P::ConfigWord, K::kChoice, 0, {0, 1}},
    {"Oscillator", &P::Oscillator, K::kChoice, 0, {0, 3}},
    {"Watchdog", &P::Watchdog, K::kChoice, 0, {0, 1}},
    {"PowerUpTimer", &P::PowerUpTimer, K::kChoice, 0, {0, 1}},
    {"CodeProtect", &P::CodeProtect, K::kChoice, 0, {0, 1}},
};

// The member that `key` names in `settings`, const when `settings` is.
template <typename Settings, typename T>
auto& Field(Settings& settings, T P::*member, size_t /*index*/) {
  return settings.*member;
}
template <typename Settings, typename T, size_t N>
auto& Field(Settings& settings, std::array<T, N> P::*member, size_t index) {
  return (settings.*member)[index];
}

// Whether a member of type T can be kept as `kind`.
template <typename T>
constexpr bool KindKeeps(SettingKind kind) {
  if constexpr (std::is_same_v<T, int32_t>) {
    return kind == K::kFlag || kind == K::kNumber || kind == K::kChoice;
  } else if constexpr (std::is_same_v<T, int16_t>) {
    return kind == K::kNumber;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return kind == K::kName;
  } else {
    return std::is_same_v<T, TextString> && kind == K::kTask;
  }
}
template <typename T>
constexpr bool Fits(const SettingsKey& key, T P::* /*member*/) {
  return key.index == 0 && KindKeeps<T>(key.kind);
}
template <typename T, size_t N>
constexpr bool Fits(const SettingsKey& key, std::array<T, N> P::* /*member*/) {
  return key.index < N && KindKeeps<T>(key.kind);
}

// Each key once, each kind matching its member, each index inside its
// array, a range only where numbers are read, and the saved task slots all
// there: checked when compiling.
constexpr bool TableIsSound() {
  size_t tasks = 0;
  for (const SettingsKey& key : kSettingsKeys) {
    if (!std::visit([&](auto member) { return Fits(key, member); },
                    key.member)) {
      return false;
    }
    const bool ranged =
        key.accepted.low != INT32_MIN || key.accepted.high != INT32_MAX;
    if (key.accepted.low > key.accepted.high) return false;
    if (ranged && key.kind != K::kNumber && key.kind != K::kChoice) {
      return false;
    }
    if (key.kind == K::kTask) {
      if (key.index != tasks) return false;  // TSK00.. in slot order
      ++tasks;
    }
    for (const SettingsKey& other : kSettingsKeys) {
      if (&other != &key && other.key == key.key) return false;
    }
  }
  return tasks == static_cast<size_t>(kAlwaysSavedTasks);
}
static_assert(TableIsSound(), "a row of kSettingsKeys does not fit");

// "TSK08" for slot 8: the key of a task slot.
std::string TaskKey(size_t slot) {
  char key[8];
  std::snprintf(key, sizeof key, "TSK%02zu", slot);
  return key;
}

// A member's new value read from `file`; its present value is the default.
int32_t ReadValue(const ProfileFile& file, std::string_view key,
                  int32_t value) {
  return file.GetInt(kSection, key, value);
}
int16_t ReadValue(const ProfileFile& file, std::string_view key,
                  int16_t value) {
  return static_cast<int16_t>(file.GetInt(kSection, key, value));
}
std::string ReadValue(const ProfileFile& file, std::string_view key,
                      const std::string& value) {
  return CutToName(file.GetString(kSection, key, value));
}
TextString ReadValue(const ProfileFile& file, std::string_view key,
                     const TextString& value) {
  return TextString(CutToName(file.GetString(kSection, key, value.View())));
}

// A member's value as the file holds it.
std::string ValueText(int32_t value, SettingKind kind) {
  if (kind == K::kFlag) return value != 0 ? "1" : "0";
  return std::to_string(value);
}
std::string ValueText(int16_t value, SettingKind /*kind*/) {
  return std::to_string(value);
}
std::string ValueText(const std::string& value, SettingKind /*kind*/) {
  return value;
}
std::string ValueText(const TextString& value, SettingKind /*kind*/) {
  return value.Str();
}

// Applies `edit` to the file at `path` as one update: the folder is made
// when missing, and under the lock shared by every instance the current file
// is read, edited in memory and replaced in one go.
Result<SaveStatus> UpdateSettingsFile(
    const std::string& path, const std::function<void(ProfileFile&)>& edit,
    FileOps& ops, LockWaiter& waiter) {
  using Saved = Result<SaveStatus>;
  if (path.empty()) {
    return Saved::Fail(SaveStatus::kNoFileName,
                       "Cannot save the settings: no settings file name.");
  }
  if (Result<FolderStatus> made = MakeFolders(FolderOf(path)); !made.ok())
    return Saved::Fail(SaveStatus::kCannotMakeFolder, std::move(made.reason));
  LinkTarget target;
  if (ResolveLinks(path, target) != 0) target = LinkTarget{path};
  // Refused before the lock is taken: a lock file beside a device is no
  // business of ours.
  if (target.exists && !S_ISREG(target.st.st_mode) &&
      !S_ISDIR(target.st.st_mode)) {
    return Saved::Fail(SaveStatus::kUnreadable,
                       "Cannot read " + path + ": it is " +
                           FileKindText(target.st.st_mode) +
                           ", not a regular file");
  }
  FileLock lock;
  if (Result<LockStatus> locked = lock.Acquire(LockFileFor(path), waiter);
      !locked.ok()) {
    return Saved::Fail(SaveStatus::kCannotLock, std::move(locked.reason));
  }
  std::string bytes;
  // Writing over a file that could not be read would lose its other lines.
  if (Result<ReadStatus> current = ReadWholeFile(path, bytes);
      !current.ok() && current.status != ReadStatus::kMissing) {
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

// Writes TSK08 and up: only while the list reaches them, so that a file of
// a shorter list keeps its bytes; a key that a longer list left is emptied,
// so that no removed task comes back.
void WriteLaterTasks(const ProjectSettings& settings, size_t listed,
                     ProfileFile& file) {
  for (size_t slot = kAlwaysSavedTasks; slot < kTaskSlots; ++slot) {
    const std::string key = TaskKey(slot);
    if (slot < listed) {
      file.SetString(kSection, key, settings.Tasks[slot].View());
    } else if (file.Find(kSection, key)) {
      file.SetString(kSection, key, "");
    }
  }
}

// Whether the kChoice `key` holds its start value in ProjectSettings.
bool IsDefault(const ProjectSettings& settings, const SettingsKey& key) {
  static const ProjectSettings kDefaults;
  const auto member = std::get<int32_t P::*>(key.member);
  return settings.*member == kDefaults.*member;
}

void WriteAllKeys(const ProjectSettings& settings, ProfileFile& file) {
  // Only the leading run of names is the list; the keys after it are
  // written empty so that the next start reads exactly this list.
  const size_t listed = TaskList(settings).size();
  for (const SettingsKey& key : kSettingsKeys) {
    if (key.kind == K::kTask) {
      file.SetString(kSection, key.key,
                     key.index < listed ? settings.Tasks[key.index].View()
                                        : std::string_view());
      if (key.index + 1 == kAlwaysSavedTasks)
        WriteLaterTasks(settings, listed, file);
      continue;
    }
    // A number that its field cannot hold stays as written until a page
    // stores the field, and so does a hand-written PS out of range: their
    // fields' values could pass for valid ones at the next start.
    if (const std::string* text = UnfitNumberText(settings, key.key)) {
      file.SetString(kSection, key.key, *text);
      continue;
    }
    if (key.member == SettingMember(&P::PS) && !settings.PSText.empty()) {
      file.SetString(kSection, key.key, settings.PSText);
      continue;
    }
    if (key.kind == K::kChoice && !file.Find(kSection, key.key) &&
        IsDefault(settings, key)) {
      continue;
    }
    file.SetString(kSection, key.key,
                   std::visit(
                       [&](auto member) {
                         return ValueText(Field(settings, member, key.index),
                                          key.kind);
                       },
                       key.member));
  }
}

// Fills `settings` from `file`: every field takes its start value, then
// every key present overwrites its member. "Path" is left as it is.
void ReadAllKeys(const ProfileFile& file, ProjectSettings& settings) {
  std::string path = std::move(settings.Path);
  settings = ProjectSettings();
  settings.Path = std::move(path);
  for (const SettingsKey& key : kSettingsKeys) {
    std::visit(
        [&](auto member) {
          auto& field = Field(settings, member, key.index);
          field = ReadValue(file, key.key, field);
        },
        key.member);
    const std::optional<std::string_view> text = file.Find(kSection, key.key);
    if (!text) continue;
    if (key.kind == K::kFlag &&
        !ProfileIntWithin(*text, INT32_MIN, INT32_MAX)) {
      // Set when not zero: a number too large for 32 bits is not zero,
      // whatever its low 32 bits are.
      settings.*std::get<int32_t P::*>(key.member) = 1;
    }
    if ((key.kind == K::kNumber && key.key != "PS") || key.kind == K::kChoice) {
      if (!ProfileIntWithin(*text, key.accepted.low, key.accepted.high)) {
        settings.UnfitNumbers.push_back(
            {std::string(key.key), std::string(*text)});
      }
    }
  }
  for (size_t slot = kAlwaysSavedTasks; slot < kTaskSlots; ++slot) {
    settings.Tasks[slot] =
        TextString(CutToName(file.GetString(kSection, TaskKey(slot), "")));
  }
  if (const auto ps = file.Find(kSection, "PS");
      ps && !ProfileIntWithin(*ps, 0, 7)) {
    settings.PSText = std::string(*ps);
  }
}

}  // namespace

std::string DefaultSettingsPath() {
  // A relative value is to be ignored, as the XDG base directory rules say:
  // it would name a different file in every working folder.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return JoinPath(config, "velmo.ini");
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
  ReadAllKeys(file, settings);
  const bool usable =
      read.status == ReadStatus::kOk || read.status == ReadStatus::kMissing;
  if (!usable)
    return Result<LoadStatus>::Fail(LoadStatus::kUnreadable, read.reason);
  return Result<LoadStatus>::Ok();
}

Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path, FileOps& ops,
                                LockWaiter& waiter) {
  return UpdateSettingsFile(
      path, [&](ProfileFile& file) { WriteAllKeys(settings, file); }, ops,
      waiter);
}

Result<SaveStatus> SaveSettings(const ProjectSettings& settings,
                                const std::string& path, FileOps& ops) {
  return SaveSettings(settings, path, ops, PatientLockWaiter());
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
                                FileOps& ops, LockWaiter& waiter) {
  return UpdateSettingsFile(
      path, [&](ProfileFile& file) { file.SetString(kSection, "Path", value); },
      ops, waiter);
}

Result<SaveStatus> WritePathKey(const std::string& path, std::string_view value,
                                FileOps& ops) {
  return WritePathKey(path, value, ops, PatientLockWaiter());
}

Result<SaveStatus> WritePathKey(const std::string& path,
                                std::string_view value) {
  return WritePathKey(path, value, RealFileOps());
}

}  // namespace brisk
