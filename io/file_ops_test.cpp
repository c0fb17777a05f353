/*
 * Checks ReplaceFile and WriteNewFile on real files in temporary folders: what stands at the path
 * afterwards, which permissions and owner it has, and what the reason says. Tests that need a
 * failing step or a record of the calls pass a FailingFileOps, set up before the call it is to
 * affect; the others go through the real system calls. Most tests finish by listing the folder,
 * since a temporary file left behind is as much a failure as wrong contents. Checks of permissions
 * and ownership run part of their work in a child through RunUnprivileged, because root passes the
 * permission checks under test, and get its answer back as an exit status.
 */
#include "io/file_ops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// Uses lstat, so a symbolic link is reported as a link and not as what it points to. When the path
// is missing the expectation fails and the zeroed mode is returned, which matches no file type.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// readlink does not end the text with a null byte, so the string is built from the returned
// length. A path that is no link gives an empty string.
std::string LinkTarget(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

// One kind of target: how to make it, what ReplaceFile must answer, and
// what must hold afterwards.
struct TargetCase {
  const char* name;
  // Runs in a fresh folder and may return a path outside it, such as /dev/null.
  std::function<std::string(const TempDir&)> make;  // returns the path
  // Also settles the reason: kOk demands an empty one, any other status one that starts with
  // "Cannot open ". A row expecting kWriteFailed would therefore not fit this table.
  ReplaceStatus expected;
  // Gets the folder and the path that `make` returned, after ReplaceFile has run.
  std::function<void(const TempDir&, const std::string&)> check;
};

TEST(ReplaceFile, HandlesEveryKindOfTarget) {
  // The check lambdas hold this by reference, so it must be declared before the table and live as
  // long. The "\r\n" would show up any translation of line ends.
  const std::string kNew = "new contents\r\n";
  const TargetCase cases[] = {
      {"existing regular file",
       [](const TempDir& dir) {
         // The old text has 30 bytes and the new one 14: writing over the old file without cutting
         // it would leave a tail of 16 bytes.
         WriteFileBytes(dir.File("out.c"), "old contents, longer than new\n");
         return dir.File("out.c");
       },
       ReplaceStatus::kOk,
       [&](const TempDir& dir, const std::string&) {
         EXPECT_EQ(ReadFileBytes(dir.File("out.c")), kNew);
         // The list includes names that start with a dot, so a leftover temporary file would
         // appear here.
         EXPECT_EQ(FolderEntries(dir.Path()),
                   std::vector<std::string>{"out.c"});
       }},
      {"new file", [](const TempDir& dir) { return dir.File("fresh.asm"); },
       ReplaceStatus::kOk,
       [&](const TempDir& dir, const std::string&) {
         EXPECT_EQ(ReadFileBytes(dir.File("fresh.asm")), kNew);
         EXPECT_EQ(FolderEntries(dir.Path()),
                   std::vector<std::string>{"fresh.asm"});
       }},
      {"symbolic link to a file in another folder",
       [](const TempDir& dir) {
         mkdir(dir.File("real").c_str(), 0700);
         WriteFileBytes(dir.File("real/target.c"), "old\n");
         // A relative link counts from the folder that holds it, here the test folder and not the
         // process's current one.
         symlink("real/target.c", dir.File("link.c").c_str());
         return dir.File("link.c");
       },
       ReplaceStatus::kOk,
       [&](const TempDir& dir, const std::string& path) {
         EXPECT_TRUE(S_ISLNK(ModeOf(path)));
         EXPECT_EQ(LinkTarget(path), "real/target.c");
         EXPECT_EQ(ReadFileBytes(dir.File("real/target.c")), kNew);
         // The temporary file is made beside the file finally named, not beside the link, so this
         // is the folder where one could be left.
         EXPECT_EQ(FolderEntries(dir.File("real")),
                   std::vector<std::string>{"target.c"});
       }},
      {"chain of relative links",
       [](const TempDir& dir) {
         mkdir(dir.File("a").c_str(), 0700);
         mkdir(dir.File("b").c_str(), 0700);
         WriteFileBytes(dir.File("b/file"), "old\n");
         // Each link must be resolved from its own folder: "../b/file" seen from `a` is the file
         // in `b`, but seen from the test folder it would lead outside it.
         symlink("../b/file", dir.File("a/second").c_str());
         symlink("a/second", dir.File("first").c_str());
         return dir.File("first");
       },
       ReplaceStatus::kOk,
       [&](const TempDir& dir, const std::string&) {
         EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("first"))));
         EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("a/second"))));
         EXPECT_EQ(ReadFileBytes(dir.File("b/file")), kNew);
       }},
      {"dangling link creates the file it names",
       [](const TempDir& dir) {
         symlink("missing.c", dir.File("dangling.c").c_str());
         return dir.File("dangling.c");
       },
       ReplaceStatus::kOk,
       [&](const TempDir& dir, const std::string& path) {
         // The link itself stays, and the new file appears under the name it points to.
         EXPECT_TRUE(S_ISLNK(ModeOf(path)));
         EXPECT_EQ(ReadFileBytes(dir.File("missing.c")), kNew);
       }},
      {"link loop",
       [](const TempDir& dir) {
         // Each link names the other, so following them never reaches a file; the resolving has to
         // end with an error instead of circling.
         symlink("loop2", dir.File("loop1").c_str());
         symlink("loop1", dir.File("loop2").c_str());
         return dir.File("loop1");
       },
       ReplaceStatus::kCannotOpen,
       [&](const TempDir& dir, const std::string&) {
         EXPECT_EQ(FolderEntries(dir.Path()),
                   (std::vector<std::string>{"loop1", "loop2"}));
       }},
      {"folder",
       [](const TempDir& dir) {
         mkdir(dir.File("folder").c_str(), 0700);
         return dir.File("folder");
       },
       ReplaceStatus::kCannotOpen,
       [&](const TempDir& dir, const std::string& path) {
         EXPECT_TRUE(S_ISDIR(ModeOf(path)));
         // Looks inside the folder as well: a temporary file must be made neither in it nor beside
         // it.
         EXPECT_EQ(FolderEntries(path), std::vector<std::string>{});
         EXPECT_EQ(FolderEntries(dir.Path()),
                   std::vector<std::string>{"folder"});
       }},
      {"path ending in a slash",
       [](const TempDir& dir) { return dir.File("nofile/"); },
       ReplaceStatus::kCannotOpen,
       [&](const TempDir& dir, const std::string&) {
         // Neither a file "nofile" nor a folder of that name may be made from such a path.
         EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{});
       }},
      {"missing folder",
       [](const TempDir& dir) { return dir.File("no/such/folder/out.c"); },
       ReplaceStatus::kCannotOpen,
       [&](const TempDir& dir, const std::string&) {
         // Missing folders are not created on the way to the file.
         EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{});
       }},
      {"a file where a folder should be",
       [](const TempDir& dir) {
         WriteFileBytes(dir.File("plain"), "x");
         return dir.File("plain/out.c");
       },
       ReplaceStatus::kCannotOpen,
       [&](const TempDir& dir, const std::string&) {
         EXPECT_EQ(ReadFileBytes(dir.File("plain")), "x");
       }},
      {"empty path", [](const TempDir&) { return std::string(); },
       ReplaceStatus::kCannotOpen, [](const TempDir&, const std::string&) {}},
      {"device is written in place", [](const TempDir&) { return "/dev/null"; },
       ReplaceStatus::kOk,
       [](const TempDir&, const std::string& path) {
         // For root a rename over the device would succeed and leave a regular file in its place;
         // the type shows that the bytes went to the device itself.
         EXPECT_TRUE(S_ISCHR(ModeOf(path)));
       }},
      {"pipe without a reader fails instead of hanging",
       [](const TempDir& dir) {
         // Opening a FIFO for writing without O_NONBLOCK waits until somebody reads it; with the
         // flag the open fails with ENXIO, hence kCannotOpen.
         mkfifo(dir.File("fifo").c_str(), 0600);
         return dir.File("fifo");
       },
       ReplaceStatus::kCannotOpen,
       [](const TempDir&, const std::string& path) {
         EXPECT_TRUE(S_ISFIFO(ModeOf(path)));
       }},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row keeps the folder listings exact.
    TempDir dir;
    const std::string path = c.make(dir);
    const Result<ReplaceStatus> result = ReplaceFile(path, kNew);
    EXPECT_EQ(result.status, c.expected) << result.reason;
    if (c.expected == ReplaceStatus::kOk) {
      EXPECT_EQ(result.reason, "");
    } else {
      EXPECT_EQ(result.reason.rfind("Cannot open ", 0), 0u) << result.reason;
    }
    c.check(dir, path);
  }
}

TEST(ReplaceFile, ReasonsNameThePathAndTheSystemError) {
  TempDir dir;
  mkdir(dir.File("folder").c_str(), 0700);
  EXPECT_EQ(ReplaceFile(dir.File("folder"), "x").reason,
            "Cannot open " + dir.File("folder") + ": Is a directory");
  EXPECT_EQ(
      ReplaceFile(dir.File("none/out.c"), "x").reason,
      "Cannot open " + dir.File("none/out.c") + ": No such file or directory");
  // An empty path is shown as a pair of quotes, so that the message still has something where the
  // name belongs.
  EXPECT_EQ(ReplaceFile("", "x").reason,
            "Cannot open \"\": No such file or directory");
}

TEST(ReplaceFile, WritesIntoAPipeThatHasAReader) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for both directions, the FIFO needs no partner to open and counts as having a reader
  // when ReplaceFile opens it. O_NONBLOCK makes the read below return at once if nothing was
  // written; as this descriptor is a writer too, the read would otherwise wait for ever.
  const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const Result<ReplaceStatus> result = ReplaceFile(fifo, "through the pipe");
  EXPECT_EQ(result.status, ReplaceStatus::kOk) << result.reason;
  char buffer[64] = {};
  const ssize_t n = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0),
            "through the pipe");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"fifo"});
}

// The device opens without trouble and refuses the bytes, so the status is kWriteFailed and not
// kCannotOpen as for a path that cannot be opened.
TEST(ReplaceFile, FullDeviceReportsNoSpace) {
  const Result<ReplaceStatus> result = ReplaceFile("/dev/full", "bytes");
  EXPECT_EQ(result.status, ReplaceStatus::kWriteFailed);
  EXPECT_EQ(result.reason, "Cannot write /dev/full: No space left on device");
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
}

TEST(ReplaceFile, KeepsTheModeOfAnExistingFile) {
  TempDir dir;
  const std::string path = dir.File("out.c");
  // Under the common umask 022 a new file would get 0644, which is none of these, so a mode that
  // was not carried over is noticed.
  const mode_t modes[] = {0640, 0604, 0600, 0755};
  for (const mode_t mode : modes) {
    SCOPED_TRACE(mode);
    WriteFileBytes(path, "old");
    // Set by chmod, since a mode given at creation would be cut by the umask.
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_EQ(ReplaceFile(path, "new").status, ReplaceStatus::kOk);
    EXPECT_EQ(ModeOf(path) & 07777, mode);
    EXPECT_EQ(ReadFileBytes(path), "new");
  }
}

TEST(ReplaceFile, NewFileTakesTheUmask) {
  TempDir dir;
  // The kernel takes the umask from 0666: 0666 without the bits of 027 is 0640.
  const mode_t old_mask = umask(027);
  const Result<ReplaceStatus> result = ReplaceFile(dir.File("new.c"), "x");
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(old_mask);
  ASSERT_EQ(result.status, ReplaceStatus::kOk) << result.reason;
  EXPECT_EQ(ModeOf(dir.File("new.c")) & 07777, 0640u);
}

TEST(ReplaceFile, WritesATemporaryFileBesideTheTargetAndRenamesIt) {
  TempDir dir;
  const std::string path = dir.File("out.c");
  WriteFileBytes(path, "old");
  // Nothing is set to fail here; the object serves to record the calls.
  FailingFileOps ops;
  ASSERT_EQ(ReplaceFile(path, "new", ops).status, ReplaceStatus::kOk);
  // Written unnamed in the folder, and named once it is whole and flushed.
  ASSERT_EQ(ops.Linked().size(), 1u);
  const std::string temp = ops.Linked()[0];
  const std::string prefix = dir.Path() + "/.out.c.";
  EXPECT_EQ(temp.rfind(prefix, 0), 0u) << temp;
  // The name is the prefix, six characters that vary and the suffix, for example
  // ".out.c.Kill3d.brisk-tmp".
  EXPECT_EQ(temp.size(), prefix.size() + 6 + std::string(".brisk-tmp").size())
      << temp;
  EXPECT_TRUE(temp.ends_with(".brisk-tmp")) << temp;
  EXPECT_EQ(ops.Renamed(), std::vector<std::string>{temp});
  // The rename uses up the temporary name, so there is nothing left to unlink.
  EXPECT_EQ(ops.Unlinked(), std::vector<std::string>{});
  // The folder is flushed after the rename, so that the rename survives a
  // power cut.
  EXPECT_EQ(ops.Events(),
            (std::vector<std::string>{
                "open " + dir.Path(), "write", "fsync " + dir.Path(), "close",
                "link " + temp, "rename " + temp, "open " + dir.Path(),
                "fsync " + dir.Path(), "close"}));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.c"});
}

TEST(ReplaceFile, NamesUpToTheLongestTheFolderAllowsCanBeWritten) {
  // The temporary name is longer than the target's: a plain prefix and
  // suffix would exceed NAME_MAX from 238 bytes on.
  for (const size_t length :
       {size_t{200}, size_t{237}, size_t{238}, size_t{248}, size_t{255}}) {
    // The plain temporary name adds 18 bytes: two dots, six characters and the ten of
    // ".brisk-tmp". 237 + 18 is 255, which just fits; 238 + 18 is 256 and has to be shortened.
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string path = dir.File(std::string(length, 'L'));
    for (const char* bytes : {"first\n", "second\n"}) {  // new, then existing
      const Result<ReplaceStatus> result = ReplaceFile(path, bytes);
      ASSERT_EQ(result.status, ReplaceStatus::kOk) << result.reason;
      EXPECT_EQ(ReadFileBytes(path), bytes);
    }
    EXPECT_EQ(FolderEntries(dir.Path()),
              std::vector<std::string>{std::string(length, 'L')});
  }
}

TEST(ReplaceFile, RemovesTheTemporaryFilesOfDeadWritersOnly) {
  TempDir dir;
  const std::string dead = dir.File(".out.c.Kill3d.brisk-tmp");
  // Left by a writer of another target: the clean-up covers the whole folder, not just leftovers
  // of the file being replaced.
  const std::string other_dead = dir.File(".main.asm.Kill4d.brisk-tmp");
  const std::string live = dir.File(".out.c.Busy5e.brisk-tmp");
  // Shares the start of the name but not the ending of a temporary file, so it must stay although
  // nobody locks it.
  const std::string base = dir.File(".out.c.brisk-base");
  for (const std::string& path : {dead, other_dead, live, base})
    WriteFileBytes(path, "partial");
  // A writer at work holds its file's lock, however young or old the file.
  const int held = open(live.c_str(), O_WRONLY);
  ASSERT_GE(held, 0);
  // flock locks belong to the open file, not to the process, so this lock also holds against a
  // second open made by ReplaceFile in this same process.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ASSERT_EQ(ReplaceFile(dir.File("out.c"), "new").status, ReplaceStatus::kOk);
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{".out.c.Busy5e.brisk-tmp",
                                      ".out.c.brisk-base", "out.c"}));
  close(held);
}

// Links, FIFOs, devices and folders at a path that is not followed are
// replaced by a regular file, and what a link points to is never touched.
TEST(ReplaceFile, APathNotFollowedIsReplacedWhateverStandsThere) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&, const std::string&)> plant;
  } cases[] = {
      {"a symbolic link",
       [](const TempDir& dir, const std::string& path) {
         ASSERT_EQ(symlink("victim", path.c_str()), 0);
         (void)dir;
       }},
      {"a hard link",
       [](const TempDir& dir, const std::string& path) {
         // The path and the victim are now one file with two names. Writing through the path would
         // change the victim; the rename merely takes the name away.
         ASSERT_EQ(link(dir.File("victim").c_str(), path.c_str()), 0);
       }},
      {"a FIFO",
       [](const TempDir&, const std::string& path) {
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       }},
      {"an empty folder",
       [](const TempDir&, const std::string& path) {
         // A file cannot be renamed over a folder: the first rename fails with EISDIR, the empty
         // folder is removed and the rename is tried again.
         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File("victim"), "keep me");
    const std::string path = dir.File(".kept");
    c.plant(dir, path);
    ReplaceOptions options;
    options.follow_links = false;
    const Result<ReplaceStatus> r =
        ReplaceFile(path, "new", RealFileOps(), options);
    EXPECT_EQ(r.status, ReplaceStatus::kOk) << r.reason;
    EXPECT_TRUE(S_ISREG(ModeOf(path)));
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(ReadFileBytes(dir.File("victim")), "keep me");
    struct stat st {};
    ASSERT_EQ(stat(dir.File("victim").c_str(), &st), 0);
    // Matters for the hard link, where the count goes from two back to one once the path names a
    // file of its own.
    EXPECT_EQ(st.st_nlink, 1u);
  }
  // A folder with anything in it stays, and says so.
  TempDir dir;
  const std::string path = dir.File(".kept");
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  WriteFileBytes(path + "/inside", "x");
  ReplaceOptions options;
  options.follow_links = false;
  // Here the rmdir fails as well, so the second rename is not tried and the temporary file is
  // discarded.
  EXPECT_EQ(ReplaceFile(path, "new", RealFileOps(), options).status,
            ReplaceStatus::kWriteFailed);
  EXPECT_EQ(ReadFileBytes(path + "/inside"), "x");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{".kept"});
}

// A new file never replaces anything: it takes the first free name.
TEST(WriteNewFile, TakesTheFirstNameAtWhichNothingStands) {
  TempDir dir;
  // Gives a.orig, a.1.orig, a.2.orig and so on. WriteNewFile asks for number 0 more than once, so
  // the same number must give the same name.
  const auto name = [&](unsigned i) {
    return dir.File(i == 0 ? "a.orig" : "a." + std::to_string(i) + ".orig");
  };
  WriteFileBytes(dir.File("victim"), "keep me");
  WriteFileBytes(name(0), "first backup");
  // With the file above, the link, the FIFO and the folder take names 0 to 3. Linking to any of
  // them fails with EEXIST, which moves the search on to a.4.orig.
  ASSERT_EQ(symlink("victim", name(1).c_str()), 0);
  ASSERT_EQ(mkfifo(name(2).c_str(), 0600), 0);
  ASSERT_EQ(mkdir(name(3).c_str(), 0700), 0);
  std::string chosen;
  FailingFileOps ops;
  const Result<ReplaceStatus> r =
      WriteNewFile(name, 10, "second backup", 0640, chosen, ops);
  ASSERT_EQ(r.status, ReplaceStatus::kOk) << r.reason;
  EXPECT_EQ(chosen, name(4));
  EXPECT_EQ(ReadFileBytes(name(4)), "second backup");
  // The mode is set on the open file, so it comes out exactly as asked, without the umask.
  EXPECT_EQ(ModeOf(name(4)) & 07777, 0640u);
  EXPECT_EQ(ReadFileBytes(name(0)), "first backup");
  EXPECT_EQ(ReadFileBytes(dir.File("victim")), "keep me");
  EXPECT_TRUE(S_ISLNK(ModeOf(name(1))));
  EXPECT_TRUE(S_ISFIFO(ModeOf(name(2))));
  // A rename would replace what stands at the name; the file is put in place by a link, which
  // cannot.
  EXPECT_EQ(ops.Renamed(), std::vector<std::string>{});
  // The victim, the four taken names and the new file make six.
  EXPECT_EQ(FolderEntries(dir.Path()).size(), 6u);  // no temporary file left
  // With every name taken, nothing is written.
  EXPECT_EQ(WriteNewFile(name, 4, "third", 0600, chosen).status,
            ReplaceStatus::kWriteFailed);
  // Four tries cover names 0 to 3, so the file written for the attempt is discarded and the same
  // six entries remain.
  EXPECT_EQ(FolderEntries(dir.Path()).size(), 6u);
}

TEST(ReplaceFile, AFolderThatCannotBeFlushedIsReported) {
  struct Case {
    int error;
    ReplaceStatus expected;
  } cases[] = {
      {EIO, ReplaceStatus::kWriteFailed},
      // File systems that cannot flush a folder say so; nothing is wrong.
      {EINVAL, ReplaceStatus::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    const std::string path = dir.File("out.c");
    WriteFileBytes(path, "old");
    FailingFileOps ops;
    // Affects the flush of the folder after the rename; the flush of the file before it has to
    // succeed for the replacement to get that far.
    ops.FailFolderFsync(c.error);
    const Result<ReplaceStatus> result = ReplaceFile(path, "new", ops);
    EXPECT_EQ(result.status, c.expected);
    if (c.expected != ReplaceStatus::kOk) {
      EXPECT_EQ(result.reason,
                "Cannot flush the folder " + dir.Path() + " after replacing " +
                    path +
                    ": Input/output error (the new file is in place, but a "
                    "power cut could still lose it)");
    }
    // Holds for both rows: the rename is already done when the folder is flushed, so even the
    // reported failure leaves the new contents.
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.c"});
  }
}

TEST(ReplaceFile, ContinuesAfterShortAndInterruptedWrites) {
  TempDir dir;
  std::string bytes;
  // The letters repeat every 26 bytes, so a piece of seven that was skipped or written twice would
  // shift all that follows.
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>('a' + i % 26);
  FailingFileOps ops;
  // 20000 is 2857 times 7 and one more, so the last write carries a single byte.
  ops.LimitWriteSize(7);
  ops.InterruptWrites(3);
  const Result<ReplaceStatus> result =
      ReplaceFile(dir.File("out.c"), bytes, ops);
  EXPECT_EQ(result.status, ReplaceStatus::kOk) << result.reason;
  EXPECT_EQ(ReadFileBytes(dir.File("out.c")), bytes);
  // The contents alone show the result; the count shows that no byte was accepted twice on the
  // way.
  EXPECT_EQ(ops.BytesWritten(), bytes.size());
}

// A failure injected into one step of the replacement.
struct FailureCase {
  const char* name;
  // Sets the failure on a fresh FailingFileOps before ReplaceFile runs.
  std::function<void(FailingFileOps&)> arm;
  ReplaceStatus expected;
  const char* reason_start;  // before the path
  const char* reason_end;    // after the path
};

TEST(ReplaceFile, FailureLeavesTheOldFileWholeAndNoTemporaryFile) {
  const FailureCase cases[] = {
      {"disk fills up part way",
       [](FailingFileOps& ops) { ops.FailWritesAfter(5, ENOSPC); },
       ReplaceStatus::kWriteFailed, "Cannot write ",
       ": No space left on device"},
      {"first write fails",
       [](FailingFileOps& ops) { ops.FailWritesAfter(0, EIO); },
       ReplaceStatus::kWriteFailed, "Cannot write ", ": Input/output error"},
      {"short writes then the disk is full",
       [](FailingFileOps& ops) {
         // With both set, the failure comes after several short writes have succeeded, so part of
         // the new text is already in the temporary file.
         ops.LimitWriteSize(2);
         ops.FailWritesAfter(9, ENOSPC);
       },
       ReplaceStatus::kWriteFailed, "Cannot write ",
       ": No space left on device"},
      {"flush fails", [](FailingFileOps& ops) { ops.FailFsync(EIO); },
       ReplaceStatus::kWriteFailed, "Cannot write ", ": Input/output error"},
      {"close fails", [](FailingFileOps& ops) { ops.FailClose(EDQUOT); },
       ReplaceStatus::kWriteFailed, "Cannot write ", ": Disk quota exceeded"},
      {"rename fails", [](FailingFileOps& ops) { ops.FailRename(EXDEV); },
       ReplaceStatus::kWriteFailed, "Cannot replace ",
       ": Invalid cross-device link"},
      {"temporary file cannot be created",
       [](FailingFileOps& ops) { ops.FailOpen(ENOSPC); },
       ReplaceStatus::kCannotOpen, "Cannot open ", ": No space left on device"},
  };
  const std::string kOld = "the old file, every byte of it\n";
  // Must be longer than the largest limit in the table, nine bytes, or the failure would never be
  // reached.
  const std::string kNew = "a new file that is long enough to fail in\n";
  for (const FailureCase& c : cases) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(c.name) +
                   (existing ? ", existing file" : ", new file"));
      TempDir dir;
      const std::string path = dir.File("out.c");
      if (existing) WriteFileBytes(path, kOld);
      FailingFileOps ops;
      c.arm(ops);
      const Result<ReplaceStatus> result = ReplaceFile(path, kNew, ops);
      EXPECT_EQ(result.status, c.expected);
      // Compares the whole text, so it also fails if a note about a temporary file left behind was
      // added to the reason.
      EXPECT_EQ(result.reason, c.reason_start + path + c.reason_end);
      if (existing) {
        EXPECT_EQ(ReadFileBytes(path), kOld);
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.c"});
      } else {
        // A failed first write must not leave an empty or partial file under the target's name.
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{});
      }
    }
  }
}

TEST(ReplaceFile, ANewFileThatRootWritesIntoAUsersFolderIsTheirs) {
  if (!RunningAsRoot()) {
    GTEST_SKIP() << "needs root: it checks what a run under sudo creates in "
                    "another user's folder";
  }
  constexpr uid_t kNobody = 65534;
  TempDir dir;
  // Lets other users pass through the test folder to reach the project folder in it.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string folder = dir.File("project");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
  const std::string path = folder + "/main.c";
  ASSERT_EQ(ReplaceFile(path, "first").status, ReplaceStatus::kOk);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  // The user can replace it again, as with any file of theirs.
  const int status = RunUnprivileged([&] {
    // This takes the path for an existing file, which is refused unless the caller may write the
    // file; it succeeds because the file was given to the user.
    return ReplaceFile(path, "second").status == ReplaceStatus::kOk ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(path), "second");
  // In a folder of root's own, root's file stays root's.
  ASSERT_EQ(ReplaceFile(dir.File("root.c"), "x").status, ReplaceStatus::kOk);
  ASSERT_EQ(stat(dir.File("root.c").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
}

TEST(ReplaceFile, RefusesAFileWithoutWritePermission) {
  TempDir dir;
  // The child may be "nobody": it needs to reach and write the folder.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const std::string path = dir.File("readonly.c");
  WriteFileBytes(path, "protected");
  // The folder lets anyone write, so a rename would succeed; the refusal has to come from the
  // check of the file's own permission.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The status travels as the child's exit status, which works because the enum's values are
  // small.
  const int status = RunUnprivileged(
      [&] { return static_cast<int>(ReplaceFile(path, "changed").status); });
  EXPECT_EQ(status, static_cast<int>(ReplaceStatus::kCannotOpen));
  EXPECT_EQ(ReadFileBytes(path), "protected");
  EXPECT_EQ(ModeOf(path) & 07777, 0444u);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"readonly.c"});
}

TEST(ReplaceFile, RefusesAFolderWithoutWritePermission) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string folder = dir.File("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // Writable in itself, but it cannot be replaced safely in this folder.
  WriteFileBytes(folder + "/out.c", "old");
  ASSERT_EQ(chmod((folder + "/out.c").c_str(), 0666), 0);
  // Done last, since the file could not be created in the folder afterwards. 0555 denies writing
  // to the owner too, so the test also holds when the child runs as the same user.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const int status = RunUnprivileged([&] {
    // The two cases are refused at the same step, creating the temporary file, although the
    // existing file itself could be written.
    const bool existing_refused =
        ReplaceFile(folder + "/out.c", "new").status ==
        ReplaceStatus::kCannotOpen;
    const bool new_refused = ReplaceFile(folder + "/other.c", "new").status ==
                             ReplaceStatus::kCannotOpen;
    return existing_refused && new_refused ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(folder + "/out.c"), "old");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"out.c"});
}

}  // namespace
}  // namespace brisk
