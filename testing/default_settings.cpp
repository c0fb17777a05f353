#include "testing/default_settings.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

// Made by CMake from testing/default_settings.ini: kDefaultSettingsIni.
#include "default_settings_ini.h"

namespace brisk {

const std::string& DefaultSettingsFile() {
  static const std::string file = kDefaultSettingsIni;
  return file;
}

std::string DefaultSettingsWith(
    const std::map<std::string, std::string>& values) {
  std::map<std::string, std::string> left = values;
  std::istringstream lines(DefaultSettingsFile());
  std::string file;
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
      const auto value = left.find(line.substr(0, equals));
      if (value != left.end()) {
        line = value->first + "=" + value->second;
        left.erase(value);
      }
    }
    file += line + "\n";
  }
  if (!left.empty()) {
    std::fprintf(stderr,
                 "DefaultSettingsWith: the settings file has no key %s\n",
                 left.begin()->first.c_str());
    std::abort();
  }
  return file;
}

}  // namespace brisk
