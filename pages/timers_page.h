#ifndef BRISK_PAGES_TIMERS_PAGE_H_
#define BRISK_PAGES_TIMERS_PAGE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

// The value of the run of decimal digits at the start of `text`, at most its
// first 63 characters (what a 64-character buffer holds): "" and a text that
// starts with anything but a digit ("-5", " 7", "x") read as 0, and reading
// stops at the first non-digit ("12ab" is 12). A value above INT32_MAX reads
// as kNumberTooLarge, so no digit run ever overflows.
inline constexpr int64_t kNumberTooLarge = int64_t{INT32_MAX} + 1;
int64_t ReadNumber(std::string_view text);

// The most digits the period edits and the clock edit take: as many as
// their fields show, so that no digit typed is out of sight. 9999 sec and
// 99999999 kHz are the largest values they hold.
inline constexpr int kPeriodDigits = 4;
inline constexpr int kClockDigits = 8;

// The text of the range message for timer `k` (0 to 2) whose period edit
// shows `period` in `unit` ("sec" or "msec"): "Timer 1's period of 999 sec
// cannot be counted.", then the countable range (TimeoutRangeText) and what
// to change. `clock` must be above 0.
std::string TimerRangeMessage(int k, std::string_view period,
                              std::string_view unit, int32_t clock, int16_t ps);

// Shown instead of the range message when the clock edit holds no clock the
// timers can be counted from (0 or empty).
inline constexpr const char* kClockRangeText =
    "The clock rate must be a whole number of kHz from 1 to 99999999: enter "
    "the oscillator's clock rate.";
// Caption of both messages (with the error icon).
inline constexpr const char* kInvalidTimerCaption = "Invalid timer";

// The Timers page (kTimersDialog): period, unit and handler of the three
// software timers, and the clock rate in kHz; the period and clock edits
// take digits only, at most kPeriodDigits and kClockDigits. A period opens
// in seconds when it is a whole number of seconds, otherwise in
// milliseconds. Next refuses, with a message and the focus on the edit to
// change, a clock below 1 kHz, and then timer by timer a handler name that
// the name rules refuse and a period (named or not) whose overflow count is
// outside 1..65025 or that does not fit its 32-bit field; Back and Exit
// store the edits without a check (a value too large for its field stored
// as the largest whole count of its unit that fits). "..." picks a handler
// from the task list.
class TimersPage : public DialogProc {
 public:
  TimersPage(ProjectSettings& settings, Host& host);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  // Stores the controls; for Next checks them as it goes and returns false
  // (after the message) at the first that cannot be accepted.
  bool Store(Dialog& dialog, bool check);

  ProjectSettings& settings_;
  Host& host_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_TIMERS_PAGE_H_
