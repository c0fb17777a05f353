#ifndef BRISK_PAGES_ABOUT_BOX_H_
#define BRISK_PAGES_ABOUT_BOX_H_

#include <string>

#include "ui/dialog_proc.h"

namespace brisk {

// The program's version as two digit characters, major and minor.
struct VersionDigits {
  char major;
  char minor;
};
inline constexpr VersionDigits ProgramVersion{'1', '1'};

// Appends the version text, "major.minor" ("1.1"), to `buffer`.
void FormatVersion(std::string& buffer);

// The About box's line: "Brisk Code Generator version " and the version.
std::string VersionLine();

// The About box (kAboutDialog), opened from the Start page. It shows the
// version line in static kIdVersionText and keeps no page contract: it
// neither relabels a button nor moves. Ends with kIdOk on OK (and Enter),
// with 0 on Escape and the close box.
class AboutBox : public DialogProc {
 public:
  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;
};

}  // namespace brisk

#endif  // BRISK_PAGES_ABOUT_BOX_H_
