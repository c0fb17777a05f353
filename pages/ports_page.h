#ifndef BRISK_PAGES_PORTS_PAGE_H_
#define BRISK_PAGES_PORTS_PAGE_H_

#include <string>

#include "settings/project_settings.h"
#include "ui/dialog_proc.h"

namespace brisk {

// The caption of a pin's check box: "A0 pin (input)", "B7 pin (output)"...
// `port` is 'A' or 'B', `pin` 0..7.
std::string PinCaption(char port, int pin, bool input);

// The Port configuration page (kPortsDialog): one check box per pin, checked
// for an input. A click flips the pin in PortA/PortB at once and recaptions
// its box; leaving rebuilds both ports from the boxes (RA0..RA4, RB0..RB7),
// clearing every other bit.
class PortsPage : public DialogProc {
 public:
  explicit PortsPage(ProjectSettings& settings);

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  ProjectSettings& settings_;
};

}  // namespace brisk

#endif  // BRISK_PAGES_PORTS_PAGE_H_
