#ifndef BRISK_CODEGEN_GENERATE_TEXT_H_
#define BRISK_CODEGEN_GENERATE_TEXT_H_

#include <string>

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

// The value that the file for `settings` writes into INTCON: GIE (bit 7)
// when GIE is set and an interrupt routine is written, and the enable bit of
// each source that is set (kInterruptSources); the flags, bits 2 to 0, clear.
int16_t IntconValue(const ProjectSettings& settings);

// The value that the file for `settings` writes into OPTION: RBPU (bit 7,
// set when PullUp is clear), INTEDG, T0CS, T0SE, PSA, then PS in bits 2 to
// 0. A PS outside 0 to 7 is never written (GenerateText refuses it); here
// it gives its low three bits.
int16_t OptionValue(const ProjectSettings& settings);

// Whether the file for `settings` holds the task loop: UseTask is set and
// the task list is not empty. Without it the main code ends at a reminder
// to write the loop.
bool WritesTaskLoop(const ProjectSettings& settings);

// Builds the complete source file for `settings` (in settings.Language) into
// `out`, replacing its contents. Fails only with kInvalidSettings, with the
// first reason of FindRefusals (a timer that cannot be counted, a routine
// name that is not a name, ...); `out` is then unspecified. A failure's
// reason tells the user what is wrong and where to correct it.
Result<GenerateStatus> GenerateText(const ProjectSettings& settings,
                                    std::string& out);

}  // namespace brisk

#endif  // BRISK_CODEGEN_GENERATE_TEXT_H_
