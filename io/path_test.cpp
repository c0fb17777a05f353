/*
 * Pins the exact strings that the path functions return. Most tests loop over a table of inputs
 * and expected results, with SCOPED_TRACE naming the row, and EXPECT_EQ lets the later rows run
 * after a mismatch. The paths are plain text and need not exist on the machine.
 */
#include "io/path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisk {
namespace {

// Dots must survive joining: "/a/b" and "../c" give "/a/b/../c", because resolving them is left to
// NormalPath. An absolute name replaces the folder.
TEST(Paths, JoinKeepsWhatItIsGiven) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"/home/u/.config", "velmo.ini", "/home/u/.config/velmo.ini"},
      {"/cfg/", "velmo.ini", "/cfg/velmo.ini"},
      {"cfg", "velmo.ini", "cfg/velmo.ini"},
      {"/", ".config/velmo.ini", "/.config/velmo.ini"},
      {".", "target", "./target"},
      {"/a/b", "../c", "/a/b/../c"},
      {"/a", "/etc/x.c", "/etc/x.c"},
      {"", "x.c", "x.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.folder << " + " << c.name);
    EXPECT_EQ(JoinPath(c.folder, c.name), c.path);
  }
}

TEST(Paths, NormalPathResolvesDotsAndSeparators) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"/a/b", "c.c", "/a/b/c.c"},
      {"/a/b/", "c", "/a/b/c"},
      {"/", "x", "/x"},
      {"/a/b", "../c", "/a/c"},
      {"/a/b", "..", "/a"},
      {"/a", "..", "/"},
      {"/", "..", "/"},
      {"/a", "/etc/x.c", "/etc/x.c"},
      {"/a", "./d//e.c", "/a/d/e.c"},
      {"/a/b", "", "/a/b"},
      {"/a/b", "sub/", "/a/b/sub"},
      {"", "", "."},
      {"a", "..", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.folder << " + " << c.name);
    // Joining first makes each row cover both functions: "/a" and "./d//e.c" join to
    // "/a/./d//e.c", which then becomes "/a/d/e.c".
    EXPECT_EQ(NormalPath(JoinPath(c.folder, c.name)), c.path);
  }
}

TEST(Paths, SplitIntoFolderAndName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* with_separator;
    const char* base;
  } cases[] = {
      {"/home/u/.config/velmo.ini", "/home/u/.config", "/home/u/.config/",
       "velmo.ini"},
      {"/velmo.ini", "/", "/", "velmo.ini"},
      {"velmo.ini", ".", "", "velmo.ini"},
      {"a/b", "a", "a/", "b"},
      {"/a/b/", "/a/b", "/a/b/", ""},
      {"/", "/", "/", ""},
      {"", ".", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    // In every row with_separator followed by base spells the path again, which folder cannot
    // promise: for "velmo.ini" it is ".".
    EXPECT_EQ(FolderWithSeparator(c.path), c.with_separator);
    EXPECT_EQ(BaseName(c.path), c.base);
  }
}

TEST(Paths, FoldersDownToListsEachFolderFromTheTop) {
  using Folders = std::vector<std::string>;
  EXPECT_EQ(FoldersDownTo("/a/b/c"), (Folders{"/a", "/a/b", "/a/b/c"}));
  // The trailing '/' shows up as an empty last part; if it were appended, "/a/b/" would be listed
  // as a third folder.
  EXPECT_EQ(FoldersDownTo("/a/b/"), (Folders{"/a", "/a/b"}));
  EXPECT_EQ(FoldersDownTo("a/b"), (Folders{"a", "a/b"}));
  EXPECT_EQ(FoldersDownTo("/"), Folders{});
  EXPECT_EQ(FoldersDownTo(""), Folders{});
}

}  // namespace
}  // namespace brisk
