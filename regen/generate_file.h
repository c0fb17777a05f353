#ifndef BRISK_REGEN_GENERATE_FILE_H_
#define BRISK_REGEN_GENERATE_FILE_H_

#include "codegen/generate_text.h"
#include "io/file_ops.h"
#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// Generates the source file and writes it to settings.OutputFile, merging
// the changes the user made to it (RegenerateFile, regen/regenerate_file.h,
// in its kMerge mode). kWritten also after a merge with conflicts, whose
// reason then says where they are.
Result<GenerateStatus> GenerateFile(const ProjectSettings& settings,
                                    FileOps& ops = RealFileOps());

}  // namespace brisk

#endif  // BRISK_REGEN_GENERATE_FILE_H_
