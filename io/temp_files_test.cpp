#include "io/temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "testing/failing_file_ops.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// Dates the file `path` back by `age` (without following a link).
void MakeOld(const std::string& path, std::chrono::seconds age) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= age.count();
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
      << path;
}

TEST(TempFileName, IsHiddenBesideTheTargetAndRecognisedAsOurs) {
  const std::string temp = TempFileName("/work/fw/main.c", 255);
  ASSERT_TRUE(temp.starts_with("/work/fw/.main.c.")) << temp;
  ASSERT_TRUE(temp.ends_with(".brisk-tmp")) << temp;
  EXPECT_EQ(temp.size(), std::string("/work/fw/.main.c.").size() + 6 + 10);
  const std::string name = temp.substr(temp.rfind('/') + 1);
  EXPECT_TRUE(IsTempFileName(name));
  EXPECT_TRUE(IsTempFileName(name, "main.c"));
  EXPECT_FALSE(IsTempFileName(name, "main.asm"));
  EXPECT_NE(TempFileName("/work/fw/main.c", 255), temp);
  EXPECT_TRUE(TempFileName("main.c", 255).starts_with(".main.c."));
}

TEST(TempFileName, NeverExceedsTheLongestNameTheFolderAllows) {
  for (const size_t name_max : {size_t{255}, size_t{40}}) {
    for (size_t length = 1; length <= name_max; ++length) {
      SCOPED_TRACE(std::to_string(name_max) + "/" + std::to_string(length));
      const std::string target(length, 'n');
      const std::string temp = TempFileName("/f/" + target, name_max);
      const std::string name = temp.substr(3);
      EXPECT_LE(name.size(), name_max);
      EXPECT_TRUE(IsTempFileName(name, target, name_max)) << name;
    }
  }
}

TEST(TempFileName, AShortenedNameKeepsWholeCharacters) {
  // "é" is two bytes; the cut falls in the middle of one of them.
  std::string target;
  while (target.size() < 250) target += "\xC3\xA9";
  const std::string temp = TempFileName(target, 255);
  EXPECT_LE(temp.size(), 255u);
  const std::string stem = temp.substr(1, temp.size() - 1 - 1 - 6 - 10);
  ASSERT_FALSE(stem.empty());
  EXPECT_EQ(stem.size() % 2, 0u) << stem.size();
  EXPECT_EQ(target.substr(0, stem.size()), stem);
}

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

TEST(RemoveStaleTempFiles, RemovesOnlyOurOldFiles) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  struct Entry {
    const char* name;
    enum { kFile, kLink, kFolder } kind;
    seconds age;
    bool removed;
  } entries[] = {
      {".out.c.OLDaaa.brisk-tmp", Entry::kFile, minutes(6), true},
      {".main.asm.OLDbbb.brisk-tmp", Entry::kFile, minutes(60), true},
      {".out.c.NEWccc.brisk-tmp", Entry::kFile, seconds(30), false},
      {".out.c.OLDlnk.brisk-tmp", Entry::kLink, minutes(60), false},
      {".out.c.OLDdir.brisk-tmp", Entry::kFolder, minutes(60), false},
      {".out.c.brisk-base", Entry::kFile, minutes(60), false},
      {".out.c.OLDaaa", Entry::kFile, minutes(60), false},
      {"out.c", Entry::kFile, minutes(60), false},
  };
  TempDir dir;
  WriteFileBytes(dir.File("target"), "");
  std::vector<std::string> kept;
  for (const Entry& e : entries) {
    const std::string path = dir.File(e.name);
    if (e.kind == Entry::kFile) WriteFileBytes(path, "x");
    if (e.kind == Entry::kLink) {
      ASSERT_EQ(symlink("target", path.c_str()), 0);
    }
    if (e.kind == Entry::kFolder) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    MakeOld(path, e.age);
    if (!e.removed) kept.push_back(e.name);
  }
  kept.push_back("target");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(RemoveStaleTempFiles(dir.Path(), kStaleTempAge), 2u);
  EXPECT_EQ(FolderEntries(dir.Path()), kept);
  EXPECT_TRUE(PathExists(dir.File("target")));
}

TEST(RemoveStaleTempFiles, ForOneTargetAnyAgeCanBeGiven) {
  TempDir dir;
  WriteFileBytes(dir.File(".velmo.ini.AAAAAA.brisk-tmp"), "");
  WriteFileBytes(dir.File(".velmo.ini.BBBBBB.brisk-tmp"), "");
  WriteFileBytes(dir.File(".out.c.CCCCCC.brisk-tmp"), "");
  FailingFileOps ops;
  EXPECT_EQ(RemoveStaleTempFiles(dir.Path(), std::chrono::seconds(0),
                                 "velmo.ini", ops),
            2u);
  EXPECT_EQ(ops.Unlinked().size(), 2u);
  EXPECT_EQ(FolderEntries(dir.Path()),
            std::vector<std::string>{".out.c.CCCCCC.brisk-tmp"});
}

TEST(RemoveStaleTempFiles, AMissingFolderRemovesNothing) {
  TempDir dir;
  EXPECT_EQ(RemoveStaleTempFiles(dir.File("none"), kStaleTempAge), 0u);
}

}  // namespace
}  // namespace brisk
