#ifndef BRISK_PAGES_INTERRUPTS_PAGE_H_
#define BRISK_PAGES_INTERRUPTS_PAGE_H_

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"

namespace brisk {

// The Interrupts page (kInterruptsDialog): the five INTCON enables, the TMR0
// clock source and edge, the RB0/INT edge and "Save Context" (offered for
// assembler only). "Enable interrupts", "Timer Overflow interrupt" and
// "RB0/INT interrupt" are toggled by the page, which enables or disables
// their dependants; no setting changes before the page is left.
class InterruptsPage : public DialogProc {
 public:
  explicit InterruptsPage(ProjectSettings& settings);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  ProjectSettings& settings_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_INTERRUPTS_PAGE_H_
