#ifndef BRISK_REGEN_REGENERATION_PLAN_H_
#define BRISK_REGEN_REGENERATION_PLAN_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regen/regenerate.h"

namespace brisk {

// How RegenerateFile treats an output file that already exists.
enum class RegenerateMode {
  kMerge,    // keep the user's changes: merge them with the new skeleton
  kReplace,  // the new skeleton replaces the file, whose changes are kept as
             // a backup (brisk-gen --force, or the user agreed)
  kCheck,    // write nothing; tell whether regenerating would change the file
};

// What one regeneration writes, decided in memory before anything is
// written. RegenerateFile carries it out in the order of the fields: the
// backup, then the history, then the file, so that a process killed between
// two writes never leaves a file whose skeleton is not kept, nor a file
// replaced whose earlier state is kept nowhere.
struct RegenerationPlan {
  // What regenerating gives (Regenerate); for kReplace the decision about
  // the file as it was, while `bytes` is the skeleton.
  Regeneration merged;
  // The file as it was goes to a backup first (conflicts; kReplace of a
  // file that holds anything but the skeleton or a kept skeleton of its
  // language).
  bool keep_backup = false;
  // The kept skeletons are written as `history` (they do not hold the new
  // skeleton yet, or what is there cannot be used).
  bool write_history = false;
  std::vector<std::string> history;
  // The file is replaced by `bytes`; false when it holds them already.
  bool write_file = false;
  std::string bytes;
};

// Plans the regeneration of a file that holds `file` (nullopt: there is
// none) with `kept` beside it into `skeleton`. kMerge: nothing is written
// unless Regenerate gives kClean or kConflicts, and nothing when the result
// is the file byte for byte and the history holds the skeleton already.
// kReplace: the file becomes the skeleton whatever it holds. kCheck is not
// planned.
RegenerationPlan PlanRegeneration(const KeptBases& kept,
                                  const std::optional<std::string>& file,
                                  std::string_view skeleton,
                                  RegenerateMode mode);

}  // namespace brisk

#endif  // BRISK_REGEN_REGENERATION_PLAN_H_
