#ifndef BRISK_FRONTENDS_QT_DISPLAY_H_
#define BRISK_FRONTENDS_QT_DISPLAY_H_

namespace brisk {

enum class DisplayKind { kNone, kX11, kWayland };

// Which window system the Qt front end can use, as QtDisplayAvailable()
// found it (it probes when it has not run yet): X11 when a connection to
// $DISPLAY opens, else Wayland when the socket of $WAYLAND_DISPLAY exists
// and Qt's Wayland platform plugin is installed, else none. Never aborts.
// An X11 connection opened by that check stays open until
// ReleaseDisplayProbe: an X server without other clients resets when its
// last client leaves, and Qt's own connection would wait for the reset or be
// dropped by it.
DisplayKind ProbedDisplay();
void ReleaseDisplayProbe();

// The Qt platform to ask for: "xcb" for X11 (also on a Wayland desktop, as
// a Wayland client cannot place its own windows), "wayland" for Wayland;
// nullptr for kNone.
const char* QtPlatformFor(DisplayKind kind);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_DISPLAY_H_
