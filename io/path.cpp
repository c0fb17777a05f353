#include "io/path.h"

#include <filesystem>

namespace brisk {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  return (fs::path(folder) / fs::path(name)).string();
}

std::string NormalPath(std::string_view path) {
  std::string normal = fs::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal.empty() ? std::string(".") : normal;
}

std::string FolderOf(std::string_view path) {
  std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

std::string FolderWithSeparator(std::string_view path) {
  return fs::path(path).remove_filename().string();
}

std::string BaseName(std::string_view path) {
  return fs::path(path).filename().string();
}

std::vector<std::string> FoldersDownTo(std::string_view path) {
  std::vector<std::string> folders;
  fs::path folder;
  for (const fs::path& part : fs::path(path)) {
    if (part.empty()) continue;  // after a trailing '/'
    folder /= part;
    if (folder != folder.root_path()) folders.push_back(folder.string());
  }
  return folders;
}

}  // namespace brisk
