#include "io/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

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

int FileOps::Link(const char* from, const char* to) {
  return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

FileOps& RealFileOps() {
  static FileOps ops;
  return ops;
}

namespace {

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

namespace {

// Puts the owner and the permissions on the new file `fd` that the file it
// replaces had (`st`, when `keep`), or those a new file gets in `folder`.
int SetOwnerAndMode(int fd, bool keep, const struct stat& st,
                    const std::string& folder) {
  if (!keep) return GiveToFolderOwner(fd, folder);
  // Keeping the owner is only possible for root (or for a group the caller
  // belongs to); where it is refused the file becomes the caller's, as any
  // new file would.
  struct stat temp_st {};
  if (fstat(fd, &temp_st) == 0 &&
      (temp_st.st_uid != st.st_uid || temp_st.st_gid != st.st_gid) &&
      fchown(fd, st.st_uid, st.st_gid) != 0 && errno != EPERM) {
    return errno;
  }
  if (fchmod(fd, st.st_mode & 07777) != 0) return errno;
  return 0;
}

// A locked temporary file with all of `bytes` in it, flushed, and a name;
// `hold` keeps the lock once the descriptor written through is closed.
struct Written {
  TempFile temp;
  int hold = -1;
};

// Writes `bytes` into a new temporary file for `target`. 0 or the errno;
// `cannot_open` tells a file that could not be created at all.
int WriteTemp(const std::string& target, std::string_view bytes, mode_t mode,
              bool keep, const struct stat& st, FileOps& ops, Written& out,
              bool& cannot_open) {
  const std::string folder = FolderOf(target);
  cannot_open = false;
  if (const int error = CreateTempFile(target, mode, ops, out.temp);
      error != 0) {
    cannot_open = true;
    return error;
  }
  const int fd = out.temp.fd;
  int error = SetOwnerAndMode(fd, keep, st, folder);
  if (error == 0) error = WriteAll(ops, fd, bytes);
  if (error == 0) error = FsyncRetrying(ops, fd);
  // The lock must outlive the descriptor that is closed here, so that
  // close's own error (NFS reports late write errors there) is heard.
  out.hold = dup(fd);
  if (out.hold < 0 && error == 0) error = errno;
  if (error == 0) {
    if (ops.Close(fd) != 0) error = errno;
  } else {
    ops.Close(fd);  // the earlier error is the one worth reporting
  }
  out.temp.fd = out.hold;
  if (error == 0 && out.hold >= 0) error = NameTempFile(target, ops, out.temp);
  return error;
}

// Removes what is left of `written` after a failure, adding to `result`'s
// reason when it cannot.
void Discard(Written& written, FileOps& ops, Result<ReplaceStatus>& result) {
  if (!written.temp.path.empty() &&
      ops.Unlink(written.temp.path.c_str()) != 0) {
    result.reason += " (the temporary file " + written.temp.path +
                     " is left behind: " + std::strerror(errno) + ")";
  }
  if (written.hold >= 0) ::close(written.hold);
  written.hold = -1;
}

}  // namespace

Result<ReplaceStatus> ReplaceFile(const std::string& path,
                                  std::string_view bytes, FileOps& ops,
                                  const ReplaceOptions& options) {
  if (path.empty()) return CannotOpen("\"\"", ENOENT);
  LinkTarget resolved;
  if (options.follow_links) {
    if (const int error = ResolveLinks(path, resolved); error != 0)
      return CannotOpen(path, error);
  } else {
    resolved.path = path;
    if (lstat(path.c_str(), &resolved.st) == 0) {
      resolved.exists = true;
    } else if (errno != ENOENT) {
      return CannotOpen(path, errno);
    }
  }
  const std::string& target = resolved.path;
  const struct stat& st = resolved.st;
  if (target.back() == '/') return CannotOpen(path, EISDIR);
  // What stands at the path and is replaced as it is: a regular file with
  // no other name. Anything else at a path that is not followed is put
  // aside as if the path were free, never opened or written through.
  bool keep = false;
  if (resolved.exists) {
    if (options.follow_links) {
      if (S_ISDIR(st.st_mode)) return CannotOpen(path, EISDIR);
      if (!S_ISREG(st.st_mode)) return WriteInPlace(path, target, bytes, ops);
    }
    keep = S_ISREG(st.st_mode) && (options.follow_links || st.st_nlink == 1);
    // The rename below needs only the folder's permission; a file its owner
    // made read-only must stay as it is all the same.
    if (keep && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return CannotOpen(path, errno);
  }
  const std::string folder = FolderOf(target);
  // What killed writers left here; a live writer holds its file's lock.
  RemoveDeadTempFiles(folder, {}, ops);

  // A new file gets 0666 less the umask from the kernel; an existing file's
  // mode is put on the temporary file before anything is written to it.
  Written written;
  bool cannot_open = false;
  const int error = WriteTemp(target, bytes, keep ? 0600 : 0666, keep, st, ops,
                              written, cannot_open);
  Result<ReplaceStatus> result;
  if (error != 0) {
    result = cannot_open ? CannotOpen(path, error) : WriteFailed(path, error);
  } else if (options.still_current && !options.still_current()) {
    result = {ReplaceStatus::kTargetChanged, ""};
  } else if (ops.Rename(written.temp.path.c_str(), target.c_str()) == 0) {
    ::close(written.hold);
    return SyncFolder(path, folder, ops);
  } else if (!options.follow_links && errno == EISDIR &&
             rmdir(target.c_str()) == 0 &&
             ops.Rename(written.temp.path.c_str(), target.c_str()) == 0) {
    // An empty folder stood in the way; one with anything in it stays.
    ::close(written.hold);
    return SyncFolder(path, folder, ops);
  } else {
    result =
        Failure(ReplaceStatus::kWriteFailed, "Cannot replace", path, errno);
  }
  Discard(written, ops, result);
  return result;
}

Result<ReplaceStatus> WriteNewFile(
    const std::function<std::string(unsigned)>& name_for, unsigned tries,
    std::string_view bytes, mode_t mode, std::string& chosen, FileOps& ops) {
  chosen.clear();
  const std::string first = name_for(0);
  const std::string folder = FolderOf(first);
  RemoveDeadTempFiles(folder, {}, ops);
  Written written;
  bool cannot_open = false;
  struct stat st {};
  st.st_mode = mode;
  st.st_uid = geteuid();
  st.st_gid = getegid();
  int error = WriteTemp(first, bytes, mode & 07777, true, st, ops, written,
                        cannot_open);
  Result<ReplaceStatus> result;
  if (error != 0) {
    result = cannot_open ? CannotOpen(first, error) : WriteFailed(first, error);
    Discard(written, ops, result);
    return result;
  }
  if (const int given = GiveToFolderOwner(written.hold, folder); given != 0) {
    result = WriteFailed(first, given);
    Discard(written, ops, result);
    return result;
  }
  // A link to a name fails where anything stands: nothing is replaced.
  const std::string self = LinkablePath(written.hold);
  const std::string from = self.empty() ? written.temp.path : self;
  for (unsigned i = 0; i < tries; ++i) {
    const std::string name = name_for(i);
    if (ops.Link(from.c_str(), name.c_str()) == 0) {
      chosen = name;
      // The temporary name goes; a leftover would be removed by the next
      // write all the same.
      Discard(written, ops, result);
      return SyncFolder(name, folder, ops);
    }
    if (errno != EEXIST) {
      result = WriteFailed(name, errno);
      Discard(written, ops, result);
      return result;
    }
  }
  result = {ReplaceStatus::kWriteFailed,
            "Cannot write " + first + " or any of the " +
                std::to_string(tries - 1) +
                " names after it: every one of them is taken"};
  Discard(written, ops, result);
  return result;
}

}  // namespace brisk
