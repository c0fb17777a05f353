/*
 * Tests the display probe against real conditions: changed environment variables, a bound Unix
 * socket and an Xvfb server started for the test. The fixture restores the variables afterwards.
 * The cached answer of the probe is shared by the whole process, so the tests call
 * QtDisplayAvailable for a fresh probe before they read ProbedDisplay.
 */
#include "frontends/qt/display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "frontends/qt/qt_front_end.h"
#include "testing/temp_dir.h"

extern char** environ;

namespace brisk {
namespace {

using brisk::testing::TempDir;

// Sets or clears environment variables for one test and restores them.
class EnvironmentTest : public ::testing::Test {
 protected:
  // An empty optional means that the variable is unset, which differs from an empty string.
  void Set(const char* name, const std::optional<std::string>& value) {
    // Only the first call for a name saves the old value. Tests set the same variable repeatedly,
    // and a later save would record a test value as the original.
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      saved_[name] =
          old == nullptr ? std::nullopt : std::optional<std::string>(old);
    }
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

using DisplayDetection = EnvironmentTest;

TEST_F(DisplayDetection, NothingToConnectToMeansNoDisplay) {
  const TempDir dir;
  testing::WriteFileBytes(dir.File("not-a-socket"), "");
  struct Case {
    std::optional<std::string> display;
    std::optional<std::string> wayland;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {"", ""},
      {":54321", std::nullopt},                  // no X server there
      {std::nullopt, "wayland-none"},            // no such socket
      {std::nullopt, dir.File("not-a-socket")},  // a file, not a socket
      {"garbage:display:name", dir.File("missing")},
  };
  Set("XDG_RUNTIME_DIR", dir.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "DISPLAY=" << c.display.value_or("-")
                 << " WAYLAND_DISPLAY=" << c.wayland.value_or("-"));
    Set("DISPLAY", c.display);
    Set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(DetectDisplay(), DisplayKind::kNone);
    // This call probes again for the current case, so the cached answer read next does not come
    // from the row before.
    EXPECT_FALSE(QtDisplayAvailable());
    EXPECT_EQ(ProbedDisplay(), DisplayKind::kNone);
  }
}

// Tells whether this machine has the plugin, so that the Wayland test states the right expectation
// with or without it.
bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files)
              .isEmpty();
}

TEST_F(DisplayDetection, AWaylandSocketCountsOnlyWhereQtCanUseIt) {
  const TempDir dir;
  const std::string path = dir.File("wayland-test");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The path in a socket address has a fixed size. The strict comparison leaves room for the final
  // zero byte, which is copied too.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Binding creates the socket file. Nobody listens on it, and nobody needs to, since the probe
  // looks at the file type and does not connect.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // X11 is tried first, so a display inherited from the desktop would hide the Wayland result.
  Set("DISPLAY", std::nullopt);
  // By name in XDG_RUNTIME_DIR, and by full path.
  for (const auto& [runtime, name] :
       {std::pair<std::string, std::string>{dir.Path(), "wayland-test"},
        std::pair<std::string, std::string>{"/nonexistent", path}}) {
    // In the second round the runtime directory does not exist, which proves that it is ignored
    // for a full path.
    Set("XDG_RUNTIME_DIR", runtime);
    Set("WAYLAND_DISPLAY", name);
    // Without Qt's Wayland plugin QApplication would abort.
    EXPECT_EQ(DetectDisplay() == DisplayKind::kWayland,
              WaylandPluginInstalled());
  }
  close(fd);
}

// An X server of our own: Xvfb on a free display, gone with the object.
class OwnXServer {
 public:
  // On failure the constructor returns early and the display name stays empty, which the test
  // takes as the sign to skip.
  OwnXServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string program = xvfb.toStdString();
    const std::string fd_arg = std::to_string(fds[1]);
    const char* argv[] = {
        program.c_str(), "-displayfd", fd_arg.c_str(), "-nolisten", "tcp",
        "-screen",       "0",          "640x480x24",   nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server needs only the write end. It inherits that under the same number, which is why
    // the number can be passed as an argument.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                                    const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, reading reports the end of the data as soon as the server
    // exits, instead of waiting for the timeout.
    close(fds[1]);
    if (spawned != 0) {
      // The value of the pid is unspecified after a failed spawn, and the destructor would send a
      // signal to it if it were positive.
      pid_ = -1;
      close(fds[0]);
      return;
    }
    // Xvfb writes its display number once it accepts connections.
    pollfd readable = {fds[0], POLLIN, 0};
    std::string number;
    char c;
    // Reads up to the line end, waiting at most ten seconds for each byte: "99" and a newline give
    // the display ":99".
    while (poll(&readable, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 &&
           c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~OwnXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waits for the server to exit, so no zombie process is left behind.
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST_F(DisplayDetection, AnXServerIsFoundAndPreferredToWayland) {
  const OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb is not installed";
  Set("DISPLAY", server.Display());
  Set("WAYLAND_DISPLAY", "wayland-0");
  EXPECT_EQ(DetectDisplay(), DisplayKind::kX11);
  EXPECT_TRUE(QtDisplayAvailable());
  // The front end takes the answer of that check without probing again.
  Set("DISPLAY", std::nullopt);
  EXPECT_EQ(ProbedDisplay(), DisplayKind::kX11);
  ReleaseDisplayProbe();
  EXPECT_FALSE(QtDisplayAvailable());
}

TEST(QtPlatformFor, NamesTheQtPlatformOfEachDisplay) {
  EXPECT_STREQ(QtPlatformFor(DisplayKind::kX11), "xcb");
  EXPECT_STREQ(QtPlatformFor(DisplayKind::kWayland), "wayland");
  EXPECT_EQ(QtPlatformFor(DisplayKind::kNone), nullptr);
}

}  // namespace
}  // namespace brisk
