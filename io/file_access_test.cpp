#include "io/file_access.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

TEST(ReadWholeFile, ReadsEveryByteIncludingNulAndLongLines) {
  TempDir dir;
  std::string bytes = "a\0b\r\n";
  bytes.push_back('\0');
  bytes += std::string(200000, 'x');
  WriteFileBytes(dir.File("f"), bytes);
  const ReadResult result = ReadWholeFile(dir.File("f"));
  EXPECT_EQ(result.status, ReadStatus::kOk);
  EXPECT_EQ(result.bytes, bytes);
}

TEST(ReadWholeFile, MissingFileOrFolderIsNotAnError) {
  TempDir dir;
  WriteFileBytes(dir.File("plain"), "x");
  for (const std::string& path :
       {dir.File("none"), dir.File("no/folder/f"), dir.File("plain/f")}) {
    SCOPED_TRACE(path);
    const ReadResult result = ReadWholeFile(path);
    EXPECT_EQ(result.status, ReadStatus::kMissing);
    EXPECT_EQ(result.reason, "");
  }
}

TEST(ReadWholeFile, FolderIsAFailureWithAReason) {
  TempDir dir;
  const ReadResult result = ReadWholeFile(dir.Path());
  EXPECT_EQ(result.status, ReadStatus::kFailed);
  EXPECT_EQ(result.reason, "Cannot read " + dir.Path() + ": Is a directory");
}

TEST(ReadWholeFile, UnreadableFileIsAFailure) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  WriteFileBytes(dir.File("secret"), "x");
  ASSERT_EQ(chmod(dir.File("secret").c_str(), 0200), 0);
  const int status = RunUnprivileged([&] {
    return static_cast<int>(ReadWholeFile(dir.File("secret")).status);
  });
  EXPECT_EQ(status, static_cast<int>(ReadStatus::kFailed));
}

TEST(MakeFolders, CreatesEveryMissingFolderPrivately) {
  TempDir dir;
  const std::string deep = dir.File("a/b/c");
  EXPECT_EQ(MakeFolders(deep), "");
  struct stat st {};
  for (const std::string& folder : {dir.File("a"), dir.File("a/b"), deep}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  EXPECT_EQ(MakeFolders(deep), "");  // all there already
  EXPECT_EQ(MakeFolders(deep + "/"), "");
}

TEST(MakeFolders, FileInTheWayIsReported) {
  TempDir dir;
  WriteFileBytes(dir.File("file"), "x");
  EXPECT_EQ(
      MakeFolders(dir.File("file/sub")),
      "Cannot create the folder " + dir.File("file") + ": Not a directory");
  EXPECT_EQ(ReadFileBytes(dir.File("file")), "x");
}

TEST(FolderOf, GivesTheFolderPart) {
  EXPECT_EQ(FolderOf("/home/u/.config/velmo.ini"), "/home/u/.config");
  EXPECT_EQ(FolderOf("/velmo.ini"), "/");
  EXPECT_EQ(FolderOf("velmo.ini"), ".");
  EXPECT_EQ(FolderOf("a/b"), "a");
}

// Whether process `pid` waits for a lock: the kernel lists each waiter in
// /proc/locks as "<n>: -> FLOCK ADVISORY WRITE <pid> <device:inode> ...".
bool WaitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, arrow, type, mode, access;
    long holder = 0;
    if (fields >> number >> arrow >> type >> mode >> access >> holder &&
        arrow == "->" && holder == pid) {
      return true;
    }
  }
  return false;
}

TEST(FileLock, SecondProcessWaitsUntilTheFirstReleases) {
  TempDir dir;
  const std::string lock_path = dir.File("x.lock");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // Forked before the lock is taken: a child that inherited the locked
  // descriptor would share the lock instead of waiting for it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(2);
    FileLock other;
    _exit(other.Acquire(lock_path).empty() ? 0 : 1);
  }
  close(go[0]);
  FileLock lock;
  ASSERT_EQ(lock.Acquire(lock_path), "");
  ASSERT_TRUE(lock.Held());
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  // The kernel shows the child waiting for the lock; were the lock not
  // honoured, the child would take it and end instead.
  int status = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool waiting = false;
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0)
        << "the second process did not wait for the lock";
    waiting = WaitsForALock(child);
    if (!waiting) usleep(1000);
  }
  EXPECT_TRUE(waiting) << "the second process was not seen waiting in "
                          "/proc/locks";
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
    if (!lock.Acquire(lock_path).empty()) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  FileLock lock;
  EXPECT_EQ(lock.Acquire(lock_path), "");
}

TEST(FileLock, MissingFolderGivesAReason) {
  TempDir dir;
  EXPECT_EQ(
      FileLock().Acquire(dir.File("none/x.lock")),
      "Cannot lock " + dir.File("none/x.lock") + ": No such file or directory");
}

}  // namespace
}  // namespace brisk
