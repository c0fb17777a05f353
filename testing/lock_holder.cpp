#include "testing/lock_holder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "io/file_lock.h"

namespace brisk {

LockHolder::LockHolder(const std::string& lock_path) {
  int ready[2], release[2];
  if (pipe(ready) != 0) return;
  if (pipe(release) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    close(release[1]);
    FileLock lock;
    if (!lock.Acquire(lock_path).ok()) _exit(1);
    if (write(ready[1], "r", 1) != 1) _exit(2);
    alarm(30);
    char byte;
    // Returns on the parent's byte, or at end of file when the parent dies.
    (void)!read(release[0], &byte, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_fd_ = release[1];
  char byte = 0;
  holding_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
}

LockHolder::~LockHolder() { Release(); }

void LockHolder::Release() {
  if (release_fd_ >= 0) {
    (void)!write(release_fd_, "g", 1);
    close(release_fd_);
    release_fd_ = -1;
  }
  if (pid_ > 0) {
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  holding_ = false;
}

}  // namespace brisk
