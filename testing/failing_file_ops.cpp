#include "testing/failing_file_ops.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brisk {

void FailingFileOps::FailWritesAfter(size_t limit, int error) {
  write_limit_ = limit;
  write_error_ = error;
}

void FailingFileOps::RaiseAfter(size_t limit, int signal) {
  raise_limit_ = limit;
  raise_signal_ = signal;
}

void FailingFileOps::RaiseAtCall(size_t call, int signal) {
  raise_call_ = call;
  raise_call_signal_ = signal;
}

void FailingFileOps::Count() {
  if (calls_++ == raise_call_) raise(raise_call_signal_);
}

int FailingFileOps::Open(const char* path, int flags, mode_t mode) {
  Count();
  opened_.emplace_back(path);
  events_.push_back(std::string("open ") + path);
  if (open_error_ != 0) {
    errno = open_error_;
    return -1;
  }
  const int fd = FileOps::Open(path, flags, mode);
  if (fd >= 0) open_paths_[fd] = path;
  return fd;
}

ssize_t FailingFileOps::Write(int fd, const void* data, size_t size) {
  Count();
  events_.push_back("write");
  if (interrupts_ > 0) {
    --interrupts_;
    errno = EINTR;
    return -1;
  }
  if (written_ >= write_limit_ && size > 0) {
    errno = write_error_;
    return -1;
  }
  size = std::min(size, write_limit_ - written_);
  if (raise_signal_ != 0) size = std::min(size, raise_limit_ - written_);
  if (chunk_ > 0) size = std::min(size, chunk_);
  const ssize_t n = FileOps::Write(fd, data, size);
  if (n > 0) written_ += static_cast<size_t>(n);
  if (raise_signal_ != 0 && written_ >= raise_limit_) raise(raise_signal_);
  return n;
}

int FailingFileOps::Fsync(int fd) {
  Count();
  events_.push_back("fsync " + open_paths_[fd]);
  struct stat st {};
  if (folder_fsync_error_ != 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = folder_fsync_error_;
    return -1;
  }
  if (fsync_error_ != 0) {
    errno = fsync_error_;
    return -1;
  }
  return Done(FileOps::Fsync(fd));
}

int FailingFileOps::Close(int fd) {
  Count();
  events_.push_back("close");
  open_paths_.erase(fd);
  const int result = FileOps::Close(fd);
  if (close_error_ != 0) {
    errno = close_error_;
    return -1;
  }
  return result;
}

int FailingFileOps::Rename(const char* from, const char* to) {
  Count();
  renamed_.emplace_back(from);
  events_.push_back(std::string("rename ") + from);
  if (rename_error_ != 0) {
    errno = rename_error_;
    return -1;
  }
  return Done(FileOps::Rename(from, to));
}

int FailingFileOps::Unlink(const char* path) {
  Count();
  unlinked_.emplace_back(path);
  events_.push_back(std::string("unlink ") + path);
  return FileOps::Unlink(path);
}

int FailingFileOps::Link(const char* from, const char* to) {
  Count();
  linked_.emplace_back(to);
  events_.push_back(std::string("link ") + to);
  if (link_error_ != 0) {
    errno = link_error_;
    return -1;
  }
  return Done(FileOps::Link(from, to));
}

bool RunningAsRoot() { return geteuid() == 0; }

int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (RunningAsRoot()) {
      constexpr uid_t kNobody = 65534;
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
          setuid(kNobody) != 0) {
        _exit(125);
      }
    }
    _exit(body());
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace brisk
