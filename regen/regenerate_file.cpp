#include "regen/regenerate_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/file_lock.h"
#include "io/path.h"
#include "io/temp_files.h"
#include "regen/base_history.h"
#include "regen/regenerate.h"

namespace brisk {
namespace {

using Status = RegenerateFileStatus;

// Reads and merges done before a file that keeps changing is given up.
constexpr int kMaxAttempts = 4;

// What an existing file holds, read through io's capped read that never
// waits on a pipe or device.
struct Existing {
  enum class Kind { kMissing, kRegular, kNotRegular, kTooLarge, kFailed };
  Kind kind = Kind::kMissing;
  std::string bytes;   // kRegular
  FileStamp stamp;     // kRegular and kMissing: the file that was read
  std::string reason;  // kFailed: "Cannot read PATH: ..."
  std::string cause;   // kNotRegular, kTooLarge: why, without the path
};

Existing ReadExisting(const std::string& path,
                      size_t max_bytes = kMaxReadBytes) {
  Existing e;
  const Result<ReadStatus> read =
      ReadWholeFile(path, e.bytes, max_bytes, &e.stamp);
  switch (read.status) {
    case ReadStatus::kOk:
      e.kind = Existing::Kind::kRegular;
      break;
    case ReadStatus::kMissing:
      e.kind = Existing::Kind::kMissing;
      break;
    case ReadStatus::kNotRegular:
      e.kind = Existing::Kind::kNotRegular;
      break;
    case ReadStatus::kTooLarge:
      e.kind = Existing::Kind::kTooLarge;
      break;
    case ReadStatus::kFailed:
      e.kind = Existing::Kind::kFailed;
      break;
  }
  e.reason = read.reason;
  e.cause = ReadFailureCause(read, path);
  return e;
}

// The skeletons kept at `path`. Only a regular file with no other name is
// read, opened without following a link or waiting on a FIFO and checked
// to be what was looked at; anything else there cannot be used (it is
// replaced by a file of our own at the next write). One that cannot be read
// is as good as none (the merge then asks).
KeptBases ReadKept(const std::string& path) {
  KeptBases kept;
  const auto unusable = [&](const std::string& what) {
    kept.kind = KeptBases::Kind::kUnusable;
    kept.problem = "the base kept beside it, " + path + ", " + what +
                   ", so it was not used; it is replaced by a file of its own "
                   "when the file is next written.";
    return kept;
  };
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return kept;
  if (!S_ISREG(st.st_mode)) return unusable("is " + FileKindText(st.st_mode));
  if (st.st_nlink > 1) {
    return unusable("has " + std::to_string(st.st_nlink) +
                    " names (hard links)");
  }
  const int fd = ::open(
      path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ELOOP) return unusable("is a symbolic link");
    return kept;
  }
  struct stat opened {};
  const bool same = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                    opened.st_nlink == 1 && opened.st_ino == st.st_ino &&
                    opened.st_dev == st.st_dev;
  ::close(fd);
  if (!same) return unusable("changed while it was looked at");
  const Existing base =
      ReadExisting(path, kMaxReadBytes * (kKeptSkeletons + 1));
  if (base.kind != Existing::Kind::kRegular) return kept;
  std::optional<std::vector<std::string>> skeletons =
      ParseBaseHistory(base.bytes);
  if (!skeletons) {
    kept.kind = KeptBases::Kind::kUnusable;
    kept.problem =
        "the base kept beside it is not a file this program generated, so "
        "they cannot be merged.";
    return kept;
  }
  if (!skeletons->empty()) {
    kept.kind = KeptBases::Kind::kKept;
    kept.skeletons = std::move(*skeletons);
  }
  return kept;
}

// Backups are tried in this order: NAME.orig, NAME.1.orig, NAME.2.orig,
// ..., each cut short with a hash where it would be too long for the
// folder.
constexpr unsigned kMaxBackups = 1000;

std::string BackupName(const std::string& target, unsigned n) {
  const std::string suffix =
      n == 0 ? std::string(kOrigSuffix)
             : "." + std::to_string(n) + std::string(kOrigSuffix);
  return FolderWithSeparator(target) +
         FittedName("", BaseName(target), suffix, NameMaxOf(FolderOf(target)));
}

// The first backup name at which nothing stands: what a backup made now
// would be called.
std::string FreeBackup(const std::string& target) {
  for (unsigned n = 0; n < kMaxBackups; ++n) {
    struct stat st {};
    const std::string name = BackupName(target, n);
    if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return BackupName(target, 0);
}

FileRegeneration Fail(Status status, std::string reason) {
  FileRegeneration r;
  r.result = Result<Status>::Fail(status, std::move(reason));
  return r;
}

FileRegeneration FromReplace(Result<ReplaceStatus> written) {
  return Fail(written.status == ReplaceStatus::kCannotOpen
                  ? Status::kCannotOpen
                  : Status::kWriteFailed,
              std::move(written.reason));
}

std::string Differs(const std::string& output, std::string_view why = {}) {
  std::string text = output + " differs from what would be generated";
  if (!why.empty()) {
    text += ": ";
    text += why;
  }
  return text;
}

FileRegeneration Check(const std::string& output, const Existing& existing,
                       const KeptBases& kept, std::string_view skeleton) {
  const Regeneration merged = Regenerate(kept, existing.bytes, skeleton);
  RegenerationPreview preview;
  preview.exists = true;
  preview.current = existing.bytes;
  preview.skeleton = skeleton;
  preview.status = merged.result.status;
  preview.written = merged.result.status == RegenerateStatus::kClean ||
                            merged.result.status == RegenerateStatus::kConflicts
                        ? merged.bytes
                        : std::string(skeleton);
  const auto with_preview = [&](FileRegeneration r) {
    r.preview = std::move(preview);
    r.warnings = merged.warnings;
    return r;
  };
  if (merged.result.status == RegenerateStatus::kClean &&
      merged.bytes == existing.bytes) {
    return with_preview({});
  }
  // Whether the file would change is not known without the merge.
  if (merged.result.status == RegenerateStatus::kMergeFailed) {
    return with_preview(
        Fail(Status::kMergeFailed, output + ": " + merged.result.reason));
  }
  std::string why;
  switch (merged.result.status) {
    case RegenerateStatus::kClean:
      if (merged.kept_changes) why = "regenerating would merge new lines in";
      break;
    case RegenerateStatus::kConflicts:
      why = "regenerating would give conflicts at " +
            LineNumbersText(merged.lines);
      break;
    case RegenerateStatus::kUnresolvedMarkers:
      why =
          "it still holds conflict markers at " + LineNumbersText(merged.lines);
      break;
    case RegenerateStatus::kOtherLanguage:
      why = std::string("it was generated as ") +
            LanguageName(*merged.file_language);
      break;
    case RegenerateStatus::kNoBase:
    case RegenerateStatus::kBaseOtherLanguage:
    case RegenerateStatus::kBaseNotGenerated:
    case RegenerateStatus::kNoCertainBase:
    case RegenerateStatus::kMergeFailed:  // told above
      why =
          "it holds changes that were not generated, with no usable base "
          "to merge them with";
      break;
  }
  return with_preview(Fail(Status::kWouldChange, Differs(output, why)));
}

// What a regeneration that Regenerate refused tells the user.
FileRegeneration Refusal(const std::string& output,
                         const RegenerationPaths& paths, Regeneration merged) {
  const RegenerateStatus status = merged.result.status;
  if (status == RegenerateStatus::kMergeFailed) {
    return Fail(Status::kMergeFailed,
                output + ": " + merged.result.reason + " Nothing was written.");
  }
  if (status == RegenerateStatus::kUnresolvedMarkers) {
    FileRegeneration r =
        Fail(Status::kUnresolvedMarkers,
             output + ": " + merged.result.reason + " Nothing was written.");
    r.lines = std::move(merged.lines);
    return r;
  }
  std::string reason = output + ": " + merged.result.reason;
  if (status == RegenerateStatus::kOtherLanguage) {
    reason = output + " was generated as " +
             LanguageName(*merged.file_language) + "; this run generates " +
             LanguageName(*merged.file_language == OutputLanguage::kC
                              ? OutputLanguage::kAsm
                              : OutputLanguage::kC) +
             ".";
  }
  FileRegeneration r =
      Fail(Status::kNeedsConsent, reason + " Nothing was written.");
  r.orig_path = FreeBackup(paths.target);
  r.other_language = merged.file_language;
  return r;
}

// Whether the file at `path` is still `read`: the same file, unchanged,
// byte for byte (or still missing). The file looked at stays open as
// `held`, so that what is written into it after the look can be seen once
// its name has gone to the new file.
bool StillAsRead(const std::string& path, const Existing& read,
                 UniqueFd& held) {
  if (read.kind == Existing::Kind::kMissing)
    return ReadExisting(path).kind == Existing::Kind::kMissing;
  std::string bytes;
  FileStamp stamp;
  return ReadWholeFile(path, bytes, kMaxReadBytes, &stamp, &held).ok() &&
         stamp == read.stamp && bytes == read.bytes;
}

// Keeps `bytes` as a new backup of `target` at the first free name of
// NAME.orig, NAME.1.orig, ..., never over anything; `chosen` is its name.
Result<ReplaceStatus> KeepBackup(const std::string& target,
                                 std::string_view bytes, FileOps& ops,
                                 std::string& chosen) {
  struct stat st {};
  const mode_t mode = stat(target.c_str(), &st) == 0 ? st.st_mode & 0777 : 0600;
  return WriteNewFile([&](unsigned n) { return BackupName(target, n); },
                      kMaxBackups, bytes, mode, chosen, ops);
}

// Carries out `plan` for the file `existing` (regular or missing): the
// backup, the history, then the file, the last only if it is still as it
// was read. kFileChanged (with no reason) when it was not.
FileRegeneration Execute(const std::string& output,
                         const RegenerationPaths& paths,
                         const Existing& existing, const RegenerationPlan& plan,
                         bool replace, FileOps& ops) {
  FileRegeneration r;
  if (plan.keep_backup) {
    std::string chosen;
    Result<ReplaceStatus> kept =
        KeepBackup(paths.target, existing.bytes, ops, chosen);
    if (kept.status != ReplaceStatus::kOk) {
      return Fail(Status::kWriteFailed,
                  "The current file could not be kept as a backup beside it (" +
                      kept.reason + "), so nothing was written.");
    }
    r.orig_path = chosen;
  }
  if (plan.write_history) {
    // Whatever stands at the base's path is replaced, never written
    // through.
    ReplaceOptions own;
    own.follow_links = false;
    Result<ReplaceStatus> base =
        ReplaceFile(paths.base, SerializeBaseHistory(plan.history), ops, own);
    if (base.status != ReplaceStatus::kOk) {
      const std::string why =
          "the skeletons kept for merging it could not be saved (" +
          base.reason + ")";
      if (!plan.write_file) {
        // The file is as it should be, but later changes to it may find
        // nothing to be merged from.
        r.up_to_date = true;
        r.base_problem = "The file " + output + " is up to date, but " + why +
                         ", so changes you make to it may not be merged "
                         "when it is generated again.";
        return r;
      }
      if (!replace) {
        if (base.status == ReplaceStatus::kCannotOpen) {
          return Fail(Status::kCannotOpen,
                      output + " was not written: " + base.reason + ".");
        }
        return Fail(Status::kWriteFailed,
                    output + " was not written, since " + why +
                        ". Make room or make the folder writable, then "
                        "generate again.");
      }
      r.base_problem = "The file " + output + " was replaced, but " + why +
                       ", so the changes you make to it cannot be merged "
                       "when it is generated again.";
    }
  }
  if (!plan.write_file) {
    r.up_to_date = true;
    return r;
  }
  UniqueFd looked_at;
  ReplaceOptions options;
  options.still_current = [&] {
    return StillAsRead(output, existing, looked_at);
  };
  Result<ReplaceStatus> written = ReplaceFile(output, plan.bytes, ops, options);
  if (written.status == ReplaceStatus::kTargetChanged) {
    return Fail(Status::kFileChanged, "");
  }
  if (written.status != ReplaceStatus::kOk) {
    FileRegeneration failed = FromReplace(std::move(written));
    failed.orig_path = r.orig_path;
    return failed;
  }
  if (looked_at.IsOpen()) {
    // An editor that had the file open and saved into it between the look
    // and the rename saved into the file that was just replaced: its save
    // is in no file any more but that one.
    std::string now;
    Result<ReadStatus> again = ReadOpenFile(looked_at.Get(), output, now);
    // A save is a truncation and then writes: one that has begun is let
    // finish (until two reads a moment apart agree, for a fifth of a
    // second at most) before what it wrote is kept.
    for (int look = 0; again.ok() && now != existing.bytes && look < 20;
         ++look) {
      usleep(10000);
      std::string later;
      again = ReadOpenFile(looked_at.Get(), output, later);
      if (later == now) break;
      now = std::move(later);
    }
    if (!again.ok()) {
      return Fail(Status::kFileChanged,
                  output + " was written, but the file it replaced could not "
                           "be read again to make sure that no other program "
                           "saved into it meanwhile (" +
                      again.reason + "). If an editor had it open, save it "
                      "again from there, then generate again.");
    }
    if (now != existing.bytes) {
      std::string chosen;
      const Result<ReplaceStatus> kept = KeepBackup(paths.target, now, ops,
                                                    chosen);
      if (kept.status != ReplaceStatus::kOk) {
        return Fail(Status::kFileChanged,
                    "Another program saved " + output +
                        " while it was being replaced, and that save could "
                        "not be kept (" + kept.reason + "). If an editor has "
                        "it open, save it again from there, then generate "
                        "again.");
      }
      return Fail(Status::kFileChanged,
                  "Another program saved " + output +
                      " while it was being replaced, so the save went into "
                      "the file that was replaced: it is kept as " + chosen +
                      ", and " + output + " holds what was generated without "
                      "it. If an editor has it open, save it again from "
                      "there; otherwise copy " + chosen + " over " + output +
                      ". Then generate again to merge it.");
    }
  }
  return r;
}

}  // namespace

RegenerationPaths RegenerationPathsOf(const std::string& output) {
  RegenerationPaths paths;
  LinkTarget resolved;
  paths.target = ResolveLinks(output, resolved) == 0 ? resolved.path : output;
  const std::string folder = FolderWithSeparator(paths.target);
  const std::string name = BaseName(paths.target);
  paths.base = folder + FittedName(".", name, kBaseSuffix,
                                   NameMaxOf(FolderOf(paths.target)));
  paths.orig = paths.target + std::string(kOrigSuffix);
  return paths;
}

FileRegeneration RegenerateFile(const ProjectSettings& settings,
                                RegenerateMode mode, FileOps& ops,
                                bool refuse_warnings) {
  const std::string output = settings.OutputFile.Str();
  if (output.empty()) {
    return Fail(Status::kCannotOpen, "No output file has been chosen.");
  }
  std::string skeleton;
  if (Result<GenerateStatus> generated = GenerateText(settings, skeleton);
      generated.status != GenerateStatus::kWritten) {
    return Fail(Status::kInvalidSettings, std::move(generated.reason));
  }
  const RegenerationPaths paths = RegenerationPathsOf(output);
  const bool check = mode == RegenerateMode::kCheck;
  // A folder that is missing is said of the file, not of what is kept
  // beside it, which is written first.
  struct stat folder {};
  int folder_error = 0;
  if (stat(FolderOf(paths.target).c_str(), &folder) != 0) {
    folder_error = errno;
  } else if (!S_ISDIR(folder.st_mode)) {
    folder_error = ENOTDIR;
  }
  if (folder_error != 0) {
    if (check) return Fail(Status::kWouldChange, output + " does not exist");
    return Fail(Status::kCannotOpen,
                "Cannot open " + output + ": " + std::strerror(folder_error));
  }
  // Every write of the file and of what is kept beside it happens under
  // this lock; where the folder cannot be locked, the check before the
  // rename still keeps a file that changed meanwhile from being replaced.
  FileLock lock;
  (void)lock.AcquireFolder(FolderOf(paths.target),
                           check ? LockKind::kShared : LockKind::kExclusive);

  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const Existing existing = ReadExisting(output);
    switch (existing.kind) {
      case Existing::Kind::kMissing:
        if (check) {
          FileRegeneration r =
              Fail(Status::kWouldChange, output + " does not exist");
          r.preview.emplace();
          r.preview->written = r.preview->skeleton = skeleton;
          return r;
        }
        break;
      case Existing::Kind::kNotRegular: {
        if (check)
          return Fail(Status::kWouldChange, Differs(output, existing.cause));
        // A device or a pipe takes the bytes as they come; nothing of it is
        // kept or merged.
        Result<ReplaceStatus> written = ReplaceFile(output, skeleton, ops);
        if (written.status != ReplaceStatus::kOk)
          return FromReplace(std::move(written));
        return {};
      }
      case Existing::Kind::kTooLarge:
        if (check)
          return Fail(Status::kWouldChange, Differs(output, existing.cause));
        return Fail(
            Status::kTooLarge,
            "The file " + output + " was left as it is: " + existing.cause +
                ", so it cannot be merged or kept as a backup. Move it away or "
                "choose another output file.");
      case Existing::Kind::kFailed:
        // A folder, or a file that may not be read: nothing is written over
        // what cannot be merged.
        return Fail(Status::kCannotOpen, existing.reason);
      case Existing::Kind::kRegular:
        break;
    }
    const KeptBases kept = ReadKept(paths.base);
    if (check) return Check(output, existing, kept, skeleton);

    const std::optional<std::string> file =
        existing.kind == Existing::Kind::kRegular
            ? std::optional<std::string>(existing.bytes)
            : std::nullopt;
    RegenerationPlan plan = PlanRegeneration(kept, file, skeleton, mode);
    const RegenerateStatus status = plan.merged.result.status;
    if (mode == RegenerateMode::kMerge && status != RegenerateStatus::kClean &&
        status != RegenerateStatus::kConflicts) {
      return Refusal(output, paths, std::move(plan.merged));
    }
    if (refuse_warnings && !plan.merged.warnings.empty()) {
      FileRegeneration refused =
          Fail(Status::kWarningsRefused,
               output + " was not written, since the merge gave warnings.");
      refused.warnings = std::move(plan.merged.warnings);
      return refused;
    }
    FileRegeneration r = Execute(output, paths, existing, plan,
                                 mode == RegenerateMode::kReplace, ops);
    // Changed before the rename, so nothing was replaced: read and merge
    // again. One with a reason was replaced, and says what became of it.
    if (r.result.status == Status::kFileChanged && r.result.reason.empty())
      continue;
    if (!r.result.ok()) return r;
    if (mode == RegenerateMode::kReplace) return r;
    r.kept_changes = plan.merged.kept_changes;
    r.warnings = std::move(plan.merged.warnings);
    if (status == RegenerateStatus::kConflicts) {
      r.result = Result<Status>::Fail(
          Status::kConflicts,
          output + " was generated with your changes merged in. " +
              plan.merged.result.reason + " Your file as it was is kept as " +
              r.orig_path + ".");
      r.lines = std::move(plan.merged.lines);
      // What the merge did, for the user to look at: from the file as it
      // was (now its backup) to the file written.
      RegenerationPreview written;
      written.exists = true;
      written.current = existing.bytes;
      written.written = plan.bytes;
      written.skeleton = skeleton;
      written.status = status;
      r.preview = std::move(written);
    }
    return r;
  }
  return Fail(Status::kFileChanged,
              output +
                  " kept changing while it was being generated (is an editor "
                  "saving it?), so it was left as it is. Save it, then "
                  "generate again.");
}

}  // namespace brisk
