/*
 * Checks that text written during a capture stays out of the real target until the release, and
 * then arrives in the order it was written. StderrToFile stands in for the terminal, so that the
 * tests can read what got through.
 */
#include "frontends/tty/stderr_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "testing/temp_dir.h"

namespace brisk {
namespace {

// Points standard error at a file for the test's length.
class StderrToFile {
 public:
  explicit StderrToFile(const std::string& path) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrToFile() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(StderrCapture, HoldsBackWhatIsWrittenUntilReleased) {
  brisk::TempDir dir;
  const std::string out = dir.File("stderr.txt");
  {
    // Declared before the capture, so it is destroyed after it and the capture always restores to
    // this file.
    StderrToFile redirect(out);
    std::fputs("before\n", stderr);
    StderrCapture capture;
    ASSERT_TRUE(capture.Active());
    std::fputs("brisk: the settings could not be saved\n", stderr);
    const char raw[] = "written to the descriptor\n";
    // Bypasses stdio, to show that the descriptor itself is redirected; the - 1 leaves out the
    // terminating zero.
    ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1),
              static_cast<ssize_t>(sizeof raw - 1));
    // Without this flush, text waiting in a buffer could pass for text held back.
    std::fflush(stderr);
    // Nothing reaches the real standard error while curses would own it.
    EXPECT_EQ(brisk::ReadFileBytes(out), "before\n");
    capture.Release();
    EXPECT_FALSE(capture.Active());
    std::fputs("after\n", stderr);
    std::fflush(stderr);
    capture.Release();  // a second release changes nothing
  }
  EXPECT_EQ(brisk::ReadFileBytes(out),
            "before\n"
            "brisk: the settings could not be saved\n"
            "written to the descriptor\n"
            "after\n");
}

TEST(StderrCapture, ReleasesWhenItGoes) {
  brisk::TempDir dir;
  const std::string out = dir.File("stderr.txt");
  {
    StderrToFile redirect(out);
    {
      // The inner scope ends the capture without a call to Release(), so "held" must be copied out
      // before "then" is written.
      StderrCapture capture;
      std::fputs("held\n", stderr);
    }
    std::fputs("then\n", stderr);
  }
  EXPECT_EQ(brisk::ReadFileBytes(out), "held\nthen\n");
}

}  // namespace
}  // namespace brisk
