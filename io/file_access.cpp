#include "io/file_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brisk {

namespace {

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path) {
  ReadResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = ReadStatus::kMissing;
    } else {
      result.status = ReadStatus::kFailed;
      result.reason = Reason("Cannot read", path, errno);
    }
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      result.bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      result.status = ReadStatus::kFailed;
      result.reason = Reason("Cannot read", path, errno);
      result.bytes.clear();
      break;
    }
  }
  // Read-only: a failing close loses nothing that was read.
  ::close(fd);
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
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return Reason("Cannot create the folder", folder, errno);
  }
  return "";
}

FileLock::~FileLock() { Release(); }

std::string FileLock::Acquire(const std::string& lock_path) {
  Release();
  const int fd =
      ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return Reason("Cannot lock", lock_path, errno);
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);  // nothing was written through it
    return Reason("Cannot lock", lock_path, error);
  }
  fd_ = fd;
  return "";
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Closing the descriptor ends the lock; there is nothing in it to lose.
  ::close(fd_);
  fd_ = -1;
}

}  // namespace brisk
