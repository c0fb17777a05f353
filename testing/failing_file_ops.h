#ifndef BRISK_TESTING_FAILING_FILE_OPS_H_
#define BRISK_TESTING_FAILING_FILE_OPS_H_

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "io/file_ops.h"

namespace brisk {

// FileOps that forward to the system until told to fail: a disk that fills
// up after so many bytes, writes that return short or are interrupted, a
// flush, close, open or rename that fails, a process killed part way. It
// also records what was asked of it.
class FailingFileOps : public FileOps {
 public:
  // Writes accept `limit` bytes in all; the write that reaches past the
  // limit writes what still fits (a short write) and every write after that
  // fails with `error`.
  void FailWritesAfter(size_t limit, int error = ENOSPC);
  // Every write passes at most `chunk` bytes, as a pipe or a signal can make
  // it; a correct caller continues with the rest.
  void LimitWriteSize(size_t chunk) { chunk_ = chunk; }
  // The next `count` writes fail with EINTR without writing anything.
  void InterruptWrites(int count) { interrupts_ = count; }
  // Once `limit` bytes have been written, raises `signal` in this process
  // (SIGKILL: the process dies in the middle of its update).
  void RaiseAfter(size_t limit, int signal);
  // Raises `signal` in this process as call number `call` (from 0, counting
  // every call of every kind) begins, before it does anything: a kill
  // between any two steps of an update.
  void RaiseAtCall(size_t call, int signal);
  // Runs `hook` after each call that succeeds, with its event as Events()
  // shows it ("fsync PATH", "link TO", ...): something that happens between
  // the flush of a new file and its rename (an editor saving the target in
  // place).
  void AfterCall(std::function<void(const std::string& event)> hook) {
    after_call_ = std::move(hook);
  }
  // Every Open fails with `error`.
  void FailOpen(int error) { open_error_ = error; }
  // Every Fsync fails with `error`.
  void FailFsync(int error) { fsync_error_ = error; }
  // Every Fsync of a folder fails with `error`; files are flushed as usual.
  void FailFolderFsync(int error) { folder_fsync_error_ = error; }
  // Every Close closes the descriptor, then reports `error` (as NFS can).
  void FailClose(int error) { close_error_ = error; }
  // Every Rename fails with `error` and renames nothing.
  void FailRename(int error) { rename_error_ = error; }
  // Every Link fails with `error` and links nothing.
  void FailLink(int error) { link_error_ = error; }

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;
  int Link(const char* from, const char* to) override;

  // Calls made so far, of every kind.
  size_t Calls() const { return calls_; }
  // Bytes that the system accepted through Write.
  size_t BytesWritten() const { return written_; }
  // Paths given to Open, Rename (the source) and Unlink, in call order.
  const std::vector<std::string>& Opened() const { return opened_; }
  const std::vector<std::string>& Renamed() const { return renamed_; }
  const std::vector<std::string>& Unlinked() const { return unlinked_; }
  // The new names given to Link, in call order.
  const std::vector<std::string>& Linked() const { return linked_; }
  // Every call in order: "open PATH", "write", "fsync PATH", "close",
  // "rename FROM", "unlink PATH", "link TO" (PATH of the descriptor as it
  // was opened: the folder of an unnamed temporary file).
  const std::vector<std::string>& Events() const { return events_; }

 private:
  size_t write_limit_ = static_cast<size_t>(-1);
  int write_error_ = 0;
  size_t chunk_ = 0;  // 0: no limit
  int interrupts_ = 0;
  size_t raise_limit_ = static_cast<size_t>(-1);
  int raise_signal_ = 0;
  size_t raise_call_ = static_cast<size_t>(-1);
  int raise_call_signal_ = 0;
  size_t calls_ = 0;
  std::function<void(const std::string&)> after_call_;
  int open_error_ = 0;
  int fsync_error_ = 0;
  int folder_fsync_error_ = 0;
  int close_error_ = 0;
  int rename_error_ = 0;
  int link_error_ = 0;
  size_t written_ = 0;
  std::vector<std::string> opened_;
  std::vector<std::string> renamed_;
  std::vector<std::string> unlinked_;
  std::vector<std::string> linked_;
  std::vector<std::string> events_;
  std::map<int, std::string> open_paths_;

  // Counts the call, and raises the signal asked for at this one.
  void Count();
  // Runs the AfterCall hook for the last event when `result` is a success.
  template <typename T>
  T Done(T result) {
    if (result >= 0 && after_call_) after_call_(events_.back());
    return result;
  }
};

// Runs `body` in a forked child and returns its exit status (or 128 + the
// signal that ended it). When the tests run as root, the child first becomes
// the unprivileged user "nobody" (65534), so that permission bits are
// enforced on it as they are on any user; the folders it works in must then
// be open to it. -1 when the child cannot be started.
int RunUnprivileged(const std::function<int()>& body);

// Whether RunUnprivileged drops privileges (the tests run as root).
bool RunningAsRoot();

}  // namespace brisk

#endif  // BRISK_TESTING_FAILING_FILE_OPS_H_
