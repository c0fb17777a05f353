/*
 * Decides in memory what one regeneration writes. A missing file simply becomes the skeleton;
 * otherwise Regenerate runs first, even for kReplace, because its status and ancestor feed the
 * backup and history decisions. Each path that can set write_file also goes through PlanHistory.
 */
#include "regen/regeneration_plan.h"

#include <algorithm>

#include "regen/base_history.h"

namespace brisk {
namespace {

bool Holds(const KeptBases& kept, std::string_view skeleton) {
  return kept.kind == KeptBases::Kind::kKept &&
         std::find(kept.skeletons.begin(), kept.skeletons.end(), skeleton) !=
             kept.skeletons.end();
}

void PlanHistory(const KeptBases& kept, std::string_view skeleton,
                 std::optional<size_t> ancestor, RegenerationPlan& plan) {
  if (Holds(kept, skeleton)) return;
  plan.write_history = true;
  // Any kind but kKept starts from an empty list, even if skeletons holds entries.
  plan.history = WithSkeleton(kept.kind == KeptBases::Kind::kKept
                                  ? kept.skeletons
                                  : std::vector<std::string>{},
                              skeleton, ancestor);
}

}  // namespace

RegenerationPlan PlanRegeneration(const KeptBases& kept,
                                  const std::optional<std::string>& file,
                                  std::string_view skeleton,
                                  RegenerateMode mode) {
  RegenerationPlan plan;
  if (!file) {
    plan.merged.bytes = skeleton;
    plan.bytes = skeleton;
    plan.write_file = true;
    // Without a file there is no ancestor to name, and keep_backup stays false.
    PlanHistory(kept, skeleton, std::nullopt, plan);
    return plan;
  }
  plan.merged = Regenerate(kept, *file, skeleton);
  const RegenerateStatus status = plan.merged.result.status;
  if (mode == RegenerateMode::kReplace) {
    // The file as it was is worth keeping unless the skeleton or a kept
    // skeleton of this language holds every byte of it.
    const bool unedited =
        *file == skeleton ||
        (status == RegenerateStatus::kClean && plan.merged.ancestor &&
         kept.skeletons[*plan.merged.ancestor] == *file);
    // A file equal to its kept ancestor gets no backup, yet is still written when the new skeleton
    // differs.
    plan.keep_backup = !unedited;
    plan.bytes = skeleton;
    plan.write_file = *file != skeleton;
    PlanHistory(kept, skeleton, plan.merged.ancestor, plan);
    return plan;
  }
  if (status != RegenerateStatus::kClean &&
      status != RegenerateStatus::kConflicts) {
    // The write flags are all still false here; merged carries the status.
    return plan;
  }
  plan.keep_backup = status == RegenerateStatus::kConflicts;
  plan.bytes = plan.merged.bytes;
  plan.write_file = plan.bytes != *file;
  // Runs even when the merge gives the file's own bytes, since the new skeleton may not be kept
  // yet.
  PlanHistory(kept, skeleton, plan.merged.ancestor, plan);
  return plan;
}

}  // namespace brisk
