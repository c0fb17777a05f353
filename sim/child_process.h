#ifndef BRISK_SIM_CHILD_PROCESS_H_
#define BRISK_SIM_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace brisk {

using SteadyTime = std::chrono::steady_clock::time_point;

// The full path of `name` as the shell would find it on PATH (a name with a
// '/' is taken as it is), or "" when no executable file of that name is
// there. An empty PATH entry stands for the current folder.
std::string FindProgram(std::string_view name);

enum class ChildStatus : int {
  kOk = 0,
  kCannotStart,  // the program cannot be run (reason: the system's)
  kClosed,       // the child closed its output or stopped reading its input
  kTimedOut,     // the deadline passed first
  kCancelled,    // the caller's cancel test answered true
  kTooMuchOutput,
};

// How a child ended.
struct ChildExit {
  bool exited = false;  // ended by exit(), with `code`
  int code = 0;
  int signal = 0;  // the signal that ended it, when not `exited`

  bool Succeeded() const { return exited && code == 0; }
  // "exit status 1", "signal 6 (Aborted)".
  std::string Describe() const;
};

// One program run as a child process: no shell, in a process group of its
// own (so a Ctrl+C at the terminal reaches only the parent, which decides),
// its standard input a stream from us and its standard output and error
// merged into one stream to us. Nothing of it outlives the object: the
// destructor kills a child still running and reaps it.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` (a path; see FindProgram) with `args` (without the
  // program's own name). Fails with kCannotStart and the reason.
  Result<ChildStatus> Start(const std::string& program,
                            const std::vector<std::string>& args);

  // Writes `text` to the child's standard input. Fails with kClosed when
  // the child no longer reads it (never with SIGPIPE).
  Result<ChildStatus> Send(std::string_view text);

  // Reads the child's output into Output() until `done(Output())` is true,
  // the child closes its output (kClosed), `deadline` passes (kTimedOut),
  // `cancelled()` answers true (kCancelled; asked a few times a second), or
  // the output held passes `max_output` bytes (kTooMuchOutput).
  Result<ChildStatus> ReadUntil(
      const std::function<bool(std::string_view)>& done, SteadyTime deadline,
      const std::function<bool()>& cancelled = {}, size_t max_output = 4 << 20);

  // What the child wrote and has not been dropped with Consume.
  const std::string& Output() const { return output_; }
  // Drops the first `n` bytes of Output().
  void Consume(size_t n);

  // Waits for the child to end until `deadline`, then kills it. Returns how
  // it ended; a killed child shows its signal.
  ChildExit Wait(SteadyTime deadline);
  // Ends the child at once (SIGKILL) and reaps it.
  ChildExit Kill();

  // Closes the child's standard input: it reads the end of the file.
  void CloseInput();

  bool Running() const { return pid_ > 0; }

 private:
  void CloseOutput();

  pid_t pid_ = -1;
  int input_ = -1;      // our end of the child's standard input
  int output_fd_ = -1;  // our end of the child's standard output and error
  std::string output_;
  ChildExit exit_;
};

// What RunProgram saw.
struct ProgramRun {
  ChildExit exit;
  std::string output;  // standard output and error, merged
};

// Runs `program` with `args` to its end, with nothing on its standard
// input, killing it when it takes longer than `timeout`. Fails with the
// statuses of ChildProcess; kOk means it ended by itself (with any exit
// status, which `run.exit` tells).
Result<ChildStatus> RunProgram(const std::string& program,
                               const std::vector<std::string>& args,
                               std::chrono::milliseconds timeout,
                               ProgramRun& run,
                               const std::function<bool()>& cancelled = {});

}  // namespace brisk

#endif  // BRISK_SIM_CHILD_PROCESS_H_
