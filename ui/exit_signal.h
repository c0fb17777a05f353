#ifndef BRISK_UI_EXIT_SIGNAL_H_
#define BRISK_UI_EXIT_SIGNAL_H_

namespace brisk {

// The signals that end a program from outside (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU
// and SIGXFSZ) end the wizard the way Exit does: the front end closes an
// open message box or chooser, the modal loops (RunModal) send Escape to the
// open dialogs, the page stores what it showed and the settings are saved.

// Installs the handlers for those signals. Safe to call more than once.
void InstallExitSignalHandlers();
// True once a signal (or RequestExit) has arrived.
bool ExitRequested();
// Notes an exit request and wakes the front end; async-signal-safe.
void RequestExit();
// How many exit requests (signals or RequestExit calls) have arrived; it
// only grows, so a wait can tell a request made during it from an earlier one.
int ExitRequestCount();
// A descriptor that becomes readable once an exit has been requested, for a
// front end's poll loop or socket notifier; -1 before
// InstallExitSignalHandlers.
int ExitSignalFd();
// Forgets a request (tests only).
void ResetExitRequestForTesting();

}  // namespace brisk

#endif  // BRISK_UI_EXIT_SIGNAL_H_
