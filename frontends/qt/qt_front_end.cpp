#include "frontends/qt/qt_front_end.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#if BRISK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <thread>
#endif

#include "app/wizard.h"
#include "frontends/qt/dialog_font.h"
#include "frontends/qt/display.h"
#include "frontends/qt/qt_host.h"

namespace brisk {
namespace {

#if BRISK_HAVE_FONTCONFIG
// Keeps `thread` off the processor that the calling thread runs on. A new
// thread starts beside its parent and takes turns with it until the scheduler
// moves it, which would slow the display connection by as much as the thread
// saves.
void RunElsewhere(std::thread& thread) {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int here = sched_getcpu();
  if (here < 0 || sched_getaffinity(0, sizeof cpus, &cpus) != 0 ||
      CPU_COUNT(&cpus) < 2) {
    return;
  }
  CPU_CLR(here, &cpus);
  // Where this is refused the thread simply runs where it is put.
  pthread_setaffinity_np(thread.native_handle(), sizeof cpus, &cpus);
}
#endif

}  // namespace

int RunQtFrontEnd(char* program_name, const std::string& settings_path,
                  const std::string& project_path) {
  // The platform the display check found, unless the user chose one. On a
  // Wayland desktop this is X11 (XWayland), where the pages can be placed.
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen == nullptr || *chosen == '\0') {
    if (const char* platform = QtPlatformFor(ProbedDisplay())) {
      setenv("QT_QPA_PLATFORM", platform, 1);
    }
  }
  // Without a session bus, libdbus would try to start one when Qt's
  // accessibility bridge first looks for it (spawning dbus-launch, which
  // may leave a bus daemon behind); there is none to find, so say so.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  }
  // QApplication keeps both for its whole life.
  int qt_argc = 1;
  char* qt_argv[] = {program_name, nullptr};
#if BRISK_HAVE_FONTCONFIG
  // Loading the font configuration takes about as long as connecting to the
  // display, and neither needs the other: both at once shorten the start.
  std::thread font_config([] { FcInit(); });
  RunElsewhere(font_config);
#endif
  QApplication app(qt_argc, qt_argv);
  ReleaseDisplayProbe();
#if BRISK_HAVE_FONTCONFIG
  font_config.join();
#endif
  // The wizard's loops end with its pages, not with the last window.
  app.setQuitOnLastWindowClosed(false);
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(style);
  }
  const QFont font = DialogFont();
  QApplication::setFont(font);
  QtHost host(font);
  return RunApplication(host, WizardFiles{settings_path, project_path});
}

}  // namespace brisk
