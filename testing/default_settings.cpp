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

namespace {

// `file` with `values` in place of those keys' values.
std::string FileWith(const std::string& file_text,
                     const std::map<std::string, std::string>& values) {
  std::map<std::string, std::string> left = values;
  std::istringstream lines(file_text);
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

}  // namespace

std::string DefaultSettingsWith(
    const std::map<std::string, std::string>& values) {
  return FileWith(DefaultSettingsFile(), values);
}

const std::string& DefaultProjectFile() {
  static const std::string file = [] {
    std::string text = DefaultSettingsFile();
    const std::string path_line = "Path=\n";
    const size_t at = text.find(path_line);
    if (at == std::string::npos) {
      std::fprintf(stderr,
                   "DefaultProjectFile: the settings file has no Path\n");
      std::abort();
    }
    text.insert(at + path_line.size(), "OutputFile=\nLanguage=1\n");
    return text;
  }();
  return file;
}

std::string DefaultProjectFileWith(
    const std::map<std::string, std::string>& values) {
  return FileWith(DefaultProjectFile(), values);
}

}  // namespace brisk
