#include "regen/regenerate_file.h"

#include <optional>
#include <utility>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "regen/regenerate.h"

namespace brisk {
namespace {

using Status = RegenerateFileStatus;

// What an existing file holds, read through io's capped read that never
// waits on a pipe or device.
struct Existing {
  enum class Kind { kMissing, kRegular, kNotRegular, kTooLarge, kFailed };
  Kind kind = Kind::kMissing;
  std::string bytes;   // kRegular
  std::string reason;  // kFailed: "Cannot read PATH: ..."
  std::string cause;   // kNotRegular, kTooLarge: why, without the path
};

Existing ReadExisting(const std::string& path) {
  Existing e;
  const Result<ReadStatus> read = ReadWholeFile(path, e.bytes);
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

// The base kept at the last write, or nullopt when there is none that can
// be read (an unreadable base is as good as none: the merge then asks).
std::optional<std::string> ReadBase(const std::string& path) {
  Existing base = ReadExisting(path);
  if (base.kind != Existing::Kind::kRegular) return std::nullopt;
  return std::move(base.bytes);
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

// Writes `bytes` to the output, then the skeleton as its base. The base is
// written only once the file is, and its failure is told, not returned.
FileRegeneration WriteWithBase(const std::string& output,
                               const RegenerationPaths& paths,
                               std::string_view bytes,
                               std::string_view skeleton, FileOps& ops) {
  Result<ReplaceStatus> written = ReplaceFile(output, bytes, ops);
  if (written.status != ReplaceStatus::kOk)
    return FromReplace(std::move(written));
  FileRegeneration r;
  Result<ReplaceStatus> base = ReplaceFile(paths.base, skeleton, ops);
  if (base.status != ReplaceStatus::kOk) {
    r.base_problem = "The base of the generated file could not be kept (" +
                     base.reason + "), so the changes you make to " + output +
                     " cannot be merged when it is generated again.";
  }
  return r;
}

// Keeps `previous` whole as NAME.orig before the file is replaced.
std::optional<FileRegeneration> KeepOrig(const RegenerationPaths& paths,
                                         std::string_view previous,
                                         FileOps& ops) {
  Result<ReplaceStatus> kept = ReplaceFile(paths.orig, previous, ops);
  if (kept.status == ReplaceStatus::kOk) return std::nullopt;
  return Fail(Status::kWriteFailed, "The current file could not be kept as " +
                                        paths.orig + " (" + kept.reason +
                                        "), so nothing was written.");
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
                       const std::optional<std::string>& base,
                       std::string_view skeleton) {
  const Regeneration merged = Regenerate(base, existing.bytes, skeleton);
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
    case RegenerateStatus::kNoBase:
    case RegenerateStatus::kBaseOtherLanguage:
    case RegenerateStatus::kBaseNotGenerated:
    case RegenerateStatus::kMergeFailed:
      why =
          "it holds changes that were not generated, with no usable base "
          "to merge them with";
      break;
  }
  return Fail(Status::kWouldChange, Differs(output, why));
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
      break;
  }
  return GenerateStatus::kWriteFailed;
}

RegenerationPaths RegenerationPathsOf(const std::string& output) {
  RegenerationPaths paths;
  LinkTarget resolved;
  paths.target = ResolveLinks(output, resolved) == 0 ? resolved.path : output;
  const size_t slash = paths.target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "" : paths.target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos
                               ? paths.target
                               : paths.target.substr(slash + 1);
  paths.base = folder + "." + name + std::string(kBaseSuffix);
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
  const Existing existing = ReadExisting(output);
  const bool check = mode == RegenerateMode::kCheck;
  switch (existing.kind) {
    case Existing::Kind::kMissing:
      if (check) {
        return Fail(Status::kWouldChange, output + " does not exist");
      }
      return WriteWithBase(output, paths, skeleton, skeleton, ops);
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

  const std::optional<std::string> base = ReadBase(paths.base);
  if (check) return Check(output, existing, base, skeleton);

  const std::string& file = existing.bytes;
  if (file == skeleton || (base && file == *base)) {
    return WriteWithBase(output, paths, skeleton, skeleton, ops);
  }
  Regeneration merged = Regenerate(base, file, skeleton);
  const RegenerateStatus status = merged.result.status;

  if (mode == RegenerateMode::kReplace) {
    if (status == RegenerateStatus::kUnresolvedMarkers &&
        ReadExisting(paths.orig).kind != Existing::Kind::kMissing) {
      FileRegeneration r =
          Fail(Status::kUnresolvedMarkers,
               output + " still holds conflict markers at " +
                   LineNumbersText(merged.lines) + ", and " + paths.orig +
                   " holds the file from before that merge, which replacing it "
                   "would overwrite. Resolve the markers first, or move " +
                   paths.orig + " away; nothing was written.");
      r.lines = std::move(merged.lines);
      return r;
    }
    if (auto failed = KeepOrig(paths, file, ops)) return *failed;
    FileRegeneration r = WriteWithBase(output, paths, skeleton, skeleton, ops);
    r.orig_path = paths.orig;
    return r;
  }

  switch (status) {
    case RegenerateStatus::kClean: {
      FileRegeneration r =
          WriteWithBase(output, paths, merged.bytes, skeleton, ops);
      if (r.result.ok()) r.kept_changes = merged.kept_changes;
      return r;
    }
    case RegenerateStatus::kConflicts: {
      if (auto failed = KeepOrig(paths, file, ops)) return *failed;
      FileRegeneration r =
          WriteWithBase(output, paths, merged.bytes, skeleton, ops);
      if (!r.result.ok()) return r;
      r.result = Result<Status>::Fail(
          Status::kConflicts,
          output + " was generated with your changes merged in. " +
              merged.result.reason + " Your file as it was is kept as " +
              paths.orig + ".");
      r.kept_changes = true;
      r.lines = std::move(merged.lines);
      r.orig_path = paths.orig;
      return r;
    }
    case RegenerateStatus::kUnresolvedMarkers: {
      FileRegeneration r =
          Fail(Status::kUnresolvedMarkers,
               output + ": " + merged.result.reason + " Nothing was written.");
      r.lines = std::move(merged.lines);
      return r;
    }
    case RegenerateStatus::kNoBase:
    case RegenerateStatus::kBaseOtherLanguage:
    case RegenerateStatus::kBaseNotGenerated:
    case RegenerateStatus::kMergeFailed:
      break;
  }
  FileRegeneration r =
      Fail(Status::kNeedsConsent,
           output + ": " + merged.result.reason + " Nothing was written.");
  r.orig_path = paths.orig;
  return r;
}

}  // namespace brisk
