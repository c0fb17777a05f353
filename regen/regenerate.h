#ifndef BRISK_REGEN_REGENERATE_H_
#define BRISK_REGEN_REGENERATE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// What regenerating an existing file comes to. Only kClean and kConflicts
// give bytes to write; the others leave the file as it is unless the user
// agrees to replace it (brisk-gen: --force).
enum class RegenerateStatus : int {
  kClean = 0,  // write `bytes`: the new skeleton, or a merge with no conflict
  kConflicts = 1,  // write `bytes`, which holds conflict blocks; keep the old
                   // file beside it first (NAME.orig)
  kNoBase = 2,     // the file holds changes, and no base was kept to merge them
  kBaseOtherLanguage = 3,  // the base is in the other language
  kBaseNotGenerated = 4,   // the base is not a file this program generated
  kUnresolvedMarkers = 5,  // the file still holds conflict markers
  kMergeFailed = 6,        // the merge could not run (the reason says why)
  kNoCertainBase = 7,      // two kept skeletons are as near to the file, and
                           // merging from each gives a different file
  kOtherLanguage = 8,      // the file is of the other language than this
                           // run generates (its banner, or the skeletons
                           // kept for it, say so), edited or not
};

// What is kept beside a file to merge it from (regen/base_history.h).
struct KeptBases {
  enum class Kind {
    kNone,      // nothing is kept
    kKept,      // `skeletons`, newest first
    kUnusable,  // something is there, but it cannot be used; `problem` says
                // why
  };
  Kind kind = Kind::kNone;
  std::vector<std::string> skeletons;
  // kUnusable: the end of a sentence that starts "The file holds changes
  // that were not generated, and ", such as "the base kept beside it is not
  // a file this program generated, so they cannot be merged."
  std::string problem;
};

// The outcome of Regenerate.
struct Regeneration {
  // The status, and for every status but kClean a sentence for the user that
  // says what the file holds and what to do (it does not name the file).
  Result<RegenerateStatus> result;
  // kClean and kConflicts: the bytes to write. Empty otherwise.
  std::string bytes;
  // kClean and kConflicts: the bytes are not the bare new skeleton, so the
  // changes the user made are in them ("Your changes to it were kept.").
  bool kept_changes = false;
  // kConflicts: the line (counted from 1) of each "<<<<<<< your file" in
  // `bytes`. kUnresolvedMarkers: each marker line left in the file.
  std::vector<int> lines;
  // The kept skeleton (index into KeptBases::skeletons) that the file comes
  // from, when one was found: the base of the merge, or the skeleton the
  // file holds unedited.
  std::optional<size_t> ancestor;
  // kOtherLanguage: the language the file was generated in.
  std::optional<OutputLanguage> file_language;
  // kClean and kConflicts of a merge: what the merged text holds that the
  // firmware would suffer from, one sentence each (an Asm variable of the
  // user's at the address of a generated one).
  std::vector<std::string> warnings;
};

// Decides what regenerating a file gives, in memory, from the skeletons
// kept for it (`kept`), the file as it is now and the skeleton just
// generated:
// - the file is the new skeleton: kClean with the skeleton;
// - the file is of the other language than the skeleton (its banner says
//   so or, without a banner, the kept skeleton nearest to it is):
//   kOtherLanguage, edited or not;
// - the file is one of the kept skeletons, byte for byte: kClean with the
//   new skeleton;
// - the file still holds conflict markers: kUnresolvedMarkers;
// - nothing kept, a base that cannot be used, or no kept skeleton in the
//   file's language: kNoBase, kBaseNotGenerated or kBaseOtherLanguage;
// - otherwise the ancestor is the kept skeleton nearest to the file
//   (ChooseAncestor, regen/ancestor.h). When another one stands within
//   kAncestorMargin lines of it and merging from it gives a different
//   result, there is no certain ancestor: kNoCertainBase. Else a three-way
//   merge of ancestor, file and skeleton, routine by routine
//   (MergeByRoutine, regen/routine_merge.h: each routine against its
//   counterpart found by name, laid out in the skeleton's order where the
//   user did not move it; a routine the user wrote in a stub's form is that
//   stub) or, where the file's routines cannot be told apart with
//   certainty, line by line as git merges a file, with each line tagged
//   with its routine: kClean or kConflicts. A line the user changed only in
//   blanks or its line end is no change (regen/three_way_merge.h). Each of
//   the file's lines keeps its own line end; the generated lines take the
//   one most of the file's lines end in. A line the user wrote inside a
//   routine never moves cleanly into another routine (a task renamed or
//   reordered in the settings): it stays with its routine or ends in a
//   conflict. In Asm the VARSTART line stays while lines of the user's use
//   it, and `warnings` names each user variable on a generated one's
//   address.
// Never fails on any bytes; kMergeFailed only when the merge cannot run.
Regeneration Regenerate(const KeptBases& kept, std::string_view file,
                        std::string_view skeleton);

// The same with at most one kept skeleton, `base` (nullopt when none is
// kept; a base that is no generated text cannot be used).
Regeneration Regenerate(std::optional<std::string_view> base,
                        std::string_view file, std::string_view skeleton);

// True when regenerating would leave the file as it is (what brisk-gen
// --check asks): the file is the new skeleton, or the merge from its
// ancestor gives the file back with no conflict. A file without a usable
// base that differs from the skeleton would change.
bool RegeneratingChangesNothing(const KeptBases& kept, std::string_view file,
                                std::string_view skeleton);
bool RegeneratingChangesNothing(std::optional<std::string_view> base,
                                std::string_view file,
                                std::string_view skeleton);

// True for kNoBase, kBaseOtherLanguage, kBaseNotGenerated, kNoCertainBase
// and kOtherLanguage: the file may be replaced by the skeleton only with the
// user's consent (or --force), keeping the old file as NAME.orig. A file with
// kUnresolvedMarkers has no usable base either (brisk-gen refuses both without
// --force), but the wizard does not offer to replace it: the user resolves the
// markers first.
bool NoUsableBase(RegenerateStatus status);

// The language of a generated text, read from its banner line ("//This file
// was generated by the Brisk Code Generator" in C, "\t;This file ..." in
// Asm; any version); nullopt when the text does not start with one.
std::optional<OutputLanguage> GeneratedLanguage(std::string_view text);

// "C" or "MPASM assembler": a language as the messages name it.
const char* LanguageName(OutputLanguage language);

// "line 7", "lines 7 and 12", "lines 7, 12 and 30"; after `shown` numbers the
// rest is counted: "lines 1, 2, 3 and 4 more".
std::string LineNumbersText(const std::vector<int>& lines, size_t shown = 8);

}  // namespace brisk

#endif  // BRISK_REGEN_REGENERATE_H_
