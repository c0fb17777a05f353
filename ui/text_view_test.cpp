/*
 * Checks a text viewer in three stages: raw bytes become displayable lines, lines are folded into
 * rows of limited width, and a pager moves a window over a count of lines. The pager sees only
 * counts, no text. Its test drives one object throughout, so each expectation depends on the moves
 * before it.
 */
#include "ui/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisk {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(ViewLines, ShowsEveryByteOfTheTextAsSomething) {
  const struct {
    const char* what;
    // Holds a std::string because one case contains a NUL; its s literal keeps the bytes after it.
    std::string text;
    Lines lines;
  } cases[] = {
      {"LF and CR LF", "a\r\nb\nc", {"a", "b", "c"}},
      {"a break at the end starts no line", "a\n\n", {"a", ""}},
      {"nothing", "", {}},
      {"tabs to the next column of 8",
       "\tx\ty\n12345678\tz",
       {"        x       y", "12345678        z"}},
      {"control bytes, and a CR not before a line feed",
       "+x\0y\x1b[2J\rz\n"s,
       {"+x\uFFFDy\uFFFD[2J\uFFFDz"}},
      {"bytes that are not UTF-8",
       "caf\xe9 \xc3\xa9\x80",
       {"caf\uFFFD \u00e9\uFFFD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ViewLines(c.text), c.lines);
  }
}

TEST(ViewRows, GoesOnOnTheNextRowsWhereALineIsLong) {
  // Width counts characters, not bytes: three two-byte letters fill one row of 3. An empty line
  // still takes a row.
  EXPECT_EQ(ViewRows({"abcdefg", "", "\u00e9\u00e9\u00e9"}, 3),
            (Lines{"abc", "def", "g", "", "\u00e9\u00e9\u00e9"}));
  // Width 0 acts as 1.
  EXPECT_EQ(ViewRows({"ab"}, 0), (Lines{"a", "b"}));
}

TEST(TextPager, PagesWithinTheText) {
  TextPager pager;
  pager.Resize(95, 20);
  EXPECT_EQ(pager.Where(), "lines 1-20 of 95");
  pager.LineUp();
  EXPECT_EQ(pager.Top(), 0u);
  pager.PageDown();
  pager.LineDown();
  EXPECT_EQ(pager.Top(), 21u);
  pager.PageDown();
  pager.PageDown();
  pager.PageDown();
  // 21 + 3 * 20 would be 81, but the top stops at 95 - 20 = 75.
  EXPECT_EQ(pager.Top(), 75u);  // the last page, not past it
  EXPECT_EQ(pager.Where(), "lines 76-95 of 95");
  pager.LineDown();
  EXPECT_EQ(pager.Top(), 75u);
  pager.PageUp();
  EXPECT_EQ(pager.Top(), 55u);
  pager.Home();
  EXPECT_EQ(pager.Top(), 0u);
  pager.End();
  EXPECT_EQ(pager.Top(), 75u);
  // A larger page keeps as much of the text in view as it can.
  pager.Resize(95, 40);
  EXPECT_EQ(pager.Top(), 55u);
  pager.Resize(10, 40);
  EXPECT_EQ(pager.Top(), 0u);
  EXPECT_EQ(pager.Where(), "lines 1-10 of 10");
  pager.PageDown();
  EXPECT_EQ(pager.Top(), 0u);
  pager.Resize(1, 5);
  EXPECT_EQ(pager.Where(), "line 1 of 1");
  pager.Resize(0, 0);
  EXPECT_EQ(pager.Where(), "no lines");
  // A page size of 0 is raised to 1.
  EXPECT_EQ(pager.Page(), 1u);
}

}  // namespace
}  // namespace brisk
