#include "io/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "testing/failing_file_ops.h"
#include "testing/lock_holder.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// Gives up after `tries` calls, recording the times it was given.
class CountingWaiter : public LockWaiter {
 public:
  explicit CountingWaiter(int tries) : tries_(tries) {}
  bool KeepWaiting(std::chrono::milliseconds waited) override {
    times.push_back(waited);
    return static_cast<int>(times.size()) < tries_;
  }
  std::vector<std::chrono::milliseconds> times;

 private:
  int tries_;
};

// Writes one byte to `fd` the first time the lock is found taken, and waits
// on as long as it takes.
class TellingWaiter : public LockWaiter {
 public:
  explicit TellingWaiter(int fd) : fd_(fd) {}
  bool KeepWaiting(std::chrono::milliseconds /*waited*/) override {
    if (fd_ >= 0 && write(fd_, "w", 1) == 1) {
      close(fd_);
      fd_ = -1;
    }
    return true;
  }

 private:
  int fd_;
};

TEST(FileLock, SecondProcessWaitsUntilTheFirstReleases) {
  TempDir dir;
  const std::string lock_path = dir.File("x.lock");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  int waiting[2];
  ASSERT_EQ(pipe(waiting), 0);
  // Forked before the lock is taken: a child that inherited the locked
  // descriptor would share the lock instead of waiting for it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(2);
    close(waiting[0]);
    FileLock other;
    TellingWaiter tell(waiting[1]);
    _exit(other.Acquire(lock_path, tell).ok() ? 0 : 1);
  }
  close(go[0]);
  close(waiting[1]);
  FileLock lock;
  ASSERT_TRUE(lock.Acquire(lock_path).ok());
  ASSERT_TRUE(lock.Held());
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  // The child says so once it has found the lock taken; had it got the lock
  // instead, it would end without a word and the read would see the end.
  char byte = 0;
  EXPECT_EQ(read(waiting[0], &byte, 1), 1)
      << "the second process took a lock that was held";
  close(waiting[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
  lock.Release();
  EXPECT_FALSE(lock.Held());
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FileLock, LockEndsWhenItsHolderIsKilled) {
  TempDir dir;
  const std::string lock_path = dir.File("x.lock");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock lock;
    if (!lock.Acquire(lock_path).ok()) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  FileLock lock;
  EXPECT_TRUE(lock.Acquire(lock_path).ok());
}

TEST(FileLock, WaiterIsAskedWhileAnotherProcessHoldsItAndMayGiveUp) {
  TempDir dir;
  const std::string lock_path = dir.File("x.lock");
  LockHolder holder(lock_path);
  ASSERT_TRUE(holder.Holding());
  CountingWaiter waiter(4);
  FileLock lock;
  const std::string reason = lock.Acquire(lock_path, waiter).reason;
  EXPECT_FALSE(lock.Held());
  ASSERT_EQ(waiter.times.size(), 4u);
  for (size_t i = 1; i < waiter.times.size(); ++i)
    EXPECT_GT(waiter.times[i], waiter.times[i - 1]);
  EXPECT_TRUE(reason.starts_with("Cannot lock " + lock_path +
                                 ": another program holds it"))
      << reason;
  EXPECT_NE(reason.find("fuser -v " + lock_path), std::string::npos) << reason;
}

TEST(FileLock, WaiterIsNotAskedWhenTheLockIsFree) {
  TempDir dir;
  CountingWaiter waiter(1);
  FileLock lock;
  EXPECT_TRUE(lock.Acquire(dir.File("x.lock"), waiter).ok());
  EXPECT_TRUE(waiter.times.empty());
}

volatile sig_atomic_t g_signalled = 0;
void OnSignal(int) { g_signalled = 1; }

// Gives up once a signal has arrived, as the wizard does on SIGTERM.
class SignalWaiter : public LockWaiter {
 public:
  bool KeepWaiting(std::chrono::milliseconds) override {
    return g_signalled == 0;
  }
};

TEST(FileLock, ASignalDuringTheWaitReachesTheWaiter) {
  TempDir dir;
  const std::string lock_path = dir.File("x.lock");
  LockHolder holder(lock_path);
  ASSERT_TRUE(holder.Holding());
  struct sigaction action = {}, old = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // As the wizard installs its handlers: interrupted calls restart, which
  // is what made a blocking flock deaf to signals.
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
  g_signalled = 0;
  const pid_t parent = getpid();
  const pid_t sender = fork();
  ASSERT_GE(sender, 0);
  if (sender == 0) {
    usleep(150 * 1000);
    kill(parent, SIGUSR1);
    _exit(0);
  }
  SignalWaiter waiter;
  FileLock lock;
  // The holder keeps the lock for 30 seconds: a wait that ignored the signal
  // would end with the lock held, not with this refusal.
  const std::string reason = lock.Acquire(lock_path, waiter).reason;
  waitpid(sender, nullptr, 0);
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_FALSE(lock.Held());
  EXPECT_NE(reason.find("another program"), std::string::npos) << reason;
}

TEST(FileLock, LockFileIsReadableByAllWhateverTheUmask) {
  TempDir dir;
  const std::string lock_path = dir.File("x.lock");
  const mode_t old_mask = umask(077);
  FileLock lock;
  const std::string reason = lock.Acquire(lock_path).reason;
  umask(old_mask);
  ASSERT_EQ(reason, "");
  struct stat st {};
  ASSERT_EQ(stat(lock_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(FileLock, ALockFileThatCannotBeWrittenStillLocks) {
  // Root's lock file in the user's folder, as a save under sudo leaves it:
  // the user may read it but not write it.
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const std::string lock_path = dir.File("velmo.ini.lock");
  WriteFileBytes(lock_path, "");
  ASSERT_EQ(chmod(lock_path.c_str(), 0444), 0);
  const int status = RunUnprivileged([&] {
    FileLock lock;
    return lock.Acquire(lock_path).ok() && lock.Held() ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST(FileLock, ALockFileThatIsNotARegularFileIsRefusedAtOnce) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* cause;
  } cases[] = {
      {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
       "it is a FIFO (named pipe), not a regular file"},
      {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); },
       "it is a folder, not a regular file"},
      {"symbolic link",
       [](const std::string& p) { symlink("elsewhere", p.c_str()); },
       "it is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string lock_path = dir.File("x.lock");
    c.make(lock_path);
    FileLock lock;
    // A FIFO opened as usual would wait for a writer for ever.
    const Result<LockStatus> locked = lock.Acquire(lock_path);
    EXPECT_EQ(locked.status, LockStatus::kCannotLock);
    EXPECT_EQ(locked.reason, "Cannot lock " + lock_path + ": " + c.cause);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(PathExists(dir.File("elsewhere")));
  }
}

TEST(FileLock, MissingFolderGivesAReason) {
  TempDir dir;
  const Result<LockStatus> locked = FileLock().Acquire(dir.File("none/x.lock"));
  EXPECT_EQ(locked.status, LockStatus::kCannotLock);
  EXPECT_EQ(locked.reason, "Cannot lock " + dir.File("none/x.lock") +
                               ": No such file or directory");
}

TEST(LockFileFor, NamesTheLockBesideTheFileThatThePathFinallyNames) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("dotfiles").c_str(), 0700), 0);
  WriteFileBytes(dir.File("dotfiles/velmo.ini"), "");
  ASSERT_EQ(symlink("dotfiles/velmo.ini", dir.File("a.ini").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("a.ini").c_str(), dir.File("b.ini").c_str()), 0);
  ASSERT_EQ(symlink("dotfiles/new.ini", dir.File("dangling.ini").c_str()), 0);
  const std::string real_lock = dir.File("dotfiles/velmo.ini.lock");
  struct Case {
    std::string path;
    std::string lock;
  } cases[] = {
      {dir.File("dotfiles/velmo.ini"), real_lock},
      {dir.File("a.ini"), real_lock},
      {dir.File("b.ini"), real_lock},  // a link to a link
      {dir.File("dangling.ini"), dir.File("dotfiles/new.ini.lock")},
      {dir.File("missing.ini"), dir.File("missing.ini.lock")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LockFileFor(c.path), c.lock);
  }
}

TEST(LockFileFor, ALongNameIsCutSoThatTheLockFileCanBeMade) {
  TempDir dir;
  const std::string name(254, 's');
  const std::string lock_path = LockFileFor(dir.File(name));
  EXPECT_EQ(lock_path, dir.File(std::string(250, 's') + ".lock"));
  FileLock lock;
  EXPECT_TRUE(lock.Acquire(lock_path).ok());
}

}  // namespace
}  // namespace brisk
