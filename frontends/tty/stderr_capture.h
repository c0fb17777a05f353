#ifndef BRISK_FRONTENDS_TTY_STDERR_CAPTURE_H_
#define BRISK_FRONTENDS_TTY_STDERR_CAPTURE_H_

namespace brisk {

// Holds back what the program writes to standard error while curses owns
// the terminal, where it would be drawn over and lost when the screen is
// restored, and writes it out afterwards. Standard error goes to a
// temporary file from construction until Release(), which restores it and
// copies the file's contents there. Where no temporary file can be made,
// standard error is left alone.
class StderrCapture {
 public:
  StderrCapture();
  // Releases.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Restores standard error and writes what was held back; later calls do
  // nothing.
  void Release();
  bool Active() const { return saved_fd_ >= 0; }

 private:
  int saved_fd_ = -1;
  int file_fd_ = -1;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_STDERR_CAPTURE_H_
