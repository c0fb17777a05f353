#include "io/file_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/path.h"

namespace brisk {

namespace {

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace

Result<ReadStatus> ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::kMissing, ""};
    return {ReadStatus::kFailed, Reason("Cannot read", path, errno)};
  }
  Result<ReadStatus> result;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      result = {ReadStatus::kFailed, Reason("Cannot read", path, errno)};
      bytes.clear();
      break;
    }
  }
  // Read-only: a failing close loses nothing that was read.
  ::close(fd);
  return result;
}

Result<FolderStatus> MakeFolders(const std::string& path) {
  const auto cannot = [](const std::string& folder, int error) {
    return Result<FolderStatus>::Fail(
        FolderStatus::kCannotCreate,
        Reason("Cannot create the folder", folder, error));
  };
  for (const std::string& folder : FoldersDownTo(path)) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return cannot(folder, ENOTDIR);
      continue;
    }
    if (errno != ENOENT) return cannot(folder, errno);
    // Another process may create it between the stat and here.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return cannot(folder, errno);
  }
  return {};
}

FileLock::~FileLock() { Release(); }

Result<LockStatus> FileLock::Acquire(const std::string& lock_path) {
  Release();
  const auto cannot = [&](int error) {
    return Result<LockStatus>::Fail(LockStatus::kCannotLock,
                                    Reason("Cannot lock", lock_path, error));
  };
  const int fd =
      ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return cannot(errno);
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);  // nothing was written through it
    return cannot(error);
  }
  fd_ = fd;
  return {};
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Closing the descriptor ends the lock; there is nothing in it to lose.
  ::close(fd_);
  fd_ = -1;
}

}  // namespace brisk
