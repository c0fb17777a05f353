/*
 * Runs the waiter inside a real FileLock::Acquire while a LockHolder has the lock, and looks at
 * how the wait ends: by giving up, by the user's answer, by the lock coming free or by an exit
 * request. A scripted host answers the box and keeps a copy of what it showed. The exit request is
 * process-wide state, so the fixture clears it before and after each test. Where a test must prove
 * what ended the wait, the limits that could end it instead are set to minutes.
 */
#include "ui/lock_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/file_lock.h"
#include "testing/fake_host.h"
#include "testing/lock_holder.h"
#include "testing/temp_dir.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {
namespace {

using std::chrono::milliseconds;

// Holds copies of the box's texts, because the Box itself lives only inside KeepWaiting.
struct Shown {
  const Dialog* owner;
  std::string text, caption;
  MessageIcon icon;
};

// Records the boxes shown, which the user closes with Enter (OK, the
// default) or, with `exit_without_saving`, with that button's letter;
// `on_message` stands for what happens while one is open.
class RecordingHost : public FakeHost {
 public:
  // The script checks the box first, then runs on_message, then answers, so that on_message acts
  // while the box is still open.
  RecordingHost() {
    script = [this](Dialog& dialog) {
      const Box* box = BoxOf(dialog);
      ASSERT_NE(box, nullptr) << "only a box opens while waiting for a lock";
      ASSERT_EQ(box->buttons.size(), 2u);
      EXPECT_EQ(box->buttons[0].id, kIdOk);
      EXPECT_TRUE(box->buttons[0].is_default);
      EXPECT_EQ(box->buttons[1].id, kIdExitWithoutSaving);
      shown.push_back({dialog.Owner(), box->text, box->caption, box->icon});
      if (on_message) on_message();
      if (exit_without_saving) {
        // The letter marked by & in "E&xit without saving".
        dialog.UserMnemonic('x');
      } else {
        dialog.UserKey(DialogKey::kEnter);
      }
    };
  }
  std::vector<Shown> shown;
  std::function<void()> on_message;
  bool exit_without_saving = false;
};

// Short times, so that the tests do not wait for seconds.
constexpr LockWaitTimes kShort{milliseconds(100), milliseconds(200)};

class HostLockWaiterTest : public ::testing::Test {
 protected:
  // One test sends a real SIGTERM, which would by default kill the test process if no handler were
  // installed.
  void SetUp() override {
    InstallExitSignalHandlers();
    ResetExitRequestForTesting();
    ASSERT_TRUE(holder_.Holding());
  }
  void TearDown() override { ResetExitRequestForTesting(); }

  // The order of these members matters: each path is built from the one before it, and the holder
  // needs the finished lock path.
  TempDir dir_;
  std::string file_ = dir_.File("velmo.ini");
  std::string lock_path_ = file_ + ".lock";
  LockHolder holder_{lock_path_};
  RecordingHost host_;
};

// With kShort the box comes once 100 ms have passed, and after OK the wait lasts about 200 ms more
// before Acquire fails.
TEST_F(HostLockWaiterTest, TellsTheUserOnceThenGivesUp) {
  HostLockWaiter waiter(host_, nullptr, file_, kShort);
  FileLock lock;
  const std::string reason = lock.Acquire(lock_path_, waiter).reason;
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(
      reason.starts_with("Cannot lock " + lock_path_ + ": another program"))
      << reason;
  ASSERT_EQ(host_.shown.size(), 1u);
  EXPECT_TRUE(waiter.Told());
  EXPECT_EQ(host_.shown[0].caption, "Settings file in use");
  EXPECT_EQ(host_.shown[0].icon, MessageIcon::kWarning);
  EXPECT_TRUE(host_.shown[0].text.starts_with(
      "Another program is using the settings file\n" + file_ + "\n"))
      << host_.shown[0].text;
}

TEST_F(HostLockWaiterTest, ExitWithoutSavingEndsTheWaitAtOnce) {
  host_.exit_without_saving = true;
  // Long times: only the answer can end this wait before the holder's 30 s.
  HostLockWaiter waiter(host_, nullptr, file_,
                        {milliseconds(100), std::chrono::minutes(10)});
  FileLock lock;
  EXPECT_FALSE(lock.Acquire(lock_path_, waiter).ok());
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(host_.shown.size(), 1u);
  EXPECT_TRUE(waiter.ExitWithoutSaving());
}

TEST_F(HostLockWaiterTest, TheSaveGoesOnWhenTheOtherProgramLetsGo) {
  // The user closes the other program while the box is open, then OK.
  host_.on_message = [&] { holder_.Release(); };
  // OK makes KeepWaiting return true, so Acquire tries again and finds the lock free.
  HostLockWaiter waiter(host_, nullptr, file_, kShort);
  FileLock lock;
  EXPECT_TRUE(lock.Acquire(lock_path_, waiter).ok());
  EXPECT_TRUE(lock.Held());
  EXPECT_EQ(host_.shown.size(), 1u);
}

TEST_F(HostLockWaiterTest, ASignalWhileTheBoxIsOpenEndsTheWait) {
  // The script still presses Enter afterwards, so the box can return OK; the changed request count
  // is what ends the wait.
  host_.on_message = [] { RequestExit(); };
  // Long times: only the signal can end this wait before the holder's 30 s.
  HostLockWaiter waiter(host_, nullptr, file_,
                        {milliseconds(100), std::chrono::minutes(10)});
  FileLock lock;
  const std::string reason = lock.Acquire(lock_path_, waiter).reason;
  EXPECT_FALSE(lock.Held());
  EXPECT_NE(reason.find("another program"), std::string::npos) << reason;
}

TEST_F(HostLockWaiterTest, ASignalDuringTheWaitEndsItBeforeAnyBox) {
  const pid_t parent = getpid();
  const pid_t sender = fork();
  ASSERT_GE(sender, 0);
  if (sender == 0) {
    // Leaves the parent time to build the waiter: a signal counted before construction would not
    // end the wait at once.
    usleep(100 * 1000);
    kill(parent, SIGTERM);
    // _exit ends the child without running the destructors and exit handlers it inherited from the
    // parent.
    _exit(0);
  }
  HostLockWaiter waiter(host_, nullptr, file_,
                        {std::chrono::minutes(10), std::chrono::minutes(10)});
  FileLock lock;
  const std::string reason = lock.Acquire(lock_path_, waiter).reason;
  // Reaps the child so that it does not stay a zombie.
  waitpid(sender, nullptr, 0);
  EXPECT_FALSE(lock.Held());
  EXPECT_NE(reason.find("another program"), std::string::npos) << reason;
  EXPECT_TRUE(host_.shown.empty());
}

TEST_F(HostLockWaiterTest, WhenTheWizardEndsOnASignalNobodyIsAsked) {
  RequestExit();  // before the wait: the wizard is ending on SIGTERM
  // The count this waiter starts from already includes the request, so only the check after
  // notice_after acts on it, at 100 ms.
  HostLockWaiter waiter(host_, nullptr, file_,
                        {milliseconds(100), std::chrono::minutes(10)});
  FileLock lock;
  const std::string reason = lock.Acquire(lock_path_, waiter).reason;
  EXPECT_FALSE(lock.Held());
  EXPECT_NE(reason.find("another program"), std::string::npos) << reason;
  EXPECT_TRUE(host_.shown.empty());
  EXPECT_FALSE(waiter.Told());
}

TEST(SettingsFileInUseMessage, NamesTheFileTheWaitAndWhatToDo) {
  EXPECT_EQ(
      SettingsFileInUseMessage("/home/u/.config/velmo.ini", milliseconds(3020)),
      "Another program is using the settings file\n"
      "/home/u/.config/velmo.ini\n"
      "and has not let go of it for 3 seconds.\n\n"
      "Close that program or wait until it is done, then press OK to "
      "try again. Exit without saving ends the wizard and leaves the "
      "settings file as it is; the files you generated stay.");
}

}  // namespace
}  // namespace brisk
