#include "io/file_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/path.h"
#include "io/temp_files.h"

namespace brisk {
namespace {

constexpr std::string_view kLockSuffix = ".lock";
// Pause between two tries while another process holds the lock.
constexpr int kPollMilliseconds = 50;

class Patient : public LockWaiter {
 public:
  bool KeepWaiting(std::chrono::milliseconds) override { return true; }
};

std::string Reason(const std::string& path, const std::string& what) {
  return "Cannot lock " + path + ": " + what;
}

std::string Reason(const std::string& path, int error) {
  std::string reason = Reason(path, std::strerror(error));
  if (error == EACCES) {
    reason +=
        " (the lock file belongs to another user; it holds no data and can "
        "be removed)";
  }
  return reason;
}

// Opens the lock file without ever blocking (a FIFO in its place would
// block a plain open) and without following a link planted there.
int OpenLockFile(const std::string& path, int access, bool& created) {
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
  created = true;
  int fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | kFlags, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(path.c_str(), access | kFlags);
  }
  return fd;
}

}  // namespace

LockWaiter& PatientLockWaiter() {
  static Patient waiter;
  return waiter;
}

std::string LockFileFor(const std::string& path) {
  LinkTarget target;
  // A path that cannot be resolved is locked under its own name; the
  // update that follows fails on it with the same error.
  if (ResolveLinks(path, target) != 0) target.path = path;
  const std::string folder = FolderOf(target.path);
  const size_t slash = target.path.rfind('/');
  std::string name =
      slash == std::string::npos ? target.path : target.path.substr(slash + 1);
  const size_t name_max = NameMaxOf(folder);
  if (name.size() + kLockSuffix.size() > name_max &&
      name_max > kLockSuffix.size())
    name.resize(name_max - kLockSuffix.size());
  const std::string prefix =
      slash == std::string::npos ? "" : target.path.substr(0, slash + 1);
  return prefix + name + std::string(kLockSuffix);
}

FileLock::~FileLock() { Release(); }

Result<LockStatus> FileLock::Acquire(const std::string& lock_path,
                                     LockWaiter& waiter) {
  const auto cannot = [](std::string reason) {
    return Result<LockStatus>::Fail(LockStatus::kCannotLock, std::move(reason));
  };
  Release();
  bool created = false;
  int fd = OpenLockFile(lock_path, O_RDONLY, created);
  if (fd < 0) {
    if (errno == ELOOP)
      return cannot(Reason(lock_path, "it is a symbolic link"));
    return cannot(Reason(lock_path, errno));
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return cannot(Reason(lock_path, error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return cannot(Reason(lock_path, "it is " + FileKindText(st.st_mode) +
                                        ", not a regular file"));
  }
  if (created) {
    // The umask may have taken bits away; other users must be able to open
    // the file to lock it. Neither step matters to this process's lock.
    (void)fchmod(fd, 0644);
    (void)GiveToFolderOwner(fd, FolderOf(lock_path));
  }
  return Wait(fd, lock_path, LOCK_EX, true, waiter);
}

Result<LockStatus> FileLock::AcquireFolder(const std::string& folder,
                                           LockKind kind, LockWaiter& waiter) {
  Release();
  const std::string path = folder.empty() ? "." : folder;
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == EACCES) {
      return Result<LockStatus>::Fail(LockStatus::kUnsupported,
                                      Reason(path, errno));
    }
    return Result<LockStatus>::Fail(LockStatus::kCannotLock,
                                    Reason(path, errno));
  }
  return Wait(fd, path, kind == LockKind::kShared ? LOCK_SH : LOCK_EX, false,
              waiter);
}

Result<LockStatus> FileLock::Wait(int fd, const std::string& lock_path,
                                  int operation, bool may_reopen,
                                  LockWaiter& waiter) {
  const auto cannot = [](std::string reason) {
    return Result<LockStatus>::Fail(LockStatus::kCannotLock, std::move(reason));
  };
  const auto start = std::chrono::steady_clock::now();
  bool reopened = !may_reopen;
  for (;;) {
    if (flock(fd, operation | LOCK_NB) == 0) break;
    const int error = errno;
    if (error == EINTR) continue;
    if (error == EBADF && !reopened) {
      // NFS takes an exclusive flock as a write lock, which a read-only
      // descriptor cannot hold: the owner opens it for writing instead.
      reopened = true;
      const int rw = ::open(lock_path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY |
                                                   O_NOFOLLOW | O_NONBLOCK);
      if (rw >= 0) {
        ::close(fd);
        fd = rw;
        continue;
      }
    }
    if (!may_reopen && (error == EBADF || error == ENOLCK ||
                        error == EOPNOTSUPP || error == EINVAL)) {
      // A folder cannot be opened for writing; where its file system wants
      // that for a lock, there is none to be had.
      ::close(fd);
      return Result<LockStatus>::Fail(LockStatus::kUnsupported,
                                      Reason(lock_path, error));
    }
    if (error != EWOULDBLOCK) {
      ::close(fd);
      return cannot(Reason(lock_path, error));
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (!waiter.KeepWaiting(waited)) {
      ::close(fd);
      const long seconds = static_cast<long>((waited.count() + 500) / 1000);
      const std::string held =
          seconds < 1
              ? "another program holds it"
              : "another program has held it for " + std::to_string(seconds) +
                    (seconds == 1 ? " second" : " seconds");
      return Result<LockStatus>::Fail(
          LockStatus::kHeldElsewhere,
          Reason(lock_path,
                 held + " (fuser -v " + lock_path + " shows which)"));
    }
    // Returns early when a signal arrives, so that the waiter sees it.
    poll(nullptr, 0, kPollMilliseconds);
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
