// The wizard's entry point: the Qt windows where a display can be opened,
// the terminal where it cannot. The command line is ignored.
#include <cstdio>

#include "ui/exit_signal.h"
#include "settings/settings_store.h"
#if BRISK_HAVE_QT
#include "frontends/qt/qt_front_end.h"
#endif
#if BRISK_HAVE_TTY
#include "frontends/tty/tty_front_end.h"
#endif

int main(int argc, char** argv) {
  const std::string settings_path = brisk::DefaultSettingsPath();
  brisk::InstallExitSignalHandlers();
#if BRISK_HAVE_QT
  if (brisk::QtDisplayAvailable())
    return brisk::RunQtFrontEnd(argc, argv, settings_path);
#endif
#if BRISK_HAVE_TTY
  if (brisk::TerminalAvailable()) return brisk::RunTtyFrontEnd(settings_path);
#endif
  (void)argc;
  (void)argv;
  std::fprintf(stderr,
               "brisk: no display and no terminal to show the wizard in.\n"
               "Start it on a desktop (with DISPLAY or WAYLAND_DISPLAY set) "
               "or in a terminal; to generate from the saved settings "
               "without the wizard, use brisk-gen.\n");
  return 1;
}
