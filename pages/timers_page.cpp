#include "pages/timers_page.h"

#include <algorithm>
#include <limits>
#include <string>

#include "codegen/timer_math.h"
#include "pages/page_contract.h"
#include "pages/task_picker.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

static_assert(kIdTimerPeriods.size() == kTimerCount &&
              kIdTimerHandlers.size() == kTimerCount);

constexpr int32_t kTenthsPerSecond = 10000;
constexpr int32_t kTenthsPerMillisecond = 10;

// `number` of `unit` tenths, or the largest whole number of units that fits
// a 32-bit period when it does not; `fits` tells which.
int32_t PeriodFrom(int64_t number, int32_t unit, bool& fits) {
  const int64_t largest = INT32_MAX / unit;
  fits = number <= largest;
  return static_cast<int32_t>((fits ? number : largest) * unit);
}

}  // namespace

int64_t ReadNumber(std::string_view text) {
  text = text.substr(0, kNameMax);
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return kNumberTooLarge;
  }
  return value;
}

std::string TimerRangeMessage(int32_t clock, int16_t ps) {
  // A timeout past INT64_MAX tenths (only an index far above 7 gives one)
  // is shown as that many.
  const auto text = [&](int32_t count) {
    const uint64_t tenths = OverflowPeriod(count, clock, ps);
    return PeriodText(static_cast<int64_t>(
        std::min<uint64_t>(tenths, std::numeric_limits<int64_t>::max())));
  };
  return "With the current clock and prescaler rates a timer timeout\n"
         "can be between " +
         text(static_cast<int32_t>(kMaxOverflowCount)) + " and " + text(1);
}

TimersPage::TimersPage(ProjectSettings& settings, Host& host)
    : settings_(settings), host_(host) {}

void TimersPage::OnInit(Dialog& dialog) {
  for (int k = 0; k < kTimerCount; ++k) {
    dialog.SetItemText(kIdTimerHandlers[k], settings_.TimerHandler[k]);
    const int32_t p = settings_.TimerPeriod[k];
    // Seconds only when nothing is lost: 1.5 seconds opens as 1500 msec.
    const bool in_seconds = p >= kTenthsPerSecond && p % kTenthsPerSecond == 0;
    const int32_t shown =
        in_seconds ? p / kTenthsPerSecond : p / kTenthsPerMillisecond;
    dialog.SetItemText(kIdTimerPeriods[k], std::to_string(shown));
    dialog.CheckRadioButton(kIdTimerSec[k], kIdTimerMsec[k],
                            in_seconds ? kIdTimerSec[k] : kIdTimerMsec[k]);
  }
  dialog.SetItemText(kIdClock, std::to_string(settings_.Clock));
  OpenPage(dialog, settings_.PagePosition);
}

bool TimersPage::Store(Dialog& dialog, bool check) {
  const int64_t clock = ReadNumber(dialog.GetItemText(kIdClock));
  const bool clock_fits = clock <= INT32_MAX;
  settings_.Clock = static_cast<int32_t>(clock_fits ? clock : INT32_MAX);
  // No timeout can be worked out from a zero clock, nor trusted from one
  // that does not fit.
  if (check && (clock < 1 || !clock_fits)) {
    host_.ShowMessage(&dialog, kClockRangeText, kInvalidTimerCaption,
                      MessageIcon::kError);
    return false;
  }
  for (int k = 0; k < kTimerCount; ++k) {
    settings_.TimerHandler[k] =
        CutToName(dialog.GetItemText(kIdTimerHandlers[k]));
    const int64_t n = ReadNumber(dialog.GetItemText(kIdTimerPeriods[k]));
    const bool seconds = dialog.IsButtonChecked(kIdTimerSec[k]);
    bool fits = true;
    settings_.TimerPeriod[k] =
        PeriodFrom(n, seconds ? kTenthsPerSecond : kTenthsPerMillisecond, fits);
    if (!check) continue;
    const int64_t count =
        OverflowCount(settings_.TimerPeriod[k], settings_.Clock, settings_.PS);
    if (!fits || count < 1 || count > kMaxOverflowCount) {
      host_.ShowMessage(&dialog,
                        TimerRangeMessage(settings_.Clock, settings_.PS),
                        kInvalidTimerCaption, MessageIcon::kError);
      return false;
    }
  }
  return true;
}

void TimersPage::OnCommand(Dialog& dialog, int id) {
  if (const int k = IndexOfId(kIdTimerPickers, id); k >= 0) {
    PickTaskInto(host_, settings_, dialog, kIdTimerHandlers[k]);
    return;
  }
  if (!IsLeaveCommand(id)) return;
  if (!Store(dialog, id == kIdNext)) return;
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
