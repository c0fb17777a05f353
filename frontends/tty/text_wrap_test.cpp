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

}  // namespace
}  // namespace brisk
