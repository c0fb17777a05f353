// The wizard's entry point: the Qt windows where a display can be opened,
// the terminal where it cannot. Only --help and --version are read from the
// command line; they print and exit before any window or screen is opened.
#include <cstdio>
#include <string>
#include <string_view>

#include "dist/brisk_version.h"
#include "settings/settings_store.h"
#include "ui/exit_signal.h"
#if BRISK_HAVE_QT
#include "frontends/qt/qt_front_end.h"
#endif
#if BRISK_HAVE_TTY
#include "frontends/tty/tty_front_end.h"
#endif

namespace {

void PrintHelp(const std::string& settings_path) {
  std::printf(
      "Usage: brisk [--help | --version]\n"
      "\n"
      "The Brisk Code Generator: a wizard that writes skeleton PIC16C84\n"
      "firmware in C (Tarn dialect) or MPASM assembler. Its pages are windows\n"
      "where a display can be opened (DISPLAY or WAYLAND_DISPLAY), and are\n"
      "drawn in the terminal where none can. Other arguments are ignored.\n"
      "\n"
      "  --help     show this text\n"
      "  --version  show the version\n"
      "\n"
      "The settings are kept in %s\n"
      "To generate from them without the wizard, use brisk-gen; see brisk(1)\n"
      "and brisk-gen(1).\n",
      settings_path.c_str());
}

// Ends a --help or --version run: 0, or 1 when standard output could not
// take the text (a full disk, a closed pipe).
int Printed() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "brisk: cannot write to standard output\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string settings_path = brisk::DefaultSettingsPath();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      PrintHelp(settings_path);
      return Printed();
    }
    if (arg == "--version") {
      std::printf("brisk %s\n", brisk::kReleaseVersion);
      return Printed();
    }
  }
  brisk::InstallExitSignalHandlers();
#if BRISK_HAVE_QT
  if (brisk::QtDisplayAvailable())
    return brisk::RunQtFrontEnd(argv[0], settings_path);
#endif
#if BRISK_HAVE_TTY
  if (brisk::TerminalAvailable()) return brisk::RunTtyFrontEnd(settings_path);
#endif
  std::fprintf(stderr,
               "brisk: no display and no terminal to show the wizard in.\n"
               "Start it on a desktop (with DISPLAY or WAYLAND_DISPLAY set) "
               "or in a terminal; to generate from the saved settings "
               "without the wizard, use brisk-gen.\n");
  return 1;
}
