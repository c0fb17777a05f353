#ifndef BRISK_REGEN_LIBGIT2_ENGINE_H_
#define BRISK_REGEN_LIBGIT2_ENGINE_H_

#include <string>
#include <string_view>

#include "regen/three_way_merge.h"
#include "regen/unified_diff.h"

namespace brisk {

// The merge and the diff as libgit2 gives them: what MergeThreeWay and
// UnifiedDiff (regen/three_way_merge.h, regen/unified_diff.h) do once the
// merge engine is loaded. Only the engine module (brisk-merge-engine.so)
// holds them, so that only a run that merges or diffs maps libgit2.
MergedText Libgit2MergeThreeWay(std::string_view base, std::string_view yours,
                                std::string_view generated);
Result<DiffStatus> Libgit2UnifiedDiff(std::string_view old_name,
                                      std::string_view old_text,
                                      std::string_view new_name,
                                      std::string_view new_text,
                                      std::string& diff);

}  // namespace brisk

#endif  // BRISK_REGEN_LIBGIT2_ENGINE_H_
