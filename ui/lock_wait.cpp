/*
 * Decides, each time it is asked, whether the wait for a held lock goes on, and asks the user at
 * most once along the way. The count of exit requests taken at construction separates a signal
 * that came before the wait from one that comes during it. After the box, time is measured from
 * its closing.
 */
#include "ui/lock_wait.h"

#include <utility>

#include "ui/box.h"
#include "ui/exit_signal.h"

namespace brisk {

std::string SettingsFileInUseMessage(const std::string& file,
                                     std::chrono::milliseconds waited) {
  // Rounds to the nearest second: 3020 ms gives 3520 / 1000 = 3.
  const long seconds = static_cast<long>((waited.count() + 500) / 1000);
  return "Another program is using the settings file\n" + file +
         "\nand has not let go of it for " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds") +
         ".\n\nClose that program or wait until it is done, then press OK to "
         "try again. Exit without saving ends the wizard and leaves the "
         "settings file as it is; the files you generated stay.";
}

HostLockWaiter::HostLockWaiter(Host& host, const Dialog* owner,
                               std::string file, LockWaitTimes times)
    : host_(host),
      owner_(owner),
      file_(std::move(file)),
      times_(times),
      exit_requests_(ExitRequestCount()) {}

bool HostLockWaiter::KeepWaiting(std::chrono::milliseconds waited) {
  // Checked before the silent period, so a new request ends the wait even in its first moments.
  if (ExitRequestCount() != exit_requests_) return false;
  if (waited < times_.notice_after) return true;
  if (ExitRequested()) {
    // Ending on a signal: no one to ask, and the program must not linger.
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!told_) {
    told_ = true;
    Box box = OkBox(SettingsFileInUseMessage(file_, waited),
                    "Settings file in use", MessageIcon::kWarning);
    box.buttons.push_back(
        {"E&xit without saving", kIdExitWithoutSaving, false, nullptr});
    if (RunBox(host_, owner_, box) == kIdExitWithoutSaving) {
      exit_without_saving_ = true;
      return false;
    }
    // Taken after the box closes, so the time the user spends reading it uses up none of
    // give_up_after.
    told_at_ = std::chrono::steady_clock::now();
    // A signal while the box was open closes it: the wait ends too.
    return ExitRequestCount() == exit_requests_;
  }
  return now - told_at_ < times_.give_up_after;
}

}  // namespace brisk
