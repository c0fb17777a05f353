/*
 * Checks, loads and saves a project file on top of the settings store, and converts the output
 * file's name between the form kept in the file and the form to open. Loading takes two steps:
 * LoadProject fills the settings and hands back the raw key texts, then ApplyProjectKeys validates
 * those texts and copies them into the settings. SaveProject goes the other way and passes the
 * output name through StoredOutputFile; ResolvedOutputFile later puts the project's folder in
 * front of it again. The functions share no state but the disk, so an answer from CheckProjectFile
 * holds only for the moment it was given.
 */
#include "settings/project_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/path.h"
#include "settings/profile_file.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;

// Follows links (stat, not lstat), so a link to a folder counts as one and `st` describes its
// target. Read `st` only after a true result.
bool IsFolder(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Device and inode are compared together because an inode number can occur again on another file
// system.
bool SameFolder(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `folder` relative to `base` (both absolute), "" when there is no such
// path.
std::string RelativeFolder(const fs::path& folder, const fs::path& base) {
  // Works on the text alone and never looks at the disk: "/w/src" from "/w/proj" gives "../src",
  // and equal folders give ".".
  return folder.lexically_relative(base).string();
}

}  // namespace

Result<ProjectStatus> CheckProjectFile(const std::string& path,
                                       const std::string& user_settings) {
  using Checked = Result<ProjectStatus>;
  const auto refuse = [](std::string why) {
    return Checked::Fail(ProjectStatus::kRefused, std::move(why));
  };
  if (path.empty()) {
    return refuse(
        "no project file was named: give its name, such as board.brisk");
  }
  if (BaseName(path).empty()) {
    return refuse(path +
                  " names a folder, not a project file: give a file in it, "
                  "such as " +
                  JoinPath(path, "board.brisk"));
  }
  if (IsSameFile(path, user_settings)) {
    return refuse(path +
                  " is the user's settings file, which keeps the wizard's "
                  "settings between runs and never a project's output file "
                  "or language: give a project file of its own, such as "
                  "board.brisk in the project's folder");
  }
  const std::string folder = FolderOf(path);
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    // Kept before the message is built, since the string work and calls in it may change errno.
    const int error = errno;
    return refuse("Cannot open the project file " + path + ": its folder " +
                  folder + " " +
                  (error == ENOENT
                       ? std::string("does not exist")
                       : "cannot be looked at (" +
                             std::string(std::strerror(error)) + ")") +
                  "; create the folder first, or give a project file in a "
                  "folder that exists");
  }
  if (!S_ISDIR(st.st_mode)) {
    return refuse("Cannot open the project file " + path + ": " + folder +
                  " is " + FileKindText(st.st_mode) + ", not a folder");
  }
  std::string bytes;
  // The read itself is the test and its bytes are dropped. A missing file passes because its
  // folder was found above.
  const Result<ReadStatus> read = ReadWholeFile(path, bytes);
  if (read.ok() || read.status == ReadStatus::kMissing) return Checked::Ok();
  return refuse("Cannot open the project file " + path + ": " +
                ReadFailureCause(read, path) +
                "; a project file is a regular file of at most " +
                std::to_string(kMaxReadBytes) +
                " bytes that can be read, or a new one, which is created "
                "when the wizard ends");
}

Result<LoadStatus> LoadProject(ProjectSettings& settings,
                               const std::string& path, ProjectKeys& keys) {
  // Cleared first, so that a reused `keys` cannot carry an earlier project's values into this one.
  keys = ProjectKeys();
  return LoadSettings(settings, path, [&](const ProfileFile& file) {
    const auto text = [&](std::string_view key) -> std::optional<std::string> {
      const std::optional<std::string_view> value =
          file.Find(kSettingsSection, key);
      if (!value) return std::nullopt;
      return std::string(UpToNul(*value));
    };
    // A missing Path becomes "", while the other two stay nullopt, which lets ApplyProjectKeys
    // tell a missing key from an empty one.
    settings.Path = text(kPathKey).value_or("");
    keys.output_file = text(kOutputFileKey);
    keys.language = text(kLanguageKey);
  });
}

std::optional<OutputLanguage> ProjectLanguage(std::string_view text) {
  // The range is checked before the cast: 4294967298 is 2^32 + 2 and would pass for 2 if only its
  // low 32 bits were looked at.
  if (!ProfileIntWithin(text, 1, 2)) return std::nullopt;
  return static_cast<OutputLanguage>(ParseProfileInt(text));
}

std::string LanguageKeyProblem(const std::string& path, std::string_view text) {
  return path + ": " + std::string(kLanguageKey) + "=" + std::string(text) +
         " is no language: write " + std::string(kLanguageKey) +
         "=1 for C (Tarn dialect) or " + std::string(kLanguageKey) +
         "=2 for assembler (MPASM dialect)";
}

Result<ProjectStatus> ApplyProjectKeys(const ProjectKeys& keys,
                                       const std::string& path,
                                       ProjectSettings& settings) {
  // Decoded into a local first, so that a bad Language returns before either field of `settings`
  // has been written.
  std::optional<OutputLanguage> language;
  if (keys.language) {
    language = ProjectLanguage(*keys.language);
    if (!language) {
      return Result<ProjectStatus>::Fail(
          ProjectStatus::kInvalidKey, LanguageKeyProblem(path, *keys.language));
    }
  }
  if (language) settings.Language = *language;
  if (keys.output_file) settings.OutputFile.Assign(*keys.output_file);
  return Result<ProjectStatus>::Ok();
}

Result<SaveStatus> SaveProject(const ProjectSettings& settings,
                               const std::string& path, FileOps& ops,
                               LockWaiter& waiter) {
  return SaveSettings(settings, path, ops, waiter, [&](ProfileFile& file) {
    file.SetString(kSettingsSection, kPathKey, settings.Path);
    file.SetString(kSettingsSection, kOutputFileKey,
                   StoredOutputFile(path, settings.OutputFile.Str()));
    file.SetString(kSettingsSection, kLanguageKey,
                   std::to_string(static_cast<int32_t>(settings.Language)));
  });
}

std::string StoredOutputFile(const std::string& project,
                             const std::string& output) {
  const std::string name = BaseName(output);
  // A name that is relative, empty or ends in a folder has nothing to convert.
  if (output.empty() || output.front() != '/' || name.empty()) return output;
  std::error_code ec;
  const fs::path project_folder = fs::absolute(FolderOf(project), ec);
  struct stat project_st {};
  if (ec || !IsFolder(project_folder.string(), project_st)) return output;
  // The output's folder, or the nearest one above it that exists: the file
  // system that the output goes to.
  const std::string output_folder = FolderOf(output);
  std::string existing = output_folder;
  struct stat output_st {};
  // Climbs until a folder exists: for "/w/proj/sub/fw.asm" without "sub" it stops at "/w/proj".
  // The test for "/" keeps the loop from running on at the root.
  while (!IsFolder(existing, output_st)) {
    if (existing == "/") return output;
    existing = FolderOf(existing);
  }
  if (output_st.st_dev != project_st.st_dev) return output;
  std::string relative;
  // The path as the user sees it, when it leads from the project's folder to
  // the output's folder on the disk as well (no linked folder on the way
  // that ".." would climb out of differently).
  const std::string lexical =
      RelativeFolder(fs::path(NormalPath(output_folder)),
                     fs::path(NormalPath(project_folder.string())));
  struct stat reached {};
  // The textual path is tried on the disk before it is trusted. `existing` must equal
  // `output_folder`, or `output_st` would describe a folder further up and the comparison would
  // mean nothing.
  if (!lexical.empty() && existing == output_folder &&
      IsFolder(JoinPath(project_folder.string(), lexical), reached) &&
      SameFolder(reached, output_st)) {
    relative = lexical;
  } else {
    const fs::path real_project = fs::canonical(project_folder, ec);
    if (ec) return output;
    // weakly_canonical accepts a tail that does not exist yet, as an output folder may not; the
    // project's folder is known to exist, so plain canonical does for it.
    const fs::path real_output = fs::weakly_canonical(output_folder, ec);
    if (ec) return output;
    relative = RelativeFolder(real_output, real_project);
    if (relative.empty()) return output;
  }
  // "." means that both folders are the same, and then the bare name is kept.
  return relative == "." ? name : JoinPath(relative, name);
}

std::string ResolvedOutputFile(const std::string& project,
                               const std::string& stored) {
  // Without this, a project that names no output would resolve to its own folder.
  if (stored.empty()) return "";
  return JoinPath(FolderWithSeparator(project), stored);
}

}  // namespace brisk
