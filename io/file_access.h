#ifndef BRISK_IO_FILE_ACCESS_H_
#define BRISK_IO_FILE_ACCESS_H_

#include <string>

#include "text/result.h"

namespace brisk {

enum class ReadStatus {
  kOk = 0,
  kMissing,  // the file (or a folder on its way) does not exist
  kFailed,   // it exists but cannot be read
};

// Reads the whole file at `path` into `bytes` (left empty unless kOk). A
// missing file (or missing folder) is kMissing with no reason: for the
// callers, not an error. Anything else that stops the read is kFailed with a
// reason such as "Cannot read /x/velmo.ini: Permission denied".
Result<ReadStatus> ReadWholeFile(const std::string& path, std::string& bytes);

enum class FolderStatus {
  kOk = 0,
  kCannotCreate,  // a folder on the way is missing and cannot be made
};

// Creates the folder `path` and every missing folder above it (mode 0700
// for the ones it creates), like `mkdir -p`; ok also when all of them exist.
// Otherwise the reason names the folder, e.g. "Cannot create the folder
// /x/y: Permission denied".
Result<FolderStatus> MakeFolders(const std::string& path);

enum class LockStatus {
  kOk = 0,
  kCannotLock,  // the lock file cannot be opened or locked
};

// An exclusive advisory lock (flock) on a lock file, held from a successful
// Acquire() until the object goes or Release() is called. Processes that lock
// the same file wait for each other; the lock ends with the process holding
// it, also when that process is killed. The lock file is created when missing
// and stays in place afterwards, so that every process locks the same file.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock on `lock_path`. Ok when held, otherwise the reason,
  // such as "Cannot lock /x/velmo.ini.lock: Permission denied".
  Result<LockStatus> Acquire(const std::string& lock_path);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace brisk

#endif  // BRISK_IO_FILE_ACCESS_H_
