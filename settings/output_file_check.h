#ifndef BRISK_SETTINGS_OUTPUT_FILE_CHECK_H_
#define BRISK_SETTINGS_OUTPUT_FILE_CHECK_H_

#include <string>

namespace brisk {

// Why no file is generated into the settings file, completing "... is the
// settings file".
inline constexpr const char* kOutputIsSettingsFileReason =
    "writing it would replace the settings with the generated code";

// Whether `output` must not be generated because it is the settings file
// read from and written to `settings_path`: the same file by IsSameFile,
// whatever links lead to it. False when either path is empty, when they
// name different files or `output` does not exist yet, and when
// `settings_path` is /dev/null, which stands for no settings file. The
// wizard's Finish page and brisk-gen both refuse with this rule.
bool OutputIsSettingsFile(const std::string& output,
                          const std::string& settings_path);

}  // namespace brisk

#endif  // BRISK_SETTINGS_OUTPUT_FILE_CHECK_H_
