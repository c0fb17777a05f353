#ifndef BRISK_IO_UNIQUE_FD_H_
#define BRISK_IO_UNIQUE_FD_H_

#include <unistd.h>

namespace brisk {

// A descriptor that is closed when its owner goes (-1: none). For files
// only read, where a failing close loses nothing.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closes the descriptor held, if any, and holds `fd` instead.
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Gives `other`'s descriptor to this one (closing this one's first).
  void TakeFrom(UniqueFd& other) {
    Reset(other.fd_);
    other.fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace brisk

#endif  // BRISK_IO_UNIQUE_FD_H_
