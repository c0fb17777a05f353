/*
 * Carries timer periods, handler names and the clock rate between the settings and the Timers
 * dialog. OnInit shows the stored values; OnCommand either lets the task picker fill a handler
 * edit or, for a leaving command, runs Store and then LeavePage. Store writes a value before
 * checking it, so a refused Next leaves the settings changed up to and including the refused
 * value. The clock comes first because the overflow counts of the timers depend on it.
 */
#include "pages/timers_page.h"

#include <string>

#include "codegen/name_rules.h"
#include "codegen/period_text.h"
#include "codegen/timer_math.h"
#include "pages/page_contract.h"
#include "pages/routine_name_check.h"
#include "pages/task_picker.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// OnInit and Store use one index for these id arrays and for the settings' timer arrays, so the
// lengths must agree.
static_assert(kIdTimerPeriods.size() == kTimerCount &&
              kIdTimerHandlers.size() == kTimerCount);

// `number` of `unit` tenths, or the largest whole number of units that fits
// a 32-bit period when it does not; `fits` tells which.
int32_t PeriodFrom(int64_t number, int32_t unit, bool& fits) {
  // For seconds the unit is 10000 and the largest number 214748, so 300000 sec is stored as
  // 2147480000 with `fits` false. `unit` must be above 0.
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
    // Tested after each digit, so the value multiplied next is at most INT32_MAX and ten times
    // that is far inside 64 bits.
    if (value > INT32_MAX) return kNumberTooLarge;
  }
  return value;
}

std::string TimerRangeMessage(int k, std::string_view period,
                              std::string_view unit, int32_t clock,
                              int16_t ps) {
  // `k` counts from 0 and the message from 1. The period goes in as text, so the user reads the
  // digits the edit shows, leading zeros included.
  return "Timer " + Decimal(k + 1) + "'s period of " + std::string(period) +
         " " + std::string(unit) +
         " cannot be counted.\nWith the current clock and prescaler rates a "
         "timer timeout can be between " +
         TimeoutRangeText(clock, ps) + ".\nChange the period, or the rate " +
         OnPage(Page::kPrescaler) + ", or the clock.";
}

TimersPage::TimersPage(ProjectSettings& settings, Host& host)
    : settings_(settings), host_(host) {}

void TimersPage::OnInit(Dialog& dialog) {
  for (int k = 0; k < kTimerCount; ++k) {
    dialog.SetItemText(kIdTimerHandlers[k], settings_.TimerHandler[k]);
    const ShownPeriod shown = ShowPeriod(settings_.TimerPeriod[k]);
    dialog.SetItemText(kIdTimerPeriods[k], Decimal(shown.number));
    // The limit holds for typing, not for text the page sets: a stored 2147483640 still opens as
    // the nine digits 214748364.
    dialog.LimitText(kIdTimerPeriods[k], kPeriodDigits);
    dialog.CheckRadioButton(kIdTimerSec[k], kIdTimerMsec[k],
                            shown.seconds ? kIdTimerSec[k] : kIdTimerMsec[k]);
  }
  // A clock the settings file wrote too large for its field shows as
  // written, not as what 32 bits kept of it, and Next refuses it.
  const std::string* written = UnfitNumberText(settings_, "Clock");
  // Only a text made wholly of digits is shown as written; otherwise the edit gets the stored
  // number.
  const bool digits =
      written != nullptr && !written->empty() &&
      written->find_first_not_of("0123456789") == std::string::npos;
  dialog.SetItemText(kIdClock,
                     digits ? *written : std::to_string(settings_.Clock));
  dialog.LimitText(kIdClock, kClockDigits);
  OpenPage(dialog, settings_.PagePosition);
}

bool TimersPage::Store(Dialog& dialog, bool check) {
  const int64_t clock = ReadNumber(dialog.GetItemText(kIdClock));
  const bool clock_fits = clock <= INT32_MAX;
  // The comparison needs the 64-bit value, since kNumberTooLarge is one more than an int32_t can
  // hold.
  settings_.Clock = static_cast<int32_t>(clock_fits ? clock : INT32_MAX);
  // The field now holds what the edit gave, so the text kept from the file is out of date and must
  // not show at the next opening.
  DropUnfitNumber(settings_, "Clock");
  // No timeout can be worked out from a zero clock, nor trusted from one
  // that does not fit.
  if (check && (clock < 1 || !clock_fits)) {
    host_.ShowMessage(&dialog, kClockRangeText, kInvalidTimerCaption,
                      MessageIcon::kError);
    dialog.SetFocusItem(kIdClock);
    return false;
  }
  for (int k = 0; k < kTimerCount; ++k) {
    settings_.TimerHandler[k] =
        CutToName(dialog.GetItemText(kIdTimerHandlers[k]));
    const std::string shown = dialog.GetItemText(kIdTimerPeriods[k]);
    const int64_t n = ReadNumber(shown);
    const bool seconds = dialog.IsButtonChecked(kIdTimerSec[k]);
    bool fits = true;
    settings_.TimerPeriod[k] =
        PeriodFrom(n,
                   static_cast<int32_t>(seconds ? kTenthsPerSecond
                                                : kTenthsPerMillisecond),
                   fits);
    DropUnfitNumber(settings_, "TMR0" + Decimal(k) + "p");
    // Back and Exit skip the checks but still go through the remaining timers, so their edits are
    // stored too.
    if (!check) continue;
    // Refers to the stored name, already cut to length, so the check judges what is kept. An empty
    // name skips the name check but not the period check below.
    const std::string& name = settings_.TimerHandler[k];
    if (!name.empty() &&
        RefuseRoutineName(host_, dialog, settings_,
                          {RoutineRole::kTimerHandler, k, name, true},
                          kIdTimerHandlers[k])) {
      return false;
    }
    const int64_t count =
        OverflowCount(settings_.TimerPeriod[k], settings_.Clock, settings_.PS);
    // `fits` is tested as well because a period reduced to the largest that fits could have a
    // countable number of overflows and yet differ from what the edit shows.
    if (!fits || !CountFits(count)) {
      host_.ShowMessage(
          &dialog,
          TimerRangeMessage(k, shown.empty() ? "0" : shown, UnitText(seconds),
                            settings_.Clock, settings_.PS),
          kInvalidTimerCaption, MessageIcon::kError);
      dialog.SetFocusItem(kIdTimerPeriods[k]);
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
  // After a refusal LeavePage is not reached, so the page stays open and its position is not
  // stored. Store can return false only for Next.
  if (!Store(dialog, id == kIdNext)) return;
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
