#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

// Each line as "text|end", the ends spelled out.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const TextLine& line : SplitLines(text)) {
    std::string end(line.end);
    if (end == "\r\n") end = "CRLF";
    if (end == "\n") end = "LF";
    shown += std::string(line.text) + "|" + end + ";";
  }
  return shown;
}

TEST(Lines, SplitAtEachLfWithTheCrBeforeItInTheEnd) {
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"", ""},
      {"a", "a|;"},
      {"a\r\nb\nc", "a|CRLF;b|LF;c|;"},
      {"a\r\n", "a|CRLF;"},  // no empty line after the last end
      {"\n\n", "|LF;|LF;"},
      {"a\rb\r\r\n", "a\rb\r|CRLF;"},  // only the CR just before LF ends it
      {"\r", "\r|;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Shown(c.text), c.lines);
  }
}

// Every byte is in a line or its end, so the lines put back are the text.
TEST(Lines, LinesAndEndsPutBackAreTheText) {
  const std::string text = "x\r\n\ry\n\r\nz\r";
  std::string back;
  ForEachLine(text, [&](const TextLine& line) {
    back += line.text;
    back += line.end;
  });
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace brisk
