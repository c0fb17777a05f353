#include "io/file_access.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(ReadWholeFile, ReadsEveryByteIncludingNulAndLongLines) {
  TempDir dir;
  std::string bytes = "a\0b\r\n";
  bytes.push_back('\0');
  bytes += std::string(200000, 'x');
  WriteFileBytes(dir.File("f"), bytes);
  std::string read = "stale";
  const Result<ReadStatus> result = ReadWholeFile(dir.File("f"), read);
  EXPECT_EQ(result.status, ReadStatus::kOk);
  EXPECT_EQ(read, bytes);
}

TEST(ReadWholeFile, MissingFileOrFolderIsNotAnError) {
  TempDir dir;
  WriteFileBytes(dir.File("plain"), "x");
  for (const std::string& path :
       {dir.File("none"), dir.File("no/folder/f"), dir.File("plain/f")}) {
    SCOPED_TRACE(path);
    std::string read = "stale";
    const Result<ReadStatus> result = ReadWholeFile(path, read);
    EXPECT_EQ(result.status, ReadStatus::kMissing);
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(read, "");
  }
}

TEST(ReadWholeFile, FolderIsAFailureWithAReason) {
  TempDir dir;
  std::string read;
  const Result<ReadStatus> result = ReadWholeFile(dir.Path(), read);
  EXPECT_EQ(result.status, ReadStatus::kFailed);
  EXPECT_EQ(result.reason, "Cannot read " + dir.Path() + ": Is a directory");
}

TEST(ReadWholeFile, UnreadableFileIsAFailure) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  WriteFileBytes(dir.File("secret"), "x");
  ASSERT_EQ(chmod(dir.File("secret").c_str(), 0200), 0);
  const int status = testing::RunUnprivileged([&] {
    std::string read;
    return static_cast<int>(ReadWholeFile(dir.File("secret"), read).status);
  });
  EXPECT_EQ(status, static_cast<int>(ReadStatus::kFailed));
}

TEST(MakeFolders, CreatesEveryMissingFolderPrivately) {
  TempDir dir;
  const std::string deep = dir.File("a/b/c");
  EXPECT_TRUE(MakeFolders(deep).ok());
  struct stat st {};
  for (const std::string& folder : {dir.File("a"), dir.File("a/b"), deep}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  EXPECT_TRUE(MakeFolders(deep).ok());  // all there already
  EXPECT_TRUE(MakeFolders(deep + "/").ok());
}

TEST(MakeFolders, FileInTheWayIsReported) {
  TempDir dir;
  WriteFileBytes(dir.File("file"), "x");
  const Result<FolderStatus> made = MakeFolders(dir.File("file/sub"));
  EXPECT_EQ(made.status, FolderStatus::kCannotCreate);
  EXPECT_EQ(made.reason, "Cannot create the folder " + dir.File("file") +
                             ": Not a directory");
  EXPECT_EQ(ReadFileBytes(dir.File("file")), "x");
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
    _exit(other.Acquire(lock_path).ok() ? 0 : 1);
  }
  close(go[0]);
  FileLock lock;
  ASSERT_TRUE(lock.Acquire(lock_path).ok());
  ASSERT_TRUE(lock.Held());
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  // Were the lock not honoured the child would be done well within this.
  usleep(200 * 1000);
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

TEST(FileLock, MissingFolderGivesAReason) {
  TempDir dir;
  const Result<LockStatus> locked = FileLock().Acquire(dir.File("none/x.lock"));
  EXPECT_EQ(locked.status, LockStatus::kCannotLock);
  EXPECT_EQ(locked.reason, "Cannot lock " + dir.File("none/x.lock") +
                               ": No such file or directory");
}

}  // namespace
}  // namespace brisk
