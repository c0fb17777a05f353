#include "frontends/tty/text_wrap.h"

#include <gtest/gtest.h>

namespace brisk {
namespace {

TEST(WrapText, BreaksAtLineEndsAndWrapsLongLines) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {}},
      {"one", 10, {"one"}},
      {"one\r\ntwo\r\n", 10, {"one", "two"}},
      {"one\ntwo", 10, {"one", "two"}},
      {"one\rtwo", 10, {"one", "two"}},
      {"a\r\n\r\nb", 10, {"a", "", "b"}},
      {"\r\n", 10, {""}},
      {"the quick brown fox", 10, {"the quick", "brown fox"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      // The indent of a summary line stays on a line of its own rather
      // than split the name.
      {"                 tmrHandler (1sec)",
       20,
       {"                ", "tmrHandler (1sec)"}},
      {"With the current clock\ncan be between 6sec and 65msec",
       40,
       {"With the current clock", "can be between 6sec and 65msec"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapText(c.text, c.width), c.lines);
  }
}

TEST(WrapText, KeepsANumberWithItsUnitAndSign) {
  EXPECT_EQ(WrapText("error of (-0.01 %) here", 14),
            (std::vector<std::string>{"error of", "(-0.01 %) here"}));
  EXPECT_EQ(WrapText("runs every 983.04 msec", 17),
            (std::vector<std::string>{"runs every", "983.04 msec"}));
  // Nothing else to break at: the number is cut where the line ends.
  EXPECT_EQ(WrapText("12345 msec", 6),
            (std::vector<std::string>{"12345 ", "msec"}));
}

TEST(WrapText, HangingLinesGoOnUnderTheTextAfterTheLabel) {
  const std::string indent(17, ' ');
  const std::string line =
      indent + "warning: Timer 1 runs every 983.04 msec (-1.70 %) instead";
  EXPECT_EQ(WrapText(line, 52, /*hanging=*/true),
            (std::vector<std::string>{indent + "warning: Timer 1 runs every",
                                      indent + "         983.04 msec (-1.70 %)",
                                      indent + "         instead"}));
  // Without room for the label's column, under the leading blanks; without
  // room for those, at column 0.
  EXPECT_EQ(
      WrapText(indent + "note: aa bb cc dd ee", 36, true),
      (std::vector<std::string>{indent + "note: aa bb cc dd", indent + "ee"}));
  // As without: the indent rather than the name is split.
  EXPECT_EQ(WrapText(indent + "averyveryverylongname", 30, true),
            (std::vector<std::string>{std::string(16, ' '),
                                      "averyveryverylongname"}));
  // The summary's own lines do not wrap at 46 columns and stay as they are.
  EXPECT_EQ(WrapText("Port B:           00000000", 46, true),
            (std::vector<std::string>{"Port B:           00000000"}));
}

}  // namespace
}  // namespace brisk
