#ifndef BRISK_PAGES_PRESCALER_PAGE_H_
#define BRISK_PAGES_PRESCALER_PAGE_H_

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"

namespace brisk {

// `ps` brought into the rate indexes 0..7 that the page offers: below 0
// gives 0, above 7 gives 7 (only a hand-edited settings file holds those).
int ClampRateIndex(int ps);

// The Prescaler page (kPrescalerDialog): whether the prescaler serves TMR0 or
// the watchdog, and its rate index PS. Only the column of the current
// assignment is enabled and shows PS; the other is disabled on its first rate.
// Switching the assignment keeps the index; clicking the assignment that is
// already selected changes nothing.
class PrescalerPage : public DialogProc {
 public:
  explicit PrescalerPage(ProjectSettings& settings);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  // Shows the rate index `ps` in the column of the assignment (watchdog or
  // TMR0) and disables the other column.
  void ShowAssignment(Dialog& dialog, bool watchdog, int ps);

  ProjectSettings& settings_;
  bool watchdog_ = false;  // the assignment the columns show
};

}  // namespace brisk

#endif  // BRISK_PAGES_PRESCALER_PAGE_H_
