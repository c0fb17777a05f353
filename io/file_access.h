#ifndef BRISK_IO_FILE_ACCESS_H_
#define BRISK_IO_FILE_ACCESS_H_

#include <string>

namespace brisk {

enum class ReadStatus {
  kOk = 0,
  kMissing,  // the file (or a folder on its way) does not exist
  kFailed,   // it exists but cannot be read
};

struct ReadResult {
  ReadStatus status = ReadStatus::kOk;
  std::string bytes;   // the whole file when kOk
  std::string reason;  // for the user when kFailed: names the file and error
};

// Reads the whole file at `path`. A missing file (or missing folder) is
// kMissing, not an error; anything else that stops the read is kFailed with
// a reason such as "Cannot read /x/velmo.ini: Permission denied".
ReadResult ReadWholeFile(const std::string& path);

// Creates the folder `path` and every missing folder above it (mode 0700
// for the ones it creates), like `mkdir -p`. Returns "" on success (also when
// all of them exist), otherwise a reason such as
// "Cannot create the folder /x/y: Permission denied".
std::string MakeFolders(const std::string& path);

// The folder part of `path`: everything before its last '/', "/" for a file
// in the root, "." for a bare name.
std::string FolderOf(const std::string& path);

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

  // Waits for the lock on `lock_path`. Returns "" when held, otherwise a
  // reason such as "Cannot lock /x/velmo.ini.lock: Permission denied".
  std::string Acquire(const std::string& lock_path);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace brisk

#endif  // BRISK_IO_FILE_ACCESS_H_
