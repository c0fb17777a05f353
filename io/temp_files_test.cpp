/*
 * Exercises the temporary file names as plain strings first, then the creation, naming and removal
 * of such files in a TempDir. The removal tests rest on flock: a lock belongs to the open file,
 * not to the process, so a descriptor held by the test itself plays the part of another live
 * writer, and closing it plays that writer's death. FolderEntries is compared with the names
 * expected afterwards, so a file wrongly left or wrongly removed both show up.
 */
#include "io/temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

TEST(TempFileName, IsHiddenBesideTheTargetAndRecognisedAsOurs) {
  const std::string temp = TempFileName("/work/fw/main.c", 255);
  ASSERT_TRUE(temp.starts_with("/work/fw/.main.c.")) << temp;
  ASSERT_TRUE(temp.ends_with(".brisk-tmp")) << temp;
  // Six random characters and the ten bytes of ".brisk-tmp" follow the second dot.
  EXPECT_EQ(temp.size(), std::string("/work/fw/.main.c.").size() + 6 + 10);
  const std::string name = temp.substr(temp.rfind('/') + 1);
  EXPECT_TRUE(IsTempFileName(name));
  EXPECT_TRUE(IsTempFileName(name, "main.c"));
  EXPECT_FALSE(IsTempFileName(name, "main.asm"));
  // The same arguments must not give the same name twice: RandomPart mixes a counter into its
  // hash, so the name changes even when the clock has not moved between the calls.
  EXPECT_NE(TempFileName("/work/fw/main.c", 255), temp);
  EXPECT_TRUE(TempFileName("main.c", 255).starts_with(".main.c."));
}

TEST(TempFileName, NeverExceedsTheLongestNameTheFolderAllows) {
  for (const size_t name_max : {size_t{255}, size_t{40}}) {
    // The fixed parts take 18 bytes, so with 40 allowed a name of up to 22 bytes stays whole and
    // one of 23 to 40 is cut; with 255 the limit is 237. The loop crosses that edge for both.
    for (size_t length = 1; length <= name_max; ++length) {
      SCOPED_TRACE(std::to_string(name_max) + "/" + std::to_string(length));
      const std::string target(length, 'n');
      const std::string temp = TempFileName("/f/" + target, name_max);
      const std::string name = temp.substr(3);
      EXPECT_LE(name.size(), name_max);
      // The check must shorten the target the same way as the maker did, so it gets the same
      // name_max; with another one the two stems of a long name would differ.
      EXPECT_TRUE(IsTempFileName(name, target, name_max)) << name;
    }
  }
}

TEST(TempFileName, AShortenedNameKeepsWholeCharacters) {
  // "é" is two bytes; the cut falls in the middle of one of them.
  std::string target;
  while (target.size() < 250) target += "\xC3\xA9";
  // Room is left for 237 bytes of the 250. Byte 237 is the second half of an "é", so the cut steps
  // back to 236 and the whole name has 254 bytes.
  const std::string temp = TempFileName(target, 255);
  EXPECT_LE(temp.size(), 255u);
  // Takes off the leading dot, the dot before the random part, the six random characters and the
  // ten of the suffix.
  const std::string stem = temp.substr(1, temp.size() - 1 - 1 - 6 - 10);
  ASSERT_FALSE(stem.empty());
  EXPECT_EQ(stem.size() % 2, 0u) << stem.size();
  EXPECT_EQ(target.substr(0, stem.size()), stem);
}

// No target name is passed, so only the form counts. The random part is found by counting back
// from the suffix: with five or seven characters there, the byte where the dot must stand is
// another one, and the name is refused.
TEST(IsTempFileName, TellsOurFilesFromEveryOtherName) {
  struct Case {
    const char* name;
    bool ours;
  } cases[] = {
      {".out.c.Ab3xY9.brisk-tmp", true},
      {".velmo.ini.000000.brisk-tmp", true},
      {".a.b.c.ZZZZZZ.brisk-tmp", true},
      {".out.c.brisk-base", false},       // the base kept for regeneration
      {".out.c.Ab3xY9", false},           // another program's temporary file
      {"out.c.Ab3xY9.brisk-tmp", false},  // not hidden
      {".out.c.Ab3-Y9.brisk-tmp", false},
      {".out.c.Ab3xY.brisk-tmp", false},
      {".out.c.Ab3xY99.brisk-tmp", false},  // seven random characters
      {"..Ab3xY9.brisk-tmp", false},        // no name
      {".out.c.Ab3xY9.brisk-tmpx", false},
      {".out.c.swp", false},
      {"velmo.ini.lock", false},
      {".brisk-tmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsTempFileName(c.name), c.ours);
  }
}

// A writer's temporary file is locked for as long as the writer lives:
// only the files whose lock can be taken are removed, whatever their age.
TEST(RemoveDeadTempFiles, RemovesOnlyOurFilesThatNoWriterHolds) {
  // The kinds fail at different steps: a link at the open (O_NOFOLLOW), a folder and a FIFO at the
  // test for a regular file, a held file at the lock.
  struct Entry {
    const char* name;
    enum { kFile, kHeld, kLink, kFolder, kFifo } kind;
    bool removed;
  } entries[] = {
      {".out.c.DEADaa.brisk-tmp", Entry::kFile, true},
      {".main.asm.DEADbb.brisk-tmp", Entry::kFile, true},
      {".out.c.LIVEcc.brisk-tmp", Entry::kHeld, false},
      {".out.c.LINKdd.brisk-tmp", Entry::kLink, false},
      {".out.c.FOLDee.brisk-tmp", Entry::kFolder, false},
      {".out.c.FIFOff.brisk-tmp", Entry::kFifo, false},
      {".out.c.brisk-base", Entry::kFile, false},
      {".out.c.DEADaa", Entry::kFile, false},
      {"out.c", Entry::kFile, false},
  };
  TempDir dir;
  WriteFileBytes(dir.File("target"), "");
  std::vector<std::string> kept = {"target"};
  std::vector<int> held;
  for (const Entry& e : entries) {
    const std::string path = dir.File(e.name);
    switch (e.kind) {
      case Entry::kFile:
        WriteFileBytes(path, "x");
        break;
      case Entry::kHeld: {
        WriteFileBytes(path, "x");
        // The lock is taken through an open of its own, so it conflicts with the one that
        // RemoveDeadTempFiles tries, although both are in this process.
        const int fd = open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        held.push_back(fd);
        break;
      }
      case Entry::kLink:
        // The link leads to a file that exists, so it is O_NOFOLLOW that stops the open and not a
        // dangling link.
        ASSERT_EQ(symlink("target", path.c_str()), 0);
        break;
      case Entry::kFolder:
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        break;
      case Entry::kFifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    }
    // Age plays no part: every file is as new as can be.
    if (!e.removed) kept.push_back(e.name);
  }
  // The comparison with FolderEntries depends on the order.
  std::sort(kept.begin(), kept.end());
  FailingFileOps ops;
  EXPECT_EQ(RemoveDeadTempFiles(dir.Path(), {}, ops), 2u);
  EXPECT_EQ(ops.Unlinked().size(), 2u);
  EXPECT_EQ(FolderEntries(dir.Path()), kept);
  // Once its writer is gone, the held one goes too.
  for (const int fd : held) close(fd);
  EXPECT_EQ(RemoveDeadTempFiles(dir.Path()), 1u);
}

TEST(RemoveDeadTempFiles, ForOneTargetLeavesTheOthers) {
  TempDir dir;
  WriteFileBytes(dir.File(".velmo.ini.AAAAAA.brisk-tmp"), "");
  WriteFileBytes(dir.File(".velmo.ini.BBBBBB.brisk-tmp"), "");
  WriteFileBytes(dir.File(".out.c.CCCCCC.brisk-tmp"), "");
  EXPECT_EQ(RemoveDeadTempFiles(dir.Path(), "velmo.ini"), 2u);
  EXPECT_EQ(FolderEntries(dir.Path()),
            std::vector<std::string>{".out.c.CCCCCC.brisk-tmp"});
  // A folder that cannot be opened counts as nothing removed, not as an error.
  EXPECT_EQ(RemoveDeadTempFiles(dir.File("none")), 0u);
}

// A temporary file is locked from the moment it exists until it is gone,
// named or not, so no other writer ever takes it for a dead one's.
TEST(CreateTempFile, IsLockedFromBeforeItHasANameUntilItIsClosed) {
  TempDir dir;
  const std::string target = dir.File("out.c");
  TempFile temp;
  ASSERT_EQ(CreateTempFile(target, 0600, RealFileOps(), temp), 0);
  // Holds only where the folder's file system has O_TMPFILE and /proc/self/fd can be used; the
  // fallback of CreateTempFile would already show a named file here.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{});
  ASSERT_EQ(write(temp.fd, "data", 4), 4);
  ASSERT_EQ(NameTempFile(target, RealFileOps(), temp), 0);
  const std::string name = temp.path.substr(temp.path.rfind('/') + 1);
  EXPECT_TRUE(IsTempFileName(name, "out.c")) << name;
  EXPECT_EQ(ReadFileBytes(temp.path), "data");
  // The lock was taken while the file had no name and stays with the file through the link, so the
  // new name is never seen unlocked.
  EXPECT_EQ(RemoveDeadTempFiles(dir.Path()), 0u);
  EXPECT_TRUE(PathExists(temp.path));
  // This is the only descriptor of the file, so closing it gives up the lock and the name turns
  // into a leftover.
  close(temp.fd);
  EXPECT_EQ(RemoveDeadTempFiles(dir.Path()), 1u);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace brisk
