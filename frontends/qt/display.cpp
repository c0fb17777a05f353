/*
 * Finds out which window system Qt can use, X11 before Wayland, and translates the answer into a
 * Qt platform name. The answer is cached: ProbedDisplay probes while g_probed is false, and
 * QtDisplayAvailable clears that flag to force a fresh probe. A successful X11 probe also leaves a
 * connection in g_held_connection, which ReleaseDisplayProbe or the next successful X11 probe
 * closes.
 */
#include "frontends/qt/display.h"

#include <sys/stat.h>

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <string>

#include "frontends/qt/qt_front_end.h"

#if BRISK_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace brisk {
namespace {

bool NonEmpty(const char* value) { return value != nullptr && *value != '\0'; }

#if BRISK_HAVE_XCB
xcb_connection_t* g_held_connection = nullptr;
#endif
bool g_probed = false;
DisplayKind g_probed_kind = DisplayKind::kNone;

// Leaves a working connection open in g_held_connection.
bool X11Available() {
#if BRISK_HAVE_XCB
  if (!NonEmpty(std::getenv("DISPLAY"))) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect never returns null; a failed connection must be freed too.
  const bool ok = xcb_connection_has_error(connection) == 0;
  if (ok) {
    // Closes the connection of an earlier probe, which would leak otherwise. The new one is
    // already open, so the server is not left without a client in between.
    ReleaseDisplayProbe();
    g_held_connection = connection;
  } else {
    xcb_disconnect(connection);
  }
  return ok;
#else
  return false;
#endif
}

bool WaylandAvailable() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!NonEmpty(name)) return false;
  std::string socket = name;
  if (socket.front() != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!NonEmpty(runtime)) return false;
    // A plain name is relative to the runtime directory: "wayland-0" with "/run/user/1000" gives
    // "/run/user/1000/wayland-0". An absolute path is used as it is.
    socket = std::string(runtime) + "/" + socket;
  }
  struct stat info;
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
    return false;
  }
  // Without its plugin Qt would abort when asked for Wayland.
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files)
              .isEmpty();
}

DisplayKind Probe() {
  if (X11Available()) return DisplayKind::kX11;
  if (WaylandAvailable()) return DisplayKind::kWayland;
  return DisplayKind::kNone;
}

}  // namespace

DisplayKind ProbedDisplay() {
  if (!g_probed) {
    g_probed_kind = Probe();
    g_probed = true;
  }
  return g_probed_kind;
}

void ReleaseDisplayProbe() {
#if BRISK_HAVE_XCB
  if (g_held_connection != nullptr) xcb_disconnect(g_held_connection);
  g_held_connection = nullptr;
#endif
}

const char* QtPlatformFor(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::kX11:
      return "xcb";
    case DisplayKind::kWayland:
      return "wayland";
    case DisplayKind::kNone:
      break;
  }
  return nullptr;
}

bool QtDisplayAvailable() {
  // Drops the cached answer, so changes in the environment since the last probe count.
  g_probed = false;
  return ProbedDisplay() != DisplayKind::kNone;
}

}  // namespace brisk
