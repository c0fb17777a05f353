/*
 * Edits the prescaler's assignment and rate through two columns of radio buttons, of which one is
 * enabled at a time. ShowAssignment sets up both columns and records the shown one in watchdog_,
 * which OnCommand needs to find the rate to carry over when the assignment changes. Leaving stores
 * PSA and PS from the buttons.
 */
#include "pages/prescaler_page.h"

#include <array>

#include "pages/page_contract.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

using RateColumn = std::array<int, 8>;  // radio buttons by rate index
// Lets one count, and one rate index, serve both columns.
static_assert(kIdWatchdogRates.size() == kIdTmr0Rates.size());
constexpr int kRateCount = static_cast<int>(kIdTmr0Rates.size());

const RateColumn& Column(bool watchdog) {
  return watchdog ? kIdWatchdogRates : kIdTmr0Rates;
}

// Index of the first selected rate of `column`; -1 when none is selected.
int SelectedRate(const Dialog& dialog, const RateColumn& column) {
  for (int i = 0; i < kRateCount; ++i) {
    if (dialog.IsButtonChecked(column[i])) return i;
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
  const RateColumn& shown = Column(watchdog);
  const RateColumn& other = Column(!watchdog);
  for (int i = 0; i < kRateCount; ++i) {
    dialog.EnableItem(other[i], false);
    dialog.EnableItem(shown[i], true);
  }
  // `ps` indexes the column directly, so callers pass it through ClampRateIndex first.
  dialog.CheckRadioButton(shown.front(), shown.back(), shown[ps]);
  dialog.CheckRadioButton(other.front(), other.back(), other.front());
}

void PrescalerPage::OnInit(Dialog& dialog) {
  const bool watchdog = settings_.PSA != 0;
  dialog.CheckRadioButton(kIdToTmr0, kIdToWatchdog,
                          watchdog ? kIdToWatchdog : kIdToTmr0);
  ShowAssignment(dialog, watchdog, ClampRateIndex(settings_.PS));
  OpenPage(dialog, settings_.PagePosition);
}

void PrescalerPage::OnCommand(Dialog& dialog, int id) {
  if (id == kIdToTmr0 || id == kIdToWatchdog) {
    const bool watchdog = id == kIdToWatchdog;
    // Returns before PSText is cleared, so a repeated click keeps the file's text.
    if (watchdog == watchdog_) return;
    // Has to be read before ShowAssignment, which puts the old column back on its first rate.
    const int rate = SelectedRate(dialog, Column(watchdog_));
    if (rate >= 0) {
      settings_.PS = static_cast<int16_t>(rate);
      settings_.PSText.clear();  // a rate chosen replaces the file's text
    }
    ShowAssignment(dialog, watchdog, ClampRateIndex(settings_.PS));
    return;
  }
  if (!IsLeaveCommand(id)) return;
  const bool watchdog = dialog.IsButtonChecked(kIdToWatchdog);
  settings_.PSA = watchdog ? 1 : 0;
  const int rate = SelectedRate(dialog, Column(watchdog));
  // With no rate selected the old PS is kept, but brought into range: 9 is stored as 7.
  settings_.PS =
      static_cast<int16_t>(rate >= 0 ? rate : ClampRateIndex(settings_.PS));
  settings_.PSText.clear();
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
