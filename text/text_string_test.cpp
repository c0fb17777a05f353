/*
 * Checks that a TextString's length and its C string agree through a chain of edits, that a search
 * answers with a byte position or -1, and that a LineList writes its entries back to back.
 */
#include "text/text_string.h"

#include <gtest/gtest.h>

namespace brisk {
namespace {

TEST(TextString, KeepsLengthEqualToTextAcrossOperations) {
  TextString s;
  EXPECT_EQ(s.Length(), 0);
  EXPECT_STREQ(s.Text(), "");
  s.Assign("abc").Append("de").Append('f').Append('\0');
  EXPECT_STREQ(s.Text(), "abcdef");
  EXPECT_EQ(s.Length(), 6);
  // The explicit length carries the NUL into Append. Only the "g" before it is kept, so the length
  // goes from 6 to 7.
  s.Append(std::string_view("g\0h", 3));
  EXPECT_STREQ(s.Text(), "abcdefg");
  EXPECT_EQ(s.Length(), 7);
  TextString copy("xy");
  copy = s;
  // Emptying `s` after the assignment shows that the copy holds bytes of its own.
  s.Assign("");
  EXPECT_EQ(copy.Length(), 7);
  EXPECT_TRUE(s.Empty());
}

TEST(TextString, FindFollowsTheByteComparisonRules) {
  struct Case {
    const char* hay;
    const char* needle;
    int expected;
  } cases[] = {
      {"abcabc", "bc", 1}, {"abcabc", "abc", 0}, {"abc", "C", -1},
      {"abc", "", -1},     {"", "", -1},         {"ab", "abc", -1},
      {"abc", "abc", 0},   {"aab", "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hay) + " / " + c.needle);
    EXPECT_EQ(TextString(c.hay).Find(c.needle), c.expected);
  }
}

TEST(LineList, WritesItsEntriesInOrderAndAnEmptyOneAsNothing) {
  LineList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Joined(), "");
  list.Add("a\r\n");
  list.Add("");
  list.Add("b\r\n");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Joined(), "a\r\nb\r\n");
  // The "x" shows that AppendTo adds to what `out` holds instead of replacing it.
  std::string out = "x";
  list.AppendTo(out);
  EXPECT_EQ(out, "xa\r\nb\r\n");
}

}  // namespace
}  // namespace brisk
