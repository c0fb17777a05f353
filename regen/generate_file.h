#ifndef BRISK_REGEN_GENERATE_FILE_H_
#define BRISK_REGEN_GENERATE_FILE_H_

#include "io/file_ops.h"
#include "regen/regenerate_file.h"
#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// Generates the source file and writes it to settings.OutputFile, merging
// the changes the user made to it: RegenerateFile (regen/regenerate_file.h)
// in its kMerge mode, and its outcome. kConflicts is a file written, whose
// reason says where the conflicts are.
Result<RegenerateFileStatus> GenerateFile(const ProjectSettings& settings,
                                          FileOps& ops = RealFileOps());

}  // namespace brisk

#endif  // BRISK_REGEN_GENERATE_FILE_H_
