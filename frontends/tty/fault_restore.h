#ifndef BRISK_FRONTENDS_TTY_FAULT_RESTORE_H_
#define BRISK_FRONTENDS_TTY_FAULT_RESTORE_H_

#include <string_view>

namespace brisk {

// The faults after which nothing of the program can be trusted: SIGSEGV,
// SIGBUS, SIGFPE, SIGILL and SIGABRT. Such a fault saves nothing, but the
// terminal need not stay without echo on the alternate screen: these put it
// back before the signal's default action (the core dump) goes on.

// Notes the modes of terminal `fd` as they are now, before curses changes
// them. Call it before the screen is set up.
void SaveTerminalModes(int fd);

// Installs the handlers for the faults: each puts the saved modes back,
// writes `leave` (what leaves the screen curses drew on: the attributes
// reset, the cursor shown, the alternate screen left) to `fd`, and lets the
// fault go on to its default action. A fault that already has a handler
// (a sanitizer's) keeps it. `leave` is copied, up to 255 bytes.
void ArmFaultRestore(int fd, std::string_view leave);

// Takes the handlers away again once the terminal is restored.
void DisarmFaultRestore();

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_FAULT_RESTORE_H_
