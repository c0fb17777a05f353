#ifndef BRISK_PAGES_PROCESSOR_PAGE_H_
#define BRISK_PAGES_PROCESSOR_PAGE_H_

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"

namespace brisk {

// The Processor page (kProcessorDialog): the chip (Processor), whether the
// file writes the configuration word (ConfigWord) and the word's parts: the
// oscillator (Oscillator), the watchdog timer, the power-up timer and code
// protection. The parts are enabled only while "Write the configuration
// word" is ticked; they keep their values while disabled. Leaving by Next,
// Back or Exit stores every control; a chip or oscillator that the settings
// file gave outside its choices is shown with nothing selected and kept as
// written until the user chooses one.
class ProcessorPage : public DialogProc {
 public:
  explicit ProcessorPage(ProjectSettings& settings);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  ProjectSettings& settings_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_PROCESSOR_PAGE_H_
