#include "ui/file_choice.h"

#include <filesystem>
#include <system_error>

namespace brisk {

std::string ChosenFileProblem(std::string_view path) {
  namespace fs = std::filesystem;
  // "/a/b/" has the parent "/a/b" here, as "/a/b/out.c" has.
  fs::path folder = fs::path(path).lexically_normal().parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return std::string();
  return "The folder " + folder.string() +
         " does not exist.\nChoose a file in a folder that exists.";
}

}  // namespace brisk
