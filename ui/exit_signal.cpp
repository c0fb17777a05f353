#include "ui/exit_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace brisk {
namespace {

// What another program, the terminal or the system sends to end a
// program: each ends the wizard the way Exit does. SIGPIPE and SIGXFSZ
// then leave the write that raised them failing with its error instead.
constexpr std::array kExitSignals = {
    SIGTERM, SIGINT,  SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
};

volatile sig_atomic_t g_exit_requested = 0;
// Requests so far, so that a wait can tell a new one from an old one.
volatile sig_atomic_t g_exit_count = 0;
// Read and write ends of the self-pipe; -1 until installed. Written once,
// before any handler can run, and only read by the handler.
int g_pipe[2] = {-1, -1};

void WakeUp() {
  const int fd = g_pipe[1];
  if (fd < 0) return;
  const int saved_errno = errno;
  const char byte = 1;
  // A full pipe already wakes the reader; the result does not matter.
  ssize_t ignored = write(fd, &byte, 1);
  (void)ignored;
  errno = saved_errno;
}

void OnExitSignal(int) {
  g_exit_requested = 1;
  g_exit_count = g_exit_count + 1;
  WakeUp();
}

bool MakePipe() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  for (int fd : fds) {
    // Non-blocking: the handler must never wait on a full pipe, and draining
    // must stop when it is empty.
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
  }
  g_pipe[0] = fds[0];
  g_pipe[1] = fds[1];
  return true;
}

}  // namespace

void InstallExitSignalHandlers() {
  if (g_pipe[0] < 0 && !MakePipe()) return;
  struct sigaction action = {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kExitSignals) {
    sigaction(signal_number, &action, nullptr);
  }
  // A request made before the pipe existed must still wake the reader.
  if (g_exit_requested) WakeUp();
}

bool ExitRequested() { return g_exit_requested != 0; }

void RequestExit() {
  g_exit_requested = 1;
  g_exit_count = g_exit_count + 1;
  WakeUp();
}

int ExitRequestCount() { return g_exit_count; }

int ExitSignalFd() { return g_pipe[0]; }

void ResetExitRequestForTesting() {
  g_exit_requested = 0;
  if (g_pipe[0] < 0) return;
  char buffer[64];
  while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace brisk
