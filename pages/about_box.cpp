/*
 * Builds the version line, puts it into the About box as the box opens, and ends the box on OK or
 * Cancel.
 */
#include "pages/about_box.h"

#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
void FormatVersion(std::string& buffer) {
  // Both parts are characters, so the digit itself is appended.
  buffer += ProgramVersion.major;
  buffer += '.';
  buffer += ProgramVersion.minor;
}

std::string VersionLine() {
  std::string line = "Brisk Code Generator version ";
  FormatVersion(line);
  return line;
}

void AboutBox::OnInit(Dialog& dialog) {
  dialog.SetItemText(kIdVersionText, VersionLine());
}

void AboutBox::OnCommand(Dialog& dialog, int id) {
  if (id == kIdOk) {
    dialog.End(kIdOk);
  } else if (id == kIdCancel) {
    dialog.End(0);
  }
}

}  // namespace brisk
