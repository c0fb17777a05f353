#ifndef BRISK_REGEN_UNIFIED_DIFF_H_
#define BRISK_REGEN_UNIFIED_DIFF_H_

#include <string>
#include <string_view>

#include "text/result.h"

namespace brisk {

enum class DiffStatus {
  kOk = 0,
  kFailed = 1,  // libgit2 could not compute it; the reason says why
};

// The unified diff from `old_text` to `new_text` as libgit2 computes it
// (git_patch_from_buffers, three lines of context, every byte taken as text
// so that a file with NUL bytes is diffed line by line too), with the
// headers "--- OLD_NAME" and "+++ NEW_NAME" as given (no "a/" and "b/"),
// so that `patch` applies it to the old file. "" when the texts are the
// same. A last line without a line end is marked "\ No newline at end of
// file", as patch expects.
Result<DiffStatus> UnifiedDiff(std::string_view old_name,
                               std::string_view old_text,
                               std::string_view new_name,
                               std::string_view new_text, std::string& diff);

}  // namespace brisk

#endif  // BRISK_REGEN_UNIFIED_DIFF_H_
