#ifndef BRISK_TESTING_DEFAULT_SETTINGS_H_
#define BRISK_TESTING_DEFAULT_SETTINGS_H_

#include <map>
#include <string>

namespace brisk {

// The settings file that a first run writes when it is left at once: every
// key in the order the file is written, each with its default value. It is
// testing/default_settings.ini, built in, which the end-to-end scripts read
// too (through testing/default_settings.sh).
const std::string& DefaultSettingsFile();

// DefaultSettingsFile() with `values` (key to value) in place of those keys'
// defaults. A key that the file does not hold is a mistake in the test: it
// aborts the test run, naming the key.
std::string DefaultSettingsWith(
    const std::map<std::string, std::string>& values);

// The project file that a new project writes when the wizard is left at
// once: DefaultSettingsFile() with "OutputFile=" (empty) and "Language=1"
// after "Path=".
const std::string& DefaultProjectFile();

// DefaultProjectFile() with `values` in place of those keys' defaults, as
// DefaultSettingsWith.
std::string DefaultProjectFileWith(
    const std::map<std::string, std::string>& values);

}  // namespace brisk

#endif  // BRISK_TESTING_DEFAULT_SETTINGS_H_
