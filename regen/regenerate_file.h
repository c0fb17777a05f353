#ifndef BRISK_REGEN_REGENERATE_FILE_H_
#define BRISK_REGEN_REGENERATE_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/generate_text.h"
#include "io/file_ops.h"
#include "regen/regeneration_plan.h"
#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// The name of the file that keeps the skeletons last generated into a file
// NAME (regen/base_history.h): ".NAME.brisk-base", or, when that is longer
// than the folder allows, the name cut short with a hash of the whole
// (FittedName, io/path.h).
inline constexpr std::string_view kBaseSuffix = ".brisk-base";
// The name under which the previous file is kept when it is replaced or
// merged with conflicts: "NAME.orig", or when anything stands there already
// the first free one of "NAME.1.orig", "NAME.2.orig", ...; a backup never
// replaces anything.
inline constexpr std::string_view kOrigSuffix = ".orig";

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
  kTooLarge = 8,     // the existing file is too large to be one of ours, so
                     // it is neither merged nor kept; nothing written
  kFileChanged = 9,  // the file changed under every try to regenerate it
                     // (an editor saving it), and was left as it is; or
                     // another program saved into it as it was replaced,
                     // and that save is kept as a backup (the reason says
                     // which)
  kWarningsRefused = 10,  // nothing written: the merge gave warnings, which
                          // were to be refused (`refuse_warnings`)
  kMergeFailed = 11,      // nothing written: the file needs a merge, which
                          // could not run (its engine could not be loaded,
                          // or failed); the reason names why
};

// kCheck: what a write would leave in the file; kConflicts: what the write
// did to it.
struct RegenerationPreview {
  bool exists = false;  // the output exists (a regular file)
  std::string current;  // its bytes
  // What regenerating would write: the merge (with its conflict blocks),
  // or for a file that would not be merged (no usable base, markers left)
  // the new skeleton, which kReplace writes.
  std::string written;
  std::string skeleton;  // the new skeleton
  // What the merge comes to; kClean for a file that does not exist yet.
  RegenerateStatus status = RegenerateStatus::kClean;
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
  // kDone: the file held what regenerating gives already, so it was not
  // written (nor its time changed): it is up to date.
  bool up_to_date = false;
  // kConflicts: the line (from 1) of each conflict block in the written
  // file. kUnresolvedMarkers: the marker lines left in the file.
  std::vector<int> lines;
  // The backup that holds (kConflicts, or kDone after kReplace) or would
  // hold (kNeedsConsent) the previous file, beside it: NAME.orig or the
  // first free NAME.N.orig. Empty when none was made.
  std::string orig_path;
  // kNeedsConsent for a file of the other language than this run's: the
  // language it was generated in.
  std::optional<OutputLanguage> other_language;
  // kDone: when the skeletons could not be kept although the file is as it
  // should be (up to date, or replaced under kReplace), why, and that later
  // changes cannot be merged; empty otherwise.
  std::string base_problem;
  // kDone, kConflicts and kWarningsRefused of a merge, and kCheck: what the
  // merged file holds that the firmware would suffer from, one sentence
  // each (Regeneration::warnings).
  std::vector<std::string> warnings;
  // kCheck of a regular or missing file: what a write would leave in it.
  // kConflicts: the file as it was (`current`) and what was written.
  std::optional<RegenerationPreview> preview;
};

// Where the files of a regeneration live for the output path `output`: the
// file that a write through it changes (links followed), the file that
// keeps its skeletons and NAME.orig, both beside that file.
struct RegenerationPaths {
  std::string target;
  std::string base;
  std::string orig;
};
RegenerationPaths RegenerationPathsOf(const std::string& output);

// Generates settings.OutputFile from `settings` and writes it, keeping what
// the user wrote into an earlier version of it (PlanRegeneration,
// regen/regeneration_plan.h, decides what to write):
// - a new file, or one that holds exactly the new skeleton or a kept one, is
//   replaced by the skeleton; one that holds what regenerating gives already
//   is not written at all (up_to_date);
// - otherwise the user's changes are merged with the generator's from the
//   kept skeleton the file comes from; with conflicts the previous file is
//   first kept whole as NAME.orig;
// - with no usable base, or with markers left from an earlier merge,
//   nothing is written (kNeedsConsent, kUnresolvedMarkers) unless `mode` is
//   kReplace, which keeps the previous file as a backup first whenever it
//   holds anything but the skeleton or a kept skeleton of its language.
// A file of the other language than the settings' is kNeedsConsent, edited
// or not. Backups take the first free name and never replace anything; the
// kept skeletons replace whatever stands at their path (a link, a FIFO, a
// device, a file with other names) and are read only from a regular file
// with no other name: anything else there is no usable base.
// The whole run holds a lock on the file's folder (shared for kCheck), so
// that two runs on files of one folder follow each other. The backup, then
// the kept skeletons, then the file are written through ReplaceFile with
// `ops`: a failure or a kill at any point leaves the file whole and its
// skeleton kept. When the skeletons cannot be written the file is not
// written either (kWriteFailed), except under kReplace (base_problem).
// Right before the file is renamed into place, it is checked to be still
// the file that was read, bytes and all; a file changed meanwhile (an editor
// saved it) is read and merged again, a few times, and then left as it is
// (kFileChanged). The file looked at stays open through the rename: a save
// into it that came after the look (an editor that had it open) is seen
// there, kept as a backup and told (kFileChanged), never lost silently.
// Standard output is not handled here; an output that is not a regular
// file (a device, a pipe) is written as it is, never read and gets no base.
// A file larger than ReadWholeFile's cap is never merged (kTooLarge).
// kCheck writes nothing: kDone when the merge from the file's ancestor
// gives the file back unchanged with no conflict (with no usable base: when
// the file is the new skeleton), kWouldChange otherwise (also for a missing
// file or one that is not a regular file); `preview` says what a write
// would leave in the file.
// With `refuse_warnings`, a merge that gives warnings writes nothing
// (kWarningsRefused, with the warnings).
FileRegeneration RegenerateFile(const ProjectSettings& settings,
                                RegenerateMode mode = RegenerateMode::kMerge,
                                FileOps& ops = RealFileOps(),
                                bool refuse_warnings = false);

}  // namespace brisk

#endif  // BRISK_REGEN_REGENERATE_FILE_H_
