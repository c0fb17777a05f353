/*
 * Makes a uniquely named folder with mkdtemp and deletes its whole tree in the destructor; path_
 * stays empty until Create succeeds, which tells the destructor that there is nothing to delete.
 */
#include "sim/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace brisk {

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Result<int> ScratchFolder::Create() {
  const char* env = std::getenv("TMPDIR");
  std::string parent = env != nullptr && env[0] == '/' ? env : "/tmp";
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  std::string pattern = parent + "/brisk-sim.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in NUL.
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    // Copied before the strings are built, since that may change errno.
    const int error = errno;
    return Result<int>::Fail(error, "cannot make a temporary folder in " +
                                        parent + ": " + std::strerror(error));
  }
  path_ = name.data();
  return Result<int>::Ok();
}

std::string ScratchFolder::File(const std::string& name) const {
  return path_ + "/" + name;
}

}  // namespace brisk
