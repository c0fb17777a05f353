/*
 * Answers equal texts itself and hands other pairs to the loaded merge engine; a failed load comes
 * back as kFailed with its reason.
 */
#include "regen/unified_diff.h"

#include "regen/merge_engine.h"

namespace brisk {

Result<DiffStatus> UnifiedDiff(std::string_view old_name,
                               std::string_view old_text,
                               std::string_view new_name,
                               std::string_view new_text, std::string& diff) {
  // Cleared before the first return, so equal texts and a failed load both leave `diff` empty.
  diff.clear();
  // Texts that are the same need no engine.
  if (old_text == new_text) return Result<DiffStatus>::Ok();
  const MergeEngine* engine = nullptr;
  if (const Result<ModuleStatus> loaded = LoadMergeEngine(engine);
      !loaded.ok()) {
    return Result<DiffStatus>::Fail(
        DiffStatus::kFailed,
        "the merge engine cannot be used: " + loaded.reason);
  }
  return engine->unified_diff(old_name, old_text, new_name, new_text, diff);
}

}  // namespace brisk
