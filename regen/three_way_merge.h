#ifndef BRISK_REGEN_THREE_WAY_MERGE_H_
#define BRISK_REGEN_THREE_WAY_MERGE_H_

#include <string>
#include <string_view>

namespace brisk {

// The labels of the conflict blocks that a merge writes:
//   <<<<<<< your file
//   (the lines of the user's file)
//   =======
//   (the lines of the new skeleton)
//   >>>>>>> generated
inline constexpr std::string_view kConflictStart = "<<<<<<< your file";
inline constexpr std::string_view kConflictMiddle = "=======";
inline constexpr std::string_view kConflictEnd = ">>>>>>> generated";

struct MergedText {
  bool ok = false;     // false: the merge itself failed, see `error`
  bool clean = false;  // no conflict: `text` holds no conflict block
  std::string text;    // the merged lines; conflicts in blocks as above
  std::string error;   // why the merge failed, for the user; empty when ok
};

// Merges, line by line as git merges a file, the changes from `base` to
// `yours` and from `base` to `generated` (the patience diff, so that lines
// that occur once in each text anchor the match). Lines end in LF and are
// compared byte for byte; any byte may occur in them, NUL included. Fails
// only when the merge cannot run at all: a text of a gigabyte or more, or
// libgit2 failing.
MergedText MergeThreeWay(std::string_view base, std::string_view yours,
                         std::string_view generated);

}  // namespace brisk

#endif  // BRISK_REGEN_THREE_WAY_MERGE_H_
