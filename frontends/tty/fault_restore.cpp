#include "frontends/tty/fault_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace brisk {
namespace {

constexpr std::array kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Written before the handlers are installed and only read by them.
struct termios g_modes;
bool g_have_modes = false;
int g_fd = -1;
char g_leave[256];
size_t g_leave_length = 0;
std::array<bool, kFaults.size()> g_armed{};

void OnFault(int signal_number) {
  // Only async-signal-safe calls: no curses here.
  if (g_have_modes) tcsetattr(g_fd, TCSANOW, &g_modes);
  size_t done = 0;
  while (done < g_leave_length) {
    const ssize_t n = write(g_fd, g_leave + done, g_leave_length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // SA_RESETHAND has made the action the default again, and SA_NODEFER
  // lets the signal through at once.
  raise(signal_number);
}

}  // namespace

void SaveTerminalModes(int fd) { g_have_modes = tcgetattr(fd, &g_modes) == 0; }

void ArmFaultRestore(int fd, std::string_view leave) {
  g_fd = fd;
  g_leave_length = std::min(leave.size(), sizeof g_leave - 1);
  std::memcpy(g_leave, leave.data(), g_leave_length);
  for (size_t i = 0; i < kFaults.size(); ++i) {
    struct sigaction current = {};
    if (sigaction(kFaults[i], nullptr, &current) != 0) continue;
    // A sanitizer's (or any other) handler stays: it reports the fault.
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0)
      continue;
    struct sigaction action = {};
    action.sa_handler = OnFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    g_armed[i] = sigaction(kFaults[i], &action, nullptr) == 0;
  }
}

void DisarmFaultRestore() {
  for (size_t i = 0; i < kFaults.size(); ++i) {
    if (!g_armed[i]) continue;
    signal(kFaults[i], SIG_DFL);
    g_armed[i] = false;
  }
}

}  // namespace brisk
