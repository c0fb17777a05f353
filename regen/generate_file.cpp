#include "regen/generate_file.h"

#include <utility>

#include "regen/regenerate_file.h"

namespace brisk {

Result<GenerateStatus> GenerateFile(const ProjectSettings& settings,
                                    FileOps& ops) {
  FileRegeneration done = RegenerateFile(settings, RegenerateMode::kMerge, ops);
  return {GenerateStatusOf(done.result.status), std::move(done.result.reason)};
}

}  // namespace brisk
