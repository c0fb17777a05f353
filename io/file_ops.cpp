#include "io/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/path.h"
#include "io/temp_files.h"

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

// Makes the rename in `folder` durable: until the folder is flushed, a power
// cut can bring back the old name's entry and lose the new file.
Result<ReplaceStatus> SyncFolder(const std::string& path,
                                 const std::string& folder, FileOps& ops) {
  const int fd =
      ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  // A folder that may be written but not read cannot be opened to flush it;
  // nothing more can be done for it.
  if (fd < 0) return {};
  int error = FsyncRetrying(ops, fd);
  ops.Close(fd);
  // Some file systems cannot flush a folder and say so; their renames are
  // as safe as they get.
  if (error == EINVAL || error == ENOTSUP || error == EROFS) error = 0;
  if (error == 0) return {};
  return {ReplaceStatus::kWriteFailed,
          "Cannot flush the folder " + folder + " after replacing " + path +
              ": " + std::strerror(error) +
              " (the new file is in place, but a power cut could still lose "
              "it)"};
}

}  // namespace

Result<ReplaceStatus> ReplaceFile(const std::string& path,
                                  std::string_view bytes, FileOps& ops,
                                  const ReplaceOptions& options) {
  if (path.empty()) return CannotOpen("\"\"", ENOENT);
  LinkTarget resolved;
  if (const int error = ResolveLinks(path, resolved); error != 0)
    return CannotOpen(path, error);
  const std::string& target = resolved.path;
  const bool exists = resolved.exists;
  const struct stat& st = resolved.st;
  if (target.back() == '/') return CannotOpen(path, EISDIR);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return CannotOpen(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return WriteInPlace(path, target, bytes, ops);
    // The rename below needs only the folder's permission; a file its owner
    // made read-only must stay as it is all the same.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return CannotOpen(path, errno);
  }
  const std::string folder = FolderOf(target);
  // What killed writers left here; a concurrent writer's file is younger.
  RemoveStaleTempFiles(folder, kStaleTempAge, {}, ops);

  // A new file gets 0666 less the umask from the kernel; an existing file's
  // mode is put on the temporary file before anything is written to it.
  const mode_t create_mode = exists ? 0600 : 0666;
  const size_t name_max = NameMaxOf(folder);
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temp = TempFileName(target, name_max, attempt);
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
  } else {
    error = GiveToFolderOwner(fd, folder);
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
  } else if (options.still_current && !options.still_current()) {
    result = {ReplaceStatus::kTargetChanged, ""};
  } else if (ops.Rename(temp.c_str(), target.c_str()) != 0) {
    result =
        Failure(ReplaceStatus::kWriteFailed, "Cannot replace", path, errno);
  } else {
    return SyncFolder(path, folder, ops);
  }
  if (ops.Unlink(temp.c_str()) != 0) {
    result.reason += " (the temporary file " + temp +
                     " is left behind: " + std::strerror(errno) + ")";
  }
  return result;
}

}  // namespace brisk
