#ifndef BRISK_REGEN_THREE_WAY_MERGE_H_
#define BRISK_REGEN_THREE_WAY_MERGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace brisk {

// The labels of the conflict blocks that a merge writes, in git's zdiff3
// style (the lines both sides share at the edges of a block stand outside
// it):
//   <<<<<<< your file
//   (the lines of the user's file)
//   ||||||| generated before
//   (the lines of the skeleton the file was generated from)
//   =======
//   (the lines of the new skeleton)
//   >>>>>>> generated
inline constexpr std::string_view kConflictStart = "<<<<<<< your file";
inline constexpr std::string_view kConflictBase = "||||||| generated before";
inline constexpr std::string_view kConflictMiddle = "=======";
inline constexpr std::string_view kConflictEnd = ">>>>>>> generated";

enum class MergeStatus {
  kMerged = 0,
  kFailed = 1,  // the merge could not run; the reason says why
};

// The outcome of a merge.
struct MergedText {
  Result<MergeStatus> result;
  bool clean = false;  // no conflict: `text` holds no conflict block
  std::string text;    // the merged lines; conflicts in blocks as above
  // Sentences for the user about conflicts that are not plain overlaps (a
  // second definition, an order in doubt); empty for most.
  std::vector<std::string> notes;
};

// Merges, line by line as git merges a file, the changes from `base` to
// `yours` and from `base` to `generated` (the patience diff, so that lines
// that occur once in each text anchor the match). A line of `yours` that
// differs from the base only in blanks and its line end (as git's "ignore
// whitespace change" compares lines: a run of blanks is one blank, blanks
// and the CR at the end of a line do not count) is no change of the
// user's: the merged text holds it as `yours` spells it where the
// generator kept the line, and the generator's line where it changed it.
// The generator's own changes of blanks are changes. Where only one side
// changed a line, the merged text holds that side's bytes; where neither
// did (or both alike), the bytes of `yours`. Any byte may occur in the
// lines, NUL included. Fails only when the merge cannot run at all: a text
// of a gigabyte or more, or libgit2 failing.
MergedText MergeThreeWay(std::string_view base, std::string_view yours,
                         std::string_view generated);

}  // namespace brisk

#endif  // BRISK_REGEN_THREE_WAY_MERGE_H_
