/*
 * Works on paths as text, mostly by building a std::filesystem::path, asking it for one part or
 * form and returning that as a string. The functions share no state and do not call one another.
 * NormalPath and FolderOf turn an empty result into ".", while FolderWithSeparator and BaseName
 * pass it on as "".
 */
#include "io/path.h"

#include <cstdint>
#include <filesystem>

namespace brisk {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  return (fs::path(folder) / fs::path(name)).string();
}

std::string NormalPath(std::string_view path) {
  // lexically_normal() can leave a final '/': "/a/b/.." becomes "/a/", which the loop trims to
  // "/a". The size test spares the root.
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

std::string FittedName(std::string_view prefix, std::string_view name,
                       std::string_view suffix, size_t name_max) {
  std::string fitted(prefix);
  if (prefix.size() + name.size() + suffix.size() <= name_max) {
    fitted += name;
    fitted += suffix;
    return fitted;
  }
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : name) {
    // Without the cast, a byte above 0x7F would be sign-extended where char is signed and change
    // the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tail = "~";
  for (int shift = 60; shift >= 0; shift -= 4)
    tail += kHex[(hash >> shift) & 15];
  const size_t fixed = prefix.size() + tail.size() + suffix.size();
  // With prefix ".", suffix ".brisk-base" and name_max 40, fixed is 1 + 17 + 11 = 29, so 11 bytes
  // of the name stay.
  size_t cut = name_max > fixed ? name_max - fixed : 0;
  if (cut > name.size()) cut = name.size();
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until name[cut]
  // starts one.
  while (cut > 0 && cut < name.size() &&
         (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  fitted += name.substr(0, cut);
  fitted += tail;
  fitted += suffix;
  return fitted;
}

std::vector<std::string> FoldersDownTo(std::string_view path) {
  std::vector<std::string> folders;
  fs::path folder;
  for (const fs::path& part : fs::path(path)) {
    if (part.empty()) continue;  // after a trailing '/'
    folder /= part;
    // A relative folder has an empty root path, so its first part is listed at once; for "/a" the
    // first part is "/" and is left out.
    if (folder != folder.root_path()) folders.push_back(folder.string());
  }
  return folders;
}

}  // namespace brisk
