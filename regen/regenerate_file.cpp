#include "regen/regenerate_file.h"

#include <sys/stat.h>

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

// The skeletons kept at `path`. One that cannot be read is as good as none
// (the merge then asks); one that is no history of ours cannot be used.
KeptBases ReadKept(const std::string& path) {
  KeptBases kept;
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
  if (merged.result.status == RegenerateStatus::kClean &&
      merged.bytes == existing.bytes) {
    return {};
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
    case RegenerateStatus::kMergeFailed:
      why =
          "it holds changes that were not generated, with no usable base "
          "to merge them with";
      break;
  }
  return Fail(Status::kWouldChange, Differs(output, why));
}

// What a regeneration that Regenerate refused tells the user.
FileRegeneration Refusal(const std::string& output,
                         const RegenerationPaths& paths, Regeneration merged) {
  const RegenerateStatus status = merged.result.status;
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
  r.orig_path = paths.orig;
  return r;
}

// Whether the file at `path` is still `read`: the same file, unchanged,
// byte for byte (or still missing).
bool StillAsRead(const std::string& path, const Existing& read) {
  const Existing now = ReadExisting(path);
  if (read.kind == Existing::Kind::kMissing)
    return now.kind == Existing::Kind::kMissing;
  return now.kind == Existing::Kind::kRegular && now.stamp == read.stamp &&
         now.bytes == read.bytes;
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
    Result<ReplaceStatus> kept = ReplaceFile(paths.orig, existing.bytes, ops);
    if (kept.status != ReplaceStatus::kOk) {
      return Fail(Status::kWriteFailed,
                  "The current file could not be kept as " + paths.orig + " (" +
                      kept.reason + "), so nothing was written.");
    }
    r.orig_path = paths.orig;
  }
  if (plan.write_history) {
    Result<ReplaceStatus> base =
        ReplaceFile(paths.base, SerializeBaseHistory(plan.history), ops);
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
  ReplaceOptions options;
  options.still_current = [&] { return StillAsRead(output, existing); };
  Result<ReplaceStatus> written = ReplaceFile(output, plan.bytes, ops, options);
  if (written.status == ReplaceStatus::kTargetChanged) {
    return Fail(Status::kFileChanged, "");
  }
  if (written.status != ReplaceStatus::kOk) {
    FileRegeneration failed = FromReplace(std::move(written));
    failed.orig_path = r.orig_path;
    return failed;
  }
  return r;
}

}  // namespace

GenerateStatus GenerateStatusOf(RegenerateFileStatus status) {
  switch (status) {
    case Status::kDone:
    case Status::kConflicts:
    case Status::kWouldChange:
      return GenerateStatus::kWritten;
    case Status::kNeedsConsent:
    case Status::kUnresolvedMarkers:
    case Status::kTooLarge:
      return GenerateStatus::kNotMerged;
    case Status::kInvalidSettings:
      return GenerateStatus::kInvalidSettings;
    case Status::kCannotOpen:
      return GenerateStatus::kCannotOpen;
    case Status::kWriteFailed:
    case Status::kFileChanged:
      break;
  }
  return GenerateStatus::kWriteFailed;
}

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
                                RegenerateMode mode, FileOps& ops) {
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
          return Fail(Status::kWouldChange, output + " does not exist");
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
        return Fail(Status::kTooLarge,
                    "The file " + output +
                        " was left as it is: " + existing.cause +
                        ", so it cannot be merged or kept as " + paths.orig +
                        ". Move it away or choose another output file.");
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
    if (mode == RegenerateMode::kReplace &&
        status == RegenerateStatus::kUnresolvedMarkers &&
        ReadExisting(paths.orig).kind != Existing::Kind::kMissing) {
      FileRegeneration r =
          Fail(Status::kUnresolvedMarkers,
               output + " still holds conflict markers at " +
                   LineNumbersText(plan.merged.lines) + ", and " + paths.orig +
                   " holds the file from before that merge, which replacing it "
                   "would overwrite. Resolve the markers first, or move " +
                   paths.orig + " away; nothing was written.");
      r.lines = std::move(plan.merged.lines);
      return r;
    }
    if (mode == RegenerateMode::kMerge && status != RegenerateStatus::kClean &&
        status != RegenerateStatus::kConflicts) {
      return Refusal(output, paths, std::move(plan.merged));
    }
    FileRegeneration r = Execute(output, paths, existing, plan,
                                 mode == RegenerateMode::kReplace, ops);
    if (r.result.status == Status::kFileChanged) continue;
    if (!r.result.ok()) return r;
    if (mode == RegenerateMode::kReplace) {
      r.orig_path = plan.keep_backup ? paths.orig : "";
      return r;
    }
    r.kept_changes = plan.merged.kept_changes;
    if (status == RegenerateStatus::kConflicts) {
      r.result = Result<Status>::Fail(
          Status::kConflicts,
          output + " was generated with your changes merged in. " +
              plan.merged.result.reason + " Your file as it was is kept as " +
              paths.orig + ".");
      r.lines = std::move(plan.merged.lines);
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
