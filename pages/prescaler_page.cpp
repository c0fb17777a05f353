#include "pages/prescaler_page.h"

#include "pages/page_contract.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

constexpr int kToTmr0 = 4842;
constexpr int kToWatchdog = 4843;
constexpr int kWatchdogRates = 4826;  // 4826..4833: "1:1" .. "1:128"
constexpr int kTmr0Rates = 4834;      // 4834..4841: "1:2" .. "1:256"
constexpr int kRateCount = 8;

// Index of the first selected rate of the column starting at `first`; -1
// when none is selected.
int SelectedRate(const Dialog& dialog, int first) {
  for (int i = 0; i < kRateCount; ++i) {
    if (dialog.IsButtonChecked(first + i)) return i;
  }
  return -1;
}

}  // namespace

int ClampRateIndex(int ps) {
  if (ps < 0) return 0;
  if (ps >= kRateCount) return kRateCount - 1;
  return ps;
}

PrescalerPage::PrescalerPage(ProjectSettings& settings) : settings_(settings) {}

void PrescalerPage::ShowAssignment(Dialog& dialog, bool watchdog, int ps) {
  watchdog_ = watchdog;
  const int shown = watchdog ? kWatchdogRates : kTmr0Rates;
  const int other = watchdog ? kTmr0Rates : kWatchdogRates;
  for (int i = 0; i < kRateCount; ++i) {
    dialog.EnableItem(other + i, false);
    dialog.EnableItem(shown + i, true);
  }
  dialog.CheckRadioButton(shown, shown + kRateCount - 1, shown + ps);
  dialog.CheckRadioButton(other, other + kRateCount - 1, other);
}

void PrescalerPage::OnInit(Dialog& dialog) {
  const bool watchdog = settings_.PSA != 0;
  dialog.CheckRadioButton(kToTmr0, kToWatchdog,
                          watchdog ? kToWatchdog : kToTmr0);
  ShowAssignment(dialog, watchdog, ClampRateIndex(settings_.PS));
  OpenPage(dialog, settings_.PagePosition);
}

void PrescalerPage::OnCommand(Dialog& dialog, int id) {
  if (id == kToTmr0 || id == kToWatchdog) {
    const bool watchdog = id == kToWatchdog;
    if (watchdog == watchdog_) return;
    const int from = watchdog_ ? kWatchdogRates : kTmr0Rates;
    const int rate = SelectedRate(dialog, from);
    if (rate >= 0) {
      settings_.PS = static_cast<int16_t>(rate);
      settings_.PSText.clear();  // a rate chosen replaces the file's text
    }
    ShowAssignment(dialog, watchdog, ClampRateIndex(settings_.PS));
    return;
  }
  if (!IsLeaveCommand(id)) return;
  const bool watchdog = dialog.IsButtonChecked(kToWatchdog);
  settings_.PSA = watchdog ? 1 : 0;
  const int rate = SelectedRate(dialog, watchdog ? kWatchdogRates : kTmr0Rates);
  settings_.PS =
      static_cast<int16_t>(rate >= 0 ? rate : ClampRateIndex(settings_.PS));
  settings_.PSText.clear();
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
