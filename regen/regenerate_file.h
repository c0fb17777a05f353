#ifndef BRISK_REGEN_REGENERATE_FILE_H_
#define BRISK_REGEN_REGENERATE_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "codegen/generate_text.h"
#include "io/file_ops.h"
#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// The name of the base kept beside a generated file NAME: ".NAME.brisk-base".
inline constexpr std::string_view kBaseSuffix = ".brisk-base";
// The name under which the previous file is kept when it is replaced or
// merged with conflicts: "NAME.orig".
inline constexpr std::string_view kOrigSuffix = ".orig";

// How RegenerateFile treats an output file that already exists.
enum class RegenerateMode {
  kMerge,    // keep the user's changes: merge them with the new skeleton
  kReplace,  // the new skeleton replaces the file, whose changes are kept as
             // NAME.orig (brisk-gen --force, or the user agreed)
  kCheck,    // write nothing; tell whether regenerating would change the file
};

enum class RegenerateFileStatus : int {
  kDone = 0,          // written: a new file, the new skeleton, or a clean merge
                      // (kCheck: regenerating would change nothing)
  kConflicts = 1,     // written with conflict blocks; the old file is kept
                      // whole as `orig_path`
  kNeedsConsent = 2,  // nothing written: the file holds changes and there is
                      // no usable base to merge them with; kReplace writes it
  kUnresolvedMarkers = 3,  // nothing written: the file still holds conflict
                           // markers; the user resolves them first
  kWouldChange = 4,        // kCheck: regenerating would change the file
  kInvalidSettings = 5,    // the settings cannot be generated
  kCannotOpen = 6,         // the output cannot be opened (a folder, a file that
                           // may not be read or written); nothing changed
  kWriteFailed = 7,        // a write failed; the old file and base are whole
  kTooLarge = 8,  // the existing file is too large to be one of ours, so
                  // it is neither merged nor kept; nothing written
};

// The outcome of RegenerateFile.
struct FileRegeneration {
  // For every status but kDone a sentence for the user that names the file
  // and says what happened and what to do. kWouldChange: "PATH differs from
  // what would be generated" and why.
  Result<RegenerateFileStatus> result;
  // kDone and kConflicts: what was written holds changes of the user's
  // ("Your changes to it were kept.").
  bool kept_changes = false;
  // kConflicts: the line (from 1) of each conflict block in the written
  // file. kUnresolvedMarkers: the marker lines left in the file.
  std::vector<int> lines;
  // The file that holds (kConflicts, or kDone after kReplace) or would hold
  // (kNeedsConsent) the previous file: NAME.orig beside the file.
  std::string orig_path;
  // kDone and kConflicts: when the base could not be kept, why, and that
  // later changes cannot be merged; empty when it was kept (or none is kept
  // for this output). The file itself is written all the same.
  std::string base_problem;
};

// Where the files of a regeneration live for the output path `output`: the
// file that a write through it changes (links followed), its base
// ".NAME.brisk-base" and NAME.orig, both beside that file.
struct RegenerationPaths {
  std::string target;
  std::string base;
  std::string orig;
};
RegenerationPaths RegenerationPathsOf(const std::string& output);

// Generates settings.OutputFile from `settings` and writes it, keeping what
// the user wrote into an earlier version of it:
// - a new file, or one that holds exactly the new skeleton or its base, is
//   replaced by the skeleton;
// - otherwise the user's changes are merged with the generator's (Regenerate,
//   regen/regenerate.h) from the base kept at the last write; with
//   conflicts the previous file is first kept whole as NAME.orig;
// - with no usable base, or with markers left from an earlier merge,
//   nothing is written (kNeedsConsent, kUnresolvedMarkers) unless `mode` is
//   kReplace. kReplace keeps the previous file as NAME.orig first whenever
//   it holds anything but the skeleton or its base; it never overwrites an
//   NAME.orig that exists while the file still holds markers, since that
//   one holds the file from before the merge.
// Every file is written through ReplaceFile with `ops`, the base after the
// file: a failure at any point leaves the old file and the old base whole. A
// base that cannot be written does not fail the generation (base_problem).
// Standard output is not handled here; an output that is not a regular
// file (a device, a pipe) is written as it is, never read and gets no base.
// A file larger than ReadWholeFile's cap is never merged (kTooLarge).
// kCheck writes nothing: kDone when the merge of base, file and new skeleton
// gives the file back unchanged with no conflict (with no usable base: when
// the file is the new skeleton), kWouldChange otherwise (also for a missing
// file or one that is not a regular file).
FileRegeneration RegenerateFile(const ProjectSettings& settings,
                                RegenerateMode mode = RegenerateMode::kMerge,
                                FileOps& ops = RealFileOps());

// What GenerateFile reports for a regeneration that ended with `status`:
// kWritten for kDone and kConflicts (the file was written), kNotMerged for
// a file left alone for its changes; kCheck's kWouldChange never reaches it.
GenerateStatus GenerateStatusOf(RegenerateFileStatus status);

}  // namespace brisk

#endif  // BRISK_REGEN_REGENERATE_FILE_H_
