/*
 * Checks UnifiedDiff in two ways: against exact expected bytes for small texts, and by running the
 * `patch` program on a diff and comparing the patched file with the new text. The second way needs
 * a shell that finds `patch`.
 */
#include "regen/unified_diff.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/run_command.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using namespace std::string_literals;

// Both headers get the name main.c, which the expected texts below rely on. EXPECT lets the caller
// go on and compare after a failure.
std::string Diff(std::string_view before, std::string_view after) {
  std::string diff;
  const Result<DiffStatus> r =
      UnifiedDiff("main.c", before, "main.c", after, diff);
  EXPECT_TRUE(r.ok()) << r.reason;
  return diff;
}

TEST(UnifiedDiff, WritesTheChangesWithTheNamesAsGiven) {
  const struct {
    const char* what;
    std::string before;
    std::string after;
    std::string diff;
  } cases[] = {
      {"the same", "a\nb\n", "a\nb\n", ""},
      {"a line changed, CR LF kept in the lines",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n",
       "1\r\n2\r\n3\r\n4\r\nfive\r\n6\r\n7\r\n8\r\n",
       "--- main.c\n+++ main.c\n@@ -2,7 +2,7 @@\n 2\r\n 3\r\n 4\r\n-5\r\n"
       "+five\r\n 6\r\n 7\r\n 8\r\n"},
      {"a last line without a line end", "a\nb", "a\nc",
       "--- main.c\n+++ main.c\n@@ -1,2 +1,2 @@\n a\n-b\n"
       "\\ No newline at end of file\n+c\n\\ No newline at end of file\n"},
      {"NUL bytes are text", "x\0y\nz\n"s, "x\0y\nZ\n"s,
       "--- main.c\n+++ main.c\n@@ -1,2 +1,2 @@\n x\0y\n-z\n+Z\n"s},
      {"a new file", "", "a\n", "--- main.c\n+++ main.c\n@@ -0,0 +1 @@\n+a\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Diff(c.before, c.after), c.diff);
  }
}

// What `patch` makes of the diff is the new text, byte for byte.
TEST(UnifiedDiff, PatchAppliesIt) {
  TempDir dir;
  // Mixed line ends and control bytes must survive; `after` also loses its last line end, so the
  // "No newline" marker is put to use.
  const std::string before =
      "keep\r\nold\r\nkeep\nbare\n\x01\x02\r\n" + std::string(40, 'x') + "\n";
  const std::string after =
      "keep\r\nnew\r\nkeep\nbare\n\x01\x02\r\nadded\n" + std::string(40, 'x');
  std::string diff;
  ASSERT_TRUE(UnifiedDiff("f.txt", before, "f.txt", after, diff).ok());
  WriteFileBytes(dir.File("f.txt"), before);
  WriteFileBytes(dir.File("f.diff"), diff);
  // -p0 takes the name f.txt from the headers as it stands, and the cd makes it resolve inside the
  // temporary directory.
  const CommandRun run =
      RunCommand("cd '" + dir.Path() + "' && patch -s -p0 < f.diff");
  ASSERT_EQ(run.exit_status, 0) << run.output << diff;
  EXPECT_EQ(ReadFileBytes(dir.File("f.txt")), after);
}

}  // namespace
}  // namespace brisk
