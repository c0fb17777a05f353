/*
 * Checks ScratchFolder on the real file system by pointing TMPDIR at a usable, a relative and a
 * missing parent, and looking at the path, the mode and what is left afterwards.
 */
#include "sim/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

TEST(ScratchFolder, IsMadeInTmpdirAndRemovedWithAllItHolds) {
  TempDir parent;
  // The trailing slash must be dropped by Create, or the prefix expected below would not match.
  const ScopedEnv tmpdir("TMPDIR", parent.Path() + "/");
  // Outlives the folder, so that the path can still be looked up after the destructor ran.
  std::string path;
  {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Create().ok());
    path = folder.Path();
    EXPECT_EQ(path.rfind(parent.Path() + "/brisk-sim.", 0), 0u) << path;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // private
    WriteFileBytes(folder.File("a.asm"), "x");
    // A subfolder with a file in it needs a recursive removal; removing plain files would not do.
    ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0700), 0);
    WriteFileBytes(folder.File("sub/b"), "y");
  }
  EXPECT_FALSE(PathExists(path));
  EXPECT_TRUE(FolderEntries(parent.Path()).empty());
}

TEST(ScratchFolder, ARelativeTmpdirIsNotUsed) {
  const ScopedEnv tmpdir("TMPDIR", "relative/folder");
  ScratchFolder folder;
  ASSERT_TRUE(folder.Create().ok());
  EXPECT_EQ(folder.Path().rfind("/tmp/brisk-sim.", 0), 0u) << folder.Path();
}

TEST(ScratchFolder, AFolderThatCannotBeMadeSaysWhere) {
  const ScopedEnv tmpdir("TMPDIR", "/nonexistent-parent");
  ScratchFolder folder;
  const Result<int> created = folder.Create();
  EXPECT_FALSE(created.ok());
  EXPECT_EQ(created.reason,
            "cannot make a temporary folder in /nonexistent-parent: No such "
            "file or directory");
  EXPECT_EQ(folder.Path(), "");
}

}  // namespace
}  // namespace brisk
