#ifndef BRISK_CODEGEN_GENERATE_FILE_H_
#define BRISK_CODEGEN_GENERATE_FILE_H_

#include <string>

#include "io/file_ops.h"
#include "settings/project_settings.h"
#include "text/result.h"

namespace brisk {

// Outcome of generating the source file.
enum class GenerateStatus : int {
  kWritten = 0,          // the file holds the generated source
  kCannotOpen = 1,       // the output file cannot be opened; nothing changed
  kWriteFailed = 2,      // writing failed part way; the old file is whole
  kInvalidSettings = 3,  // the settings cannot be generated; nothing written
  kNotMerged = 4,  // the file holds changes that cannot be merged (no usable
                   // base, markers left, too large); nothing written
};

// Builds the complete source file for `settings` (in settings.Language) into
// `out`, replacing its contents. Fails only with kInvalidSettings, with the
// first reason of FindRefusals (a timer that cannot be counted, a routine
// name that is not a name, ...); `out` is then unspecified. A failure's
// reason tells the user what is wrong and where to correct it.
Result<GenerateStatus> GenerateText(const ProjectSettings& settings,
                                    std::string& out);

// Generates the source file and writes it to settings.OutputFile, merging
// the changes the user made to it (RegenerateFile, codegen/regenerate_file.h,
// in its kMerge mode). kWritten also after a merge with conflicts, whose
// reason then says where they are.
Result<GenerateStatus> GenerateFile(const ProjectSettings& settings,
                                    FileOps& ops = RealFileOps());

}  // namespace brisk

#endif  // BRISK_CODEGEN_GENERATE_FILE_H_
