/*
 * Points the standard error descriptor at a temporary file and later copies that file to the
 * original target. Working on the descriptor catches direct write() calls as well as stdio.
 * saved_fd_ is set only while the capture is in force, so Release() does nothing after a failed
 * start or a second time.
 */
#include "frontends/tty/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace brisk {
namespace {

// An unnamed temporary file, open for reading and writing.
int TemporaryFile() {
  const char* base = std::getenv("TMPDIR");
  const std::string dir = base != nullptr && *base != '\0' ? base : "/tmp";
  const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = dir + "/brisk-stderr-XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the file's contents alive without a name.
  if (named >= 0) unlink(name.c_str());
  return named;
}

bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace

StderrCapture::StderrCapture() {
  file_fd_ = TemporaryFile();
  if (file_fd_ < 0) return;
  // Text still buffered belongs to the old target, so it goes out before the switch.
  std::fflush(stderr);
  saved_fd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_fd_ < 0 || dup2(file_fd_, STDERR_FILENO) < 0) {
    if (saved_fd_ >= 0) close(saved_fd_);
    saved_fd_ = -1;
    close(file_fd_);
    file_fd_ = -1;
  }
}

StderrCapture::~StderrCapture() { Release(); }

void StderrCapture::Release() {
  if (saved_fd_ < 0) return;
  std::fflush(stderr);
  dup2(saved_fd_, STDERR_FILENO);
  close(saved_fd_);
  saved_fd_ = -1;
  char buffer[4096];
  // Writing left the shared file offset at the end.
  if (lseek(file_fd_, 0, SEEK_SET) == 0) {
    for (;;) {
      const ssize_t n = read(file_fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || !WriteAll(STDERR_FILENO, buffer, n)) break;
    }
  }
  close(file_fd_);
  file_fd_ = -1;
}

}  // namespace brisk
