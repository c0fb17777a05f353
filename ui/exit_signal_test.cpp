/*
 * Checks that a caught signal and a direct RequestExit have the same two effects: ExitRequested
 * turns true and the descriptor from ExitSignalFd becomes readable. That state belongs to the
 * process, not to a test object, so the fixture resets it before and after each of its tests.
 * Readable looks at the descriptor without consuming what is pending.
 */
#include "ui/exit_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace brisk {
namespace {

// The zero timeout makes poll return at once, so a missing wake-up fails an expectation instead of
// hanging. poll also counts a descriptor that has only an error or hang-up, hence the check of
// POLLIN.
bool Readable(int fd) {
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

class ExitSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExitSignalHandlers();
    ResetExitRequestForTesting();
    ASSERT_GE(ExitSignalFd(), 0);
  }
  void TearDown() override { ResetExitRequestForTesting(); }
};

TEST_F(ExitSignalTest, EachSignalSetsTheFlagAndWakesTheDescriptor) {
  for (int signal_number :
       {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
        SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ}) {
    SCOPED_TRACE(signal_number);
    ResetExitRequestForTesting();
    ASSERT_FALSE(ExitRequested());
    ASSERT_FALSE(Readable(ExitSignalFd()));
    ASSERT_EQ(raise(signal_number), 0);  // would end the test if unhandled
    EXPECT_TRUE(ExitRequested());
    EXPECT_TRUE(Readable(ExitSignalFd()));
  }
}

TEST_F(ExitSignalTest, RequestExitActsLikeASignal) {
  RequestExit();
  EXPECT_TRUE(ExitRequested());
  EXPECT_TRUE(Readable(ExitSignalFd()));
}

TEST_F(ExitSignalTest, ResetDrainsEveryPendingWakeUp) {
  // Far more requests than a pipe holds: none may block.
  for (int i = 0; i < 200000; ++i) RequestExit();
  raise(SIGTERM);
  ResetExitRequestForTesting();
  EXPECT_FALSE(ExitRequested());
  EXPECT_FALSE(Readable(ExitSignalFd()));
  // Draining must leave the descriptor usable, so a later request has to wake it again.
  RequestExit();
  EXPECT_TRUE(Readable(ExitSignalFd()));
}

TEST_F(ExitSignalTest, InstallingAgainKeepsTheDescriptorAndHandlers) {
  const int fd = ExitSignalFd();
  InstallExitSignalHandlers();
  EXPECT_EQ(ExitSignalFd(), fd);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // A null new action makes sigaction report the current one without changing it.
    struct sigaction current = {};
    ASSERT_EQ(sigaction(signal_number, nullptr, &current), 0);
    EXPECT_NE(current.sa_handler, SIG_DFL);
    EXPECT_NE(current.sa_handler, SIG_IGN);
    EXPECT_NE(current.sa_flags & SA_RESTART, 0);
  }
}

// Uses no fixture, because its SetUp would install the handlers ahead of RequestExit.
TEST(ExitSignal, RequestBeforeInstallingStillWakesTheDescriptor) {
  ResetExitRequestForTesting();
  RequestExit();
  InstallExitSignalHandlers();
  EXPECT_TRUE(ExitRequested());
  EXPECT_TRUE(Readable(ExitSignalFd()));
  ResetExitRequestForTesting();
}

}  // namespace
}  // namespace brisk
