#include "io/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "io/path.h"

namespace brisk {

int FileOps::Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

ssize_t FileOps::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}

int FileOps::Fsync(int fd) { return ::fsync(fd); }

int FileOps::Close(int fd) { return ::close(fd); }

int FileOps::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}

int FileOps::Unlink(const char* path) { return ::unlink(path); }

FileOps& RealFileOps() {
  static FileOps ops;
  return ops;
}

namespace {

// Symbolic links followed before giving up, as the kernel does.
constexpr int kMaxLinkHops = 40;
// Attempts at a fresh temporary name before giving up.
constexpr int kMaxTempAttempts = 100;

Result<ReplaceStatus> Failure(ReplaceStatus status, const char* verb,
                              const std::string& path, int error) {
  return {status, std::string(verb) + " " + path + ": " + std::strerror(error)};
}

Result<ReplaceStatus> CannotOpen(const std::string& path, int error) {
  return Failure(ReplaceStatus::kCannotOpen, "Cannot open", path, error);
}

Result<ReplaceStatus> WriteFailed(const std::string& path, int error) {
  return Failure(ReplaceStatus::kWriteFailed, "Cannot write", path, error);
}

// Follows `path` through every symbolic link to the file that is finally
// written. On success `st` describes that file and `exists` says whether it
// is there (a dangling link or a new file: not yet). Returns 0 or an errno.
int ResolveLinks(const std::string& path, std::string& resolved, bool& exists,
                 struct stat& st) {
  resolved = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (lstat(resolved.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      exists = false;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return 0;
    }
    std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
    for (;;) {
      const ssize_t n =
          readlink(resolved.c_str(), target.data(), target.size());
      if (n < 0) return errno;
      if (static_cast<size_t>(n) < target.size()) {
        target.resize(static_cast<size_t>(n));
        break;
      }
      // The link grew since lstat (or reports no size): try a larger buffer.
      target.resize(target.size() * 2 + 64);
    }
    if (target.empty()) return ENOENT;
    // A relative target is relative to the folder of the link.
    resolved = JoinPath(FolderOf(resolved), target);
  }
  return ELOOP;
}

// Writes all of `bytes`, continuing after short writes and interruptions.
// Returns 0 or an errno.
int WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that accepts nothing would otherwise loop for ever; for a file
    // that takes no more bytes without saying why, a full disk is the cause.
    if (n == 0) return ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int FsyncRetrying(FileOps& ops, int fd) {
  for (;;) {
    if (ops.Fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Devices and pipes cannot be replaced: the bytes go to them directly.
Result<ReplaceStatus> WriteInPlace(const std::string& path,
                                   const std::string& target,
                                   std::string_view bytes, FileOps& ops) {
  // O_NONBLOCK so that a pipe nobody reads fails at once (ENXIO) instead of
  // hanging; the writes themselves block as usual.
  const int fd =
      ops.Open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return CannotOpen(path, errno);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    ops.Close(fd);  // nothing was written; the fcntl error is the one to report
    return CannotOpen(path, error);
  }
  const int error = WriteAll(ops, fd, bytes);
  if (error != 0) {
    ops.Close(fd);  // the write error is the one worth reporting
    return WriteFailed(path, error);
  }
  if (ops.Close(fd) != 0) return WriteFailed(path, errno);
  return {};
}

// A name for the temporary file beside `target`: ".name.XXXXXX".
std::string TempName(const std::string& target, unsigned attempt) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static uint64_t counter = 0;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^
               (static_cast<uint64_t>(now.tv_sec) << 20) ^
               (static_cast<uint64_t>(getpid()) << 40) ^ (++counter << 8) ^
               attempt;
  // splitmix64 finaliser: neighbouring inputs give unrelated names.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  std::string suffix(6, 'X');
  for (char& c : suffix) {
    c = kDigits[x % (sizeof(kDigits) - 1)];
    x /= sizeof(kDigits) - 1;
  }
  return FolderWithSeparator(target) + "." + BaseName(target) + "." + suffix;
}

}  // namespace

Result<ReplaceStatus> ReplaceFile(const std::string& path,
                                  std::string_view bytes, FileOps& ops) {
  if (path.empty()) return CannotOpen("\"\"", ENOENT);
  std::string target;
  bool exists = false;
  struct stat st {};
  if (const int error = ResolveLinks(path, target, exists, st); error != 0)
    return CannotOpen(path, error);
  if (target.back() == '/') return CannotOpen(path, EISDIR);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return CannotOpen(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return WriteInPlace(path, target, bytes, ops);
    // The rename below needs only the folder's permission; a file its owner
    // made read-only must stay as it is all the same.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return CannotOpen(path, errno);
  }

  // A new file gets 0666 less the umask from the kernel; an existing file's
  // mode is put on the temporary file before anything is written to it.
  const mode_t create_mode = exists ? 0600 : 0666;
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temp = TempName(target, attempt);
    fd = ops.Open(temp.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  create_mode);
    if (fd < 0 && (errno != EEXIST || attempt + 1 >= kMaxTempAttempts))
      return CannotOpen(path, errno);
  }

  int error = 0;
  if (exists) {
    // Keeping the owner is only possible for root (or for a group the caller
    // belongs to); where it is refused the file becomes the caller's, as any
    // new file would.
    struct stat temp_st {};
    if (fstat(fd, &temp_st) == 0 &&
        (temp_st.st_uid != st.st_uid || temp_st.st_gid != st.st_gid) &&
        fchown(fd, st.st_uid, st.st_gid) != 0 && errno != EPERM) {
      error = errno;
    }
    if (error == 0 && fchmod(fd, st.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0) error = WriteAll(ops, fd, bytes);
  if (error == 0) error = FsyncRetrying(ops, fd);
  if (error == 0) {
    if (ops.Close(fd) != 0) error = errno;
  } else {
    ops.Close(fd);  // the earlier error is the one worth reporting
  }
  Result<ReplaceStatus> result;
  if (error != 0) {
    result = WriteFailed(path, error);
  } else if (ops.Rename(temp.c_str(), target.c_str()) != 0) {
    result =
        Failure(ReplaceStatus::kWriteFailed, "Cannot replace", path, errno);
  } else {
    return result;
  }
  if (ops.Unlink(temp.c_str()) != 0) {
    result.reason += " (the temporary file " + temp +
                     " is left behind: " + std::strerror(errno) + ")";
  }
  return result;
}

}  // namespace brisk
