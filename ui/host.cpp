/*
 * Runs the file chooser's modal loop around the window calls a front end supplies. Each round
 * waits for input, then looks for an exit request and then for a problem to show.
 */
#include "ui/host.h"

#include <filesystem>
#include <system_error>

#include "ui/exit_signal.h"
#include "ui/file_chooser.h"

namespace brisk {

std::optional<std::string> Host::ChooseOpenFile(
    const Dialog* owner, const OpenFileRequest& request) {
  if (ExitRequested()) return std::nullopt;
  FileChooser chooser(request, WorkingFolder());
  OpenChooser(chooser, owner);
  while (!chooser.Done()) {
    WaitForChooserInput(chooser);
    if (ExitRequested()) {
      chooser.UserCancel();
      break;
    }
    const std::string problem = chooser.TakeProblem();
    if (!problem.empty()) {
      ShowMessage(owner, problem, "Open", MessageIcon::kWarning);
      // The request may have arrived while the box was open; cancelling here ends the loop without
      // another wait.
      if (ExitRequested()) chooser.UserCancel();
    }
  }
  CloseChooser(chooser);
  return chooser.Chosen();
}

std::string Host::WorkingFolder() const {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string("/") : here.string();
}

}  // namespace brisk
