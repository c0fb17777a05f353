#include "io/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "io/file_identity.h"

namespace brisk {

namespace {

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, size_t max_bytes) {
  ReadResult result;
  const auto fail = [&](ReadStatus status, std::string cause) {
    result.status = status;
    result.cause = std::move(cause);
    result.reason = "Cannot read " + path + ": " + result.cause;
    result.bytes.clear();
    return result;
  };
  const auto not_regular = [&](mode_t mode) {
    if (S_ISDIR(mode)) return fail(ReadStatus::kFailed, std::strerror(EISDIR));
    return fail(ReadStatus::kNotRegular,
                "it is " + FileKindText(mode) + ", not a regular file");
  };
  const auto too_large = [&](const std::string& size) {
    const std::string limit = std::to_string(max_bytes);
    return fail(ReadStatus::kTooLarge,
                "it is " + size + " bytes long, larger than any file this " +
                    "program writes (" + limit + " bytes at most)");
  };
  // Looked at before it is opened: opening a device can have effects of its
  // own (a tape rewinds, a modem hangs up).
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = ReadStatus::kMissing;
      return result;
    }
    return fail(ReadStatus::kFailed, std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
  // Without O_NONBLOCK a FIFO put in its place since the stat would wait
  // for a writer for ever.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = ReadStatus::kMissing;
      return result;
    }
    return fail(ReadStatus::kFailed, std::strerror(errno));
  }
  // Read-only: a failing close loses nothing that was read.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (fstat(fd, &st) != 0)
    return fail(ReadStatus::kFailed, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes)
    return too_large(std::to_string(st.st_size));
  result.bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // The file may grow while it is read.
      if (result.bytes.size() + static_cast<size_t>(n) > max_bytes)
        return too_large("more than " + std::to_string(max_bytes));
      result.bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return fail(ReadStatus::kFailed, std::strerror(errno));
    }
  }
  return result;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string MakeFolders(const std::string& path) {
  if (path.empty()) return "";
  // Each prefix that ends before a '/' (and the whole path) is one folder.
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    const std::string folder = path.substr(0, end);
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode))
        return Reason("Cannot create the folder", folder, ENOTDIR);
      continue;
    }
    if (errno != ENOENT)
      return Reason("Cannot create the folder", folder, errno);
    // Another process may create it between the stat and here.
    if (mkdir(folder.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      return Reason("Cannot create the folder", folder, errno);
    }
    // Opened, not named, for the owner: the name could be swapped for a link
    // meanwhile, and the link's target must not change hands.
    const int fd =
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      const int error = GiveToFolderOwner(fd, FolderOf(folder));
      ::close(fd);
      if (error != 0) return Reason("Cannot create the folder", folder, error);
    }
  }
  return "";
}

}  // namespace brisk
