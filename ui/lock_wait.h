#ifndef BRISK_UI_LOCK_WAIT_H_
#define BRISK_UI_LOCK_WAIT_H_

#include <chrono>
#include <string>

#include "io/file_lock.h"
#include "ui/host.h"

namespace brisk {

class Dialog;

// How long the wizard waits for the settings file's lock.
struct LockWaitTimes {
  // Silence for this long, then the user is told.
  std::chrono::milliseconds notice_after{3000};
  // After the user has been told (or, when nobody can be asked, after the
  // notice would have come), waits this much longer before it gives up.
  std::chrono::milliseconds give_up_after{10000};
};

// The wizard's wait while another program holds the settings file `file`:
// silent for notice_after, then a box (owned by `owner`, caption "Settings
// file in use") says which file is held and that OK tries again; the wait
// then goes on for give_up_after before it gives up, so that the caller
// reports the save as failed. The box's second button, "Exit without
// saving", ends the wait at once for a user who cannot free the lock: the
// caller then ends the wizard without writing the settings
// (ExitWithoutSaving()). The wizard never freezes without a word and never
// drops the save silently.
//
// An exit request (SIGTERM, SIGINT, SIGHUP) that arrives during the wait ends
// it at once. When one had arrived before (the wizard is ending on a signal),
// nobody is asked: the wait ends after notice_after.
class HostLockWaiter : public LockWaiter {
 public:
  HostLockWaiter(Host& host, const Dialog* owner, std::string file,
                 LockWaitTimes times = {});

  bool KeepWaiting(std::chrono::milliseconds waited) override;
  // Whether the user was shown the box.
  bool Told() const { return told_; }
  // Whether the user chose "Exit without saving" in it.
  bool ExitWithoutSaving() const { return exit_without_saving_; }

 private:
  Host& host_;
  const Dialog* owner_;
  std::string file_;
  LockWaitTimes times_;
  int exit_requests_;
  bool told_ = false;
  bool exit_without_saving_ = false;
  std::chrono::steady_clock::time_point told_at_{};
};

// The text of that box for `file`.
std::string SettingsFileInUseMessage(const std::string& file,
                                     std::chrono::milliseconds waited);

}  // namespace brisk

#endif  // BRISK_UI_LOCK_WAIT_H_
