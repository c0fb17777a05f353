#ifndef BRISK_TESTING_LOCK_HOLDER_H_
#define BRISK_TESTING_LOCK_HOLDER_H_

#include <sys/types.h>

#include <string>

namespace brisk {

// Another program that holds a lock: a child process that takes the
// FileLock on `lock_path` and keeps it until Release() (or the object goes),
// and at most for 30 seconds, so that a faulty test cannot hang for ever.
class LockHolder {
 public:
  explicit LockHolder(const std::string& lock_path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether the child took the lock (it holds it from the constructor on).
  bool Holding() const { return holding_; }
  // Ends the child, and with it the lock; waits until it is gone.
  void Release();

 private:
  int release_fd_ = -1;
  pid_t pid_ = -1;
  bool holding_ = false;
};

}  // namespace brisk

#endif  // BRISK_TESTING_LOCK_HOLDER_H_
