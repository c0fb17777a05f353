/*
 * Loads a shared object from the first folder in a list that has it and resolves one symbol in it.
 * A missing file moves the search on, but the first file present settles the outcome: if it fails
 * to load or lacks the symbol, later folders are not tried. The handle is not handed out, so
 * callers get the symbol alone and cannot unload the module through it.
 */
#include "io/program_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "io/path.h"

namespace brisk {

std::string ProgramFolder() {
  std::string target(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", target.data(), target.size());
  // readlink cuts a long target silently and adds no NUL, so a count that fills the buffer may
  // mean a truncated path and is treated as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return "";
  target.resize(static_cast<size_t>(n));
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) return "";
  // For "/app" the slash is at 0 and substr(0, 0) would give "", which callers read as failure.
  return slash == 0 ? "/" : target.substr(0, slash);
}

Result<ModuleStatus> OpenProgramModule(std::string_view file_name,
                                       std::span<const std::string> folders,
                                       const char* entry, void*& symbol) {
  // Cleared before the search, so a failed call never leaves the caller's old pointer in place.
  symbol = nullptr;
  const std::string program = ProgramFolder();
  std::string looked;
  for (const std::string& folder : folders) {
    const std::string base =
        folder.starts_with('/') ? folder : JoinPath(program, folder);
    // "/usr/bin/../lib/brisk" reads "/usr/lib/brisk" in a message; the
    // program's folder is a real path, so this names the same file.
    const std::string path =
        std::filesystem::path(JoinPath(base, std::string(file_name)))
            .lexically_normal()
            .string();
    if (access(path.c_str(), F_OK) != 0) {
      looked += (looked.empty() ? "" : ", ") + path;
      continue;
    }
    // RTLD_LOCAL keeps the module's libraries out of the program's symbol
    // space; the path holds a '/', so dlopen searches nothing.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // dlerror() clears the message it returns, so it is called once and the pointer is kept for
      // both the null test and the text.
      const char* why = dlerror();
      return Result<ModuleStatus>::Fail(
          ModuleStatus::kCannotOpen,
          "cannot load " + path + ": " + (why != nullptr ? why : "no reason"));
    }
    symbol = dlsym(handle, entry);
    if (symbol == nullptr) {
      return Result<ModuleStatus>::Fail(
          ModuleStatus::kNoEntry,
          path + " is not the module this program needs: it has no " +
              std::string(entry));
    }
    return Result<ModuleStatus>::Ok();
  }
  return Result<ModuleStatus>::Fail(
      ModuleStatus::kNotFound, std::string(file_name) +
                                   " is missing: looked for " +
                                   (looked.empty() ? "it nowhere" : looked));
}

}  // namespace brisk
