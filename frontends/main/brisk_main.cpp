// The wizard's entry point: the Qt windows where a display can be opened,
// the terminal where it cannot. The command line names the project file, if
// any; --help and --version print and exit before any window or screen is
// opened, and other options are ignored.
#include <cstdio>
#include <string>
#include <string_view>

#include "dist/brisk_version.h"
#include "settings/project_file.h"
#include "settings/settings_store.h"
#include "ui/exit_signal.h"
#if BRISK_HAVE_QT
#include "frontends/qt/qt_front_end.h"
#endif
#if BRISK_HAVE_TTY
#include "frontends/tty/tty_front_end.h"
#endif

namespace {

// The exit status of a command line that names no usable project file.
constexpr int kRefused = 2;

void PrintHelp(const std::string& settings_path) {
  std::printf(
      "Usage: brisk [FILE]\n"
      "       brisk --help | --version\n"
      "\n"
      "The Brisk Code Generator: a wizard that writes skeleton PIC16C84\n"
      "firmware in C (Tarn dialect) or MPASM assembler. Its pages are windows\n"
      "where a display can be opened (DISPLAY or WAYLAND_DISPLAY), and are\n"
      "drawn in the terminal where none can.\n"
      "\n"
      "With FILE, a project file such as board.brisk, the wizard works on\n"
      "that project: every page reads and writes its settings, the Start\n"
      "page shows its output file (kept relative to the project file's\n"
      "folder) and its language, and FILE is saved when the wizard ends. A\n"
      "FILE that does not exist is created then, in a folder that must\n"
      "exist. Without FILE the settings are kept in\n"
      "  %s\n"
      "and every run starts with C and an empty file name.\n"
      "\n"
      "  --help     show this text\n"
      "  --version  show the version\n"
      "Other options are ignored.\n"
      "\n"
      "To generate without the wizard, use brisk-gen: brisk-gen --settings\n"
      "FILE --check tells in CI whether the project's file is up to date.\n"
      "See brisk(1) and brisk-gen(1).\n",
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
  std::string project;
  bool named = false;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && arg == "--help") {
      PrintHelp(settings_path);
      return Printed();
    }
    if (!options_end && arg == "--version") {
      std::printf("brisk %s\n", brisk::kReleaseVersion);
      return Printed();
    }
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    if (!options_end && arg.starts_with("-")) continue;  // ignored
    if (named) {
      std::fprintf(stderr,
                   "brisk: give one project file, not both %s and %s (see "
                   "brisk --help)\n",
                   project.c_str(), argv[i]);
      return kRefused;
    }
    project = arg;
    named = true;
  }
  if (named) {
    const brisk::Result<brisk::ProjectStatus> checked =
        brisk::CheckProjectFile(project, settings_path);
    if (!checked.ok()) {
      std::fprintf(stderr, "brisk: %s\n", checked.reason.c_str());
      return kRefused;
    }
  }
  brisk::InstallExitSignalHandlers();
#if BRISK_HAVE_QT
  if (brisk::QtDisplayAvailable())
    return brisk::RunQtFrontEnd(argv[0], settings_path, project);
#endif
#if BRISK_HAVE_TTY
  if (brisk::TerminalAvailable())
    return brisk::RunTtyFrontEnd(settings_path, project);
#endif
  std::fprintf(stderr,
               "brisk: no display and no terminal to show the wizard in.\n"
               "Start it on a desktop (with DISPLAY or WAYLAND_DISPLAY set) "
               "or in a terminal; to generate from the saved settings "
               "without the wizard, use brisk-gen.\n");
  return 1;
}
