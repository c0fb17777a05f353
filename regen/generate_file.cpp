/*
 * Runs the regeneration in merge mode and passes on only the result part of its outcome.
 */
#include "regen/generate_file.h"

#include <utility>

#include "regen/regenerate_file.h"

namespace brisk {

Result<RegenerateFileStatus> GenerateFile(const ProjectSettings& settings,
                                          FileOps& ops) {
  return RegenerateFile(settings, RegenerateMode::kMerge, ops).result;
}

}  // namespace brisk
