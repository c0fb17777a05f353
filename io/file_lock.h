#ifndef BRISK_IO_FILE_LOCK_H_
#define BRISK_IO_FILE_LOCK_H_

#include <chrono>
#include <string>

#include "text/result.h"

namespace brisk {

enum class LockStatus {
  kOk = 0,
  kCannotLock,     // the lock file cannot be opened or locked
  kHeldElsewhere,  // another process held it until the waiter gave up
  kUnsupported,    // AcquireFolder: this folder cannot carry a lock here (a
                   // file system without folder locks, such as NFS, or a
                   // folder that may be written but not read)
};

// Whether a lock excludes every other holder or only exclusive ones.
enum class LockKind { kExclusive, kShared };

// What a process does while another one holds the lock it waits for. The
// wait polls, so that signals are handled and the user can be told between
// two tries.
class LockWaiter {
 public:
  virtual ~LockWaiter() = default;
  // Called about every 50 ms while the lock is held elsewhere, with the
  // time waited so far. Returns true to go on waiting, false to give up.
  virtual bool KeepWaiting(std::chrono::milliseconds waited) = 0;
};

// Waits as long as it takes.
LockWaiter& PatientLockWaiter();

// The lock file that guards updates of the file `path`: the name of the file
// that `path` finally names (symbolic links followed, so that two links to
// one file share one lock) followed by ".lock", beside it. A name too long
// for the folder is cut to fit, alike for every process. The file itself
// cannot carry the lock, since it is replaced by a rename; a lock on the
// folder fails over NFS.
std::string LockFileFor(const std::string& path);

// An exclusive advisory lock (flock) on a lock file, held from a successful
// Acquire() until the object goes or Release() is called. Processes that lock
// the same file wait for each other; the lock ends with the process holding
// it, also when that process is killed.
//
// The lock file is created when missing and stays in place afterwards, so
// that every process locks the same file. It is created readable by all
// (0644, whatever the umask) and opened read-only, since flock needs no more:
// a lock file that another user (root under sudo) created never locks the
// owner of the folder out. Root gives a lock file that it creates to the
// folder's owner. A lock file that is not a regular file (a FIFO put there)
// is refused at once rather than waited on.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on `lock_path`, asking `waiter` while another process
  // holds it. Ok when held; otherwise kHeldElsewhere when the waiter gave up,
  // kCannotLock for any other failure, with a reason such as
  // "Cannot lock /x/velmo.ini.lock: Permission denied" or, when the waiter
  // gave up, "Cannot lock /x/velmo.ini.lock: another program has held it
  // for 13 seconds ...".
  Result<LockStatus> Acquire(const std::string& lock_path,
                             LockWaiter& waiter = PatientLockWaiter());
  // Takes the lock on the folder `folder` itself (flock on its descriptor),
  // so that the updates of several files in it exclude each other without a
  // lock file in the folder; a shared lock lets other shared holders in
  // (readers) and keeps exclusive ones out. kUnsupported when the folder
  // cannot be opened for reading or its file system refuses folder locks:
  // the caller then goes on without the lock. Otherwise as Acquire.
  Result<LockStatus> AcquireFolder(const std::string& folder, LockKind kind,
                                   LockWaiter& waiter = PatientLockWaiter());
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  // Waits for the flock `operation` on `fd` (which it owns from here on)
  // as Acquire describes; `path` names it in the reasons.
  Result<LockStatus> Wait(int fd, const std::string& path, int operation,
                          bool may_reopen, LockWaiter& waiter);

  int fd_ = -1;
};

}  // namespace brisk

#endif  // BRISK_IO_FILE_LOCK_H_
