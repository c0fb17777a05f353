/*
 * Forwards a three-way merge to the engine that LoadMergeEngine supplies, and turns a failed load
 * into a failed MergedText with the loader's reason.
 */
#include "regen/three_way_merge.h"

#include "regen/merge_engine.h"

namespace brisk {

MergedText MergeThreeWay(std::string_view base, std::string_view yours,
                         std::string_view generated) {
  const MergeEngine* engine = nullptr;
  if (const Result<ModuleStatus> loaded = LoadMergeEngine(engine);
      !loaded.ok()) {
    MergedText failed;
    // `clean` stays false and `text` empty here, so `result` must be looked at first.
    failed.result = Result<MergeStatus>::Fail(
        MergeStatus::kFailed,
        "the merge engine cannot be used: " + loaded.reason);
    return failed;
  }
  return engine->merge_three_way(base, yours, generated);
}

}  // namespace brisk
