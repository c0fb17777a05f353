/*
 * Runs the reading functions and MakeFolders on real files, links, devices and sockets, and
 * compares status, bytes and the exact reason text. Files are made in a TempDir that belongs to
 * one test or one case, so names can be used again without clashing. Several output strings start
 * with old text, which shows that a call replaces or clears them and does not append.
 */
#include "io/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
  // Added as a character, since a NUL inside a literal would end the string there.
  bytes.push_back('\0');
  // More than three of ReadFrom's 65536-byte buffers, so the bytes have to be joined from at least
  // four reads.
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
  // The first two paths fail with ENOENT, for the file and for its folder; the third uses a plain
  // file as a folder and fails with ENOTDIR.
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
  // Lets other users pass through the folder, so that the refusal comes from the mode of the file
  // itself.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  WriteFileBytes(dir.File("secret"), "x");
  // Write permission alone: even the owner may not read it.
  ASSERT_EQ(chmod(dir.File("secret").c_str(), 0200), 0);
  // Root can read a file whatever its mode, so the call is made without privileges and its status
  // brought back as an int.
  const int status = RunUnprivileged([&] {
    std::string read;
    return static_cast<int>(ReadWholeFile(dir.File("secret"), read).status);
  });
  EXPECT_EQ(status, static_cast<int>(ReadStatus::kFailed));
}

TEST(ReadWholeFile, OnlyARegularFileIsReadAndNothingElseBlocks) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and are handed the folder
    // instead.
    std::string (*make)(const TempDir& dir);
    const char* cause;
  } cases[] = {
      {"a FIFO without a writer",
       [](const TempDir& dir) {
         // With no writer, an ordinary blocking open for reading would hang the test here.
         mkfifo(dir.File("fifo").c_str(), 0600);
         return dir.File("fifo");
       },
       "it is a FIFO (named pipe), not a regular file"},
      {"a link to a FIFO",
       [](const TempDir& dir) {
         mkfifo(dir.File("fifo").c_str(), 0600);
         // The relative target is looked up from the folder of the link, so it names the FIFO
         // beside it.
         symlink("fifo", dir.File("link").c_str());
         return dir.File("link");
       },
       "it is a FIFO (named pipe), not a regular file"},
      {"/dev/zero, endless",
       [](const TempDir&) { return std::string("/dev/zero"); },
       "it is a character device, not a regular file"},
      {"/dev/urandom",
       [](const TempDir&) { return std::string("/dev/urandom"); },
       "it is a character device, not a regular file"},
      {"/dev/null", [](const TempDir&) { return std::string("/dev/null"); },
       "it is a character device, not a regular file"},
      {"a socket",
       [](const TempDir& dir) {
         const std::string path = dir.File("sock");
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address = {};
         address.sun_family = AF_UNIX;
         // copy adds no NUL; the zeroed address supplies it, as at most all but the last byte is
         // filled.
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         // Closing the descriptor leaves the socket's name in the folder, which is all that this
         // case needs.
         close(fd);
         return path;
       },
       "it is a socket, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because two of them create the name "fifo".
    TempDir dir;
    const std::string path = c.make(dir);
    std::string bytes = "old";
    const Result<ReadStatus> result = ReadWholeFile(path, bytes);
    EXPECT_EQ(result.status, ReadStatus::kNotRegular);
    EXPECT_EQ(result.reason, "Cannot read " + path + ": " + c.cause);
    EXPECT_EQ(bytes, "");
  }
}

TEST(ReadWholeFile, AFileLargerThanTheLimitIsRefusedWithoutReadingIt) {
  TempDir dir;
  struct Case {
    off_t size;
    ReadStatus expected;
  } cases[] = {
      {static_cast<off_t>(kMaxReadBytes), ReadStatus::kOk},
      {static_cast<off_t>(kMaxReadBytes) + 1, ReadStatus::kTooLarge},
      // Sparse: a read of it would take seconds and a gigabyte of memory.
      {off_t{1} << 30, ReadStatus::kTooLarge},
  };
  const std::string path = dir.File("big");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    WriteFileBytes(path, "");
    // Sets the size without writing data; the bytes read back as zeros.
    ASSERT_EQ(truncate(path.c_str(), c.size), 0);
    std::string bytes;
    const Result<ReadStatus> result = ReadWholeFile(path, bytes);
    EXPECT_EQ(result.status, c.expected);
    if (c.expected == ReadStatus::kOk) {
      EXPECT_EQ(bytes.size(), kMaxReadBytes);
    } else {
      EXPECT_EQ(bytes, "");
      // The exact size in the reason shows that the file was refused by its fstat size. A refusal
      // during the read would say "more than 1048576" instead.
      EXPECT_EQ(result.reason,
                "Cannot read " + path + ": it is " + std::to_string(c.size) +
                    " bytes long, larger than any file this program writes "
                    "(1048576 bytes at most)");
    }
  }
}

TEST(ReadWholeFile, TheLimitCanBeGiven) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), "12345");
  std::string bytes;
  // Five bytes fit a limit of five exactly; one less refuses them.
  EXPECT_EQ(ReadWholeFile(dir.File("f"), bytes, 5).status, ReadStatus::kOk);
  EXPECT_EQ(ReadWholeFile(dir.File("f"), bytes, 4).status,
            ReadStatus::kTooLarge);
}

// The descriptor a read hands back still reads the file it read after its
// name went to another file, and what was written into it meanwhile.
TEST(ReadWholeFile, TheHeldFileIsReadAgainAfterItsNameMoved) {
  TempDir dir;
  const std::string path = dir.File("f");
  WriteFileBytes(path, "first");
  std::string bytes;
  UniqueFd held;
  ASSERT_EQ(ReadWholeFile(path, bytes, kMaxReadBytes, nullptr, &held).status,
            ReadStatus::kOk);
  ASSERT_TRUE(held.IsOpen());
  // Written into in place, then another file renamed over its name.
  const int writer = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(writer, 0);
  // 11 is the length of "second save" without its closing NUL.
  ASSERT_EQ(write(writer, "second save", 11), 11);
  close(writer);
  WriteFileBytes(dir.File("g"), "the new file");
  // From here on the first file has lost its name and is reached through `held` alone.
  ASSERT_EQ(rename(dir.File("g").c_str(), path.c_str()), 0);

  EXPECT_EQ(ReadOpenFile(held.Get(), path, bytes).status, ReadStatus::kOk);
  EXPECT_EQ(bytes, "second save");
  EXPECT_EQ(ReadOpenFile(held.Get(), path, bytes, 5).status, ReadStatus::kTooLarge);
  EXPECT_EQ(bytes, "");
  // The number is kept beyond Reset, so that the next call meets a closed descriptor and its fstat
  // fails. Nothing may be opened in between, or the number could be in use again.
  const int closed = held.Get();
  held.Reset();
  EXPECT_EQ(ReadOpenFile(closed, path, bytes).status, ReadStatus::kFailed);

  // No descriptor is handed back for a read that failed.
  held.Reset(dup(1));
  // `held` goes in with an open descriptor, so this also shows that an earlier one is dropped when
  // the read fails.
  EXPECT_EQ(
      ReadWholeFile(dir.File("missing"), bytes, kMaxReadBytes, nullptr, &held)
          .status,
      ReadStatus::kMissing);
  EXPECT_FALSE(held.IsOpen());
  // The path now leads to the 12 bytes of "the new file". It is opened and then refused for its
  // size, and still no descriptor comes back.
  EXPECT_EQ(ReadWholeFile(path, bytes, 3, nullptr, &held).status,
            ReadStatus::kTooLarge);
  EXPECT_FALSE(held.IsOpen());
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
    // The umask can only take bits away from the mode given to mkdir, so group and others have
    // none under any umask.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  EXPECT_TRUE(MakeFolders(deep).ok());  // all there already
  EXPECT_TRUE(MakeFolders(deep + "/").ok());
}

TEST(MakeFolders, FileInTheWayIsReported) {
  TempDir dir;
  WriteFileBytes(dir.File("file"), "x");
  // The walk meets "file" before "file/sub", so the reason names the file in the way and not the
  // path asked for.
  const Result<FolderStatus> made = MakeFolders(dir.File("file/sub"));
  EXPECT_EQ(made.status, FolderStatus::kCannotCreate);
  EXPECT_EQ(made.reason, "Cannot create the folder " + dir.File("file") +
                             ": Not a directory");
  EXPECT_EQ(ReadFileBytes(dir.File("file")), "x");
}

}  // namespace
}  // namespace brisk
