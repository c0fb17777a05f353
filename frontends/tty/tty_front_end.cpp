#include "frontends/tty/tty_front_end.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/wizard.h"
#include "frontends/tty/curses_terminal.h"
#include "frontends/tty/tty_host.h"
#include "ui/exit_signal.h"

namespace brisk {

int RunTtyFrontEnd(const std::string& settings_path,
                   const std::string& project_path) {
  std::setlocale(LC_CTYPE, "");
  std::error_code ec;
  const std::string working_dir = std::filesystem::current_path(ec).string();
  int status = 1;
  std::vector<std::string> diagnostics;
  {
    CursesTerminal terminal;
    if (!terminal.Ok()) {
      std::fprintf(stderr, "brisk: cannot use the terminal \"%s\"\n",
                   std::getenv("TERM") != nullptr ? std::getenv("TERM") : "");
      return 1;
    }
    // Ours, not curses' own handlers: the signals end the wizard as Exit
    // does, and the terminal is restored below.
    InstallExitSignalHandlers();
    TtyHost host(terminal, working_dir);
    status = RunApplication(host, WizardFiles{settings_path, project_path});
    terminal.End();
    diagnostics = host.diagnostics();
  }
  // What the wizard had to say for the log (a settings file that could not
  // be saved) shows now, on the restored screen.
  for (const std::string& text : diagnostics) {
    const std::string line = Host::DiagnosticLine(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  return status;
}

}  // namespace brisk
