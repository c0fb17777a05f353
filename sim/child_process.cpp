/*
 * Runs a program as a child, writes to it through a socket, gathers its merged output from a pipe
 * and ends it when a deadline passes. Start comes first; ReadUntil then fills a buffer that
 * Consume shortens from the front, and Wait or Kill collects the exit status. The process id and
 * both descriptors use -1 for "none", so closing or killing again does no harm. RunProgram makes
 * these calls in order for a program that gets no input.
 */
#include "sim/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace brisk {
namespace {

using std::chrono::milliseconds;

// The test for a regular file matters because access with X_OK also succeeds on a folder that may
// be searched.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// posix_spawn's file actions and attributes, released however Start ends.
class SpawnSetup {
 public:
  // Each result is kept, so that the destructor destroys only what was initialised and Prepare can
  // refuse the rest.
  SpawnSetup() {
    actions_ok_ = posix_spawn_file_actions_init(&actions_) == 0;
    attr_ok_ = posix_spawnattr_init(&attr_) == 0;
  }
  ~SpawnSetup() {
    if (actions_ok_) posix_spawn_file_actions_destroy(&actions_);
    if (attr_ok_) posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The child's standard input from `in`, its output and errors to `out`;
  // its own process group, no blocked signals, and the signals that a
  // terminal sends at their default actions.
  bool Prepare(int in, int out) {
    if (!actions_ok_ || !attr_ok_) return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so the child would otherwise inherit that from
    // us.
    for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
      sigaddset(&defaults, sig);
    }
    // The copies made by dup2 lack the close-on-exec flag, so 0, 1 and 2 stay open in the child
    // while the originals close. Process group 0 means a new group numbered like the child, which
    // Kill relies on.
    return posix_spawn_file_actions_adddup2(&actions_, in, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, out, 1) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, out, 2) == 0 &&
           posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP |
                                                POSIX_SPAWN_SETSIGMASK |
                                                POSIX_SPAWN_SETSIGDEF) == 0 &&
           posix_spawnattr_setpgroup(&attr_, 0) == 0 &&
           posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attr_, &defaults) == 0;
  }

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
  bool actions_ok_ = false;
  bool attr_ok_ = false;
};

// Resetting the number prevents a second close from hitting an unrelated file that has since been
// given the same number.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

std::string FindProgram(std::string_view name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string_view::npos) {
    const std::string path(name);
    return IsExecutableFile(path) ? path : "";
  }
  const char* env = std::getenv("PATH");
  const std::string_view path_list = env != nullptr ? env : "";
  size_t start = 0;
  // "<=" lets an empty last entry count: "/bin:" tries /bin and then the current folder. An unset
  // PATH tries the current folder alone.
  while (start <= path_list.size()) {
    size_t end = path_list.find(':', start);
    if (end == std::string_view::npos) end = path_list.size();
    std::string folder(path_list.substr(start, end - start));
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

std::string ChildExit::Describe() const {
  if (exited) return "exit status " + std::to_string(code);
  const char* name = strsignal(signal);
  return "signal " + std::to_string(signal) +
         (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

ChildProcess::~ChildProcess() {
  if (Running()) Kill();
  CloseInput();
  CloseOutput();
}

void ChildProcess::CloseInput() { CloseFd(input_); }
void ChildProcess::CloseOutput() { CloseFd(output_fd_); }

Result<ChildStatus> ChildProcess::Start(const std::string& program,
                                        const std::vector<std::string>& args) {
  // The input is a socket, so that writing to a child that has gone fails
  // with EPIPE instead of raising SIGPIPE in the whole program.
  int in[2];
  // Close-on-exec keeps our end out of the child; if it held that end itself, it would never read
  // the end of its input.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
    return Result<ChildStatus>::Fail(ChildStatus::kCannotStart,
                                     std::strerror(errno));
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    close(in[0]);
    close(in[1]);
    return Result<ChildStatus>::Fail(ChildStatus::kCannotStart,
                                     std::strerror(error));
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  SpawnSetup setup;
  // Prepare tells only success or failure, so its failure is reported as lack of memory.
  int error = setup.Prepare(in[1], out[1]) ? 0 : ENOMEM;
  pid_t pid = -1;
  if (error == 0) {
    error = posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attr(),
                        argv.data(), environ);
  }
  // The child has its own copies now. While we held the pipe's writing end, reading would never
  // report the end of the output.
  close(in[1]);
  close(out[1]);
  if (error != 0) {
    close(in[0]);
    close(out[0]);
    return Result<ChildStatus>::Fail(ChildStatus::kCannotStart,
                                     std::strerror(error));
  }
  // Needs an object that holds no child or open descriptor, since the old values are simply
  // replaced.
  pid_ = pid;
  input_ = in[0];
  output_fd_ = out[0];
  output_.clear();
  exit_ = {};
  return Result<ChildStatus>::Ok();
}

Result<ChildStatus> ChildProcess::Send(std::string_view text) {
  while (!text.empty()) {
    if (input_ < 0) {
      return Result<ChildStatus>::Fail(ChildStatus::kClosed,
                                       "its input is closed");
    }
    // May take only part of the text; the loop sends the rest. MSG_NOSIGNAL works only on sockets
    // and makes a vanished reader an EPIPE error.
    const ssize_t n = send(input_, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      CloseInput();
      return Result<ChildStatus>::Fail(ChildStatus::kClosed,
                                       std::strerror(error));
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return Result<ChildStatus>::Ok();
}

Result<ChildStatus> ChildProcess::ReadUntil(
    const std::function<bool(std::string_view)>& done, SteadyTime deadline,
    const std::function<bool()>& cancelled, size_t max_output) {
  char buffer[8192];
  while (true) {
    // Asked before the other tests, so output already held can satisfy the call even after the
    // deadline or the child's closing. Without `done`, reading goes on until one of the failures
    // below.
    if (done && done(output_)) return Result<ChildStatus>::Ok();
    // Counts the bytes held now, so Consume makes room. The buffer can pass the limit by up to one
    // read.
    if (output_.size() > max_output) {
      return Result<ChildStatus>::Fail(
          ChildStatus::kTooMuchOutput,
          "it wrote more than " + std::to_string(max_output) + " bytes");
    }
    if (cancelled && cancelled()) {
      return Result<ChildStatus>::Fail(ChildStatus::kCancelled, "cancelled");
    }
    if (output_fd_ < 0) {
      return Result<ChildStatus>::Fail(ChildStatus::kClosed,
                                       "it closed its output");
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return Result<ChildStatus>::Fail(ChildStatus::kTimedOut, "timed out");
    }
    // Short slices, so that a cancel is seen soon.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
    // The cast rounds down, so 0.4 ms left would become 0 and poll would spin; adding 1 makes it
    // wait.
    const int slice =
        static_cast<int>(std::min<int64_t>(left.count() + 1, 100));
    pollfd fd = {output_fd_, POLLIN, 0};
    const int ready = poll(&fd, 1, slice);
    if (ready < 0 && errno != EINTR) {
      const int error = errno;
      CloseOutput();
      return Result<ChildStatus>::Fail(ChildStatus::kClosed,
                                       std::strerror(error));
    }
    // A slice ran out or a signal came: go round to look at the cancel and the deadline again.
    if (ready <= 0) continue;
    const ssize_t n = read(output_fd_, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      CloseOutput();
      continue;
    }
    if (n == 0) {
      // The next pass reports kClosed, after `done` has had its chance.
      CloseOutput();
      continue;
    }
    output_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildProcess::Consume(size_t n) {
  output_.erase(0, std::min(n, output_.size()));
}

ChildExit ChildProcess::Wait(SteadyTime deadline) {
  // A child that reads its input to the end can finish only once it is closed.
  CloseInput();
  while (Running()) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. Asking before looking at the clock lets a child that
    // has already ended keep its own status, even past the deadline.
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      exit_.exited = WIFEXITED(status);
      exit_.code = exit_.exited ? WEXITSTATUS(status) : 0;
      exit_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      pid_ = -1;
      break;
    }
    // There is no child to wait for, so exit_ stays as Start left it.
    if (got < 0 && errno != EINTR) {
      pid_ = -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return Kill();
    std::this_thread::sleep_for(milliseconds(5));
  }
  return exit_;
}

ChildExit ChildProcess::Kill() {
  if (Running()) {
    // The child leads a process group of its own: end anything it started.
    kill(-pid_, SIGKILL);
    // Reaches the child itself even if signalling the group failed. Its number cannot have been
    // reused, as it is not reaped until the waitpid below.
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exit_.exited = WIFEXITED(status);
    exit_.code = exit_.exited ? WEXITSTATUS(status) : 0;
    exit_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    pid_ = -1;
  }
  CloseInput();
  return exit_;
}

Result<ChildStatus> RunProgram(const std::string& program,
                               const std::vector<std::string>& args,
                               std::chrono::milliseconds timeout,
                               ProgramRun& run,
                               const std::function<bool()>& cancelled) {
  // One deadline covers both reading and waiting, so `timeout` bounds the two together.
  const SteadyTime deadline = std::chrono::steady_clock::now() + timeout;
  ChildProcess child;
  if (Result<ChildStatus> started = child.Start(program, args); !started.ok()) {
    return started;
  }
  child.CloseInput();
  Result<ChildStatus> read = child.ReadUntil({}, deadline, cancelled);
  run.output = child.Output();
  // With no `done` test, kClosed is the normal end of reading; the other statuses mean that the
  // child must be stopped.
  if (read.status != ChildStatus::kClosed) {
    run.exit = child.Kill();
    return read;
  }
  run.exit = child.Wait(deadline);
  // Wait kills at the deadline, which shows here as SIGKILL with the time used up. A SIGKILL from
  // elsewhere before the deadline still counts as the program's own end.
  if (!run.exit.exited && run.exit.signal == SIGKILL &&
      std::chrono::steady_clock::now() >= deadline) {
    return Result<ChildStatus>::Fail(ChildStatus::kTimedOut, "timed out");
  }
  return Result<ChildStatus>::Ok();
}

}  // namespace brisk
