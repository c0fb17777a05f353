/*
 * Checks link resolution and file comparison on real links in a temporary folder: hard, symbolic,
 * chained, dangling and looping ones.
 */
#include "io/file_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "testing/temp_dir.h"

namespace brisk {
namespace {

TEST(IsSameFile, FollowsLinksAndComparesWhatIsThere) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
  WriteFileBytes(dir.File("s.ini"), "[Brisk]\n");
  // The same bytes as s.ini, so a comparison by content would wrongly call the two files one.
  WriteFileBytes(dir.File("other.ini"), "[Brisk]\n");
  ASSERT_EQ(link(dir.File("s.ini").c_str(), dir.File("hard.ini").c_str()), 0);
  ASSERT_EQ(symlink("s.ini", dir.File("soft.ini").c_str()), 0);
  // Two hops, the first taken from "sub": ../soft.ini, then s.ini.
  ASSERT_EQ(symlink("../soft.ini", dir.File("sub/chain.ini").c_str()), 0);
  // A link to the folder itself, so it stands in the middle of a path and not at its end.
  ASSERT_EQ(symlink(dir.Path().c_str(), dir.File("alias").c_str()), 0);
  ASSERT_EQ(symlink("new.ini", dir.File("dangling.ini").c_str()), 0);
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir.File("s.ini"), dir.File("s.ini"), true},
      {dir.File("s.ini"), dir.File("hard.ini"), true},
      {dir.File("soft.ini"), dir.File("s.ini"), true},
      {dir.File("sub/chain.ini"), dir.File("s.ini"), true},
      {dir.File("alias/s.ini"), dir.File("s.ini"), true},
      {dir.File("sub/../s.ini"), dir.File("s.ini"), true},
      {dir.File("s.ini"), dir.File("other.ini"), false},
      // Not there yet: one file once it is created.
      {dir.File("new.ini"), dir.File("alias/new.ini"), true},
      {dir.File("dangling.ini"), dir.File("new.ini"), true},
      {dir.File("new.ini"), dir.File("sub/new.ini"), false},
      {dir.File("new.ini"), dir.File("s.ini"), false},
      {dir.File("s.ini"), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    EXPECT_EQ(IsSameFile(c.a, c.b), c.same);
    // The answer must not depend on the order of the two paths.
    EXPECT_EQ(IsSameFile(c.b, c.a), c.same);
  }
}

TEST(ResolveLinks, ReportsALoopAndDescribesWhatItFinds) {
  TempDir dir;
  ASSERT_EQ(symlink("b", dir.File("a").c_str()), 0);
  ASSERT_EQ(symlink("a", dir.File("b").c_str()), 0);
  LinkTarget target;
  // The links name each other, so only the hop limit ends the walk.
  EXPECT_EQ(ResolveLinks(dir.File("a"), target), ELOOP);

  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("fifo", dir.File("to_fifo").c_str()), 0);
  // `target` is used again after a failure: path, st and exists are all set afresh.
  ASSERT_EQ(ResolveLinks(dir.File("to_fifo"), target), 0);
  EXPECT_EQ(target.path, dir.File("fifo"));
  EXPECT_TRUE(target.exists);
  EXPECT_EQ(FileKindText(target.st.st_mode), "a FIFO (named pipe)");
}

}  // namespace
}  // namespace brisk
