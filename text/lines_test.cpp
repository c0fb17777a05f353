#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

// Each line as "text|end;", the ends spelled out.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const std::string_view line : SplitLines(text)) {
    std::string end(LineEnd(line));
    for (size_t at; (at = end.find('\r')) != std::string::npos;) {
      end.replace(at, 1, "CR");
    }
    if (end.ends_with('\n')) end.replace(end.size() - 1, 1, "LF");
    shown += std::string(WithoutLineEnd(line)) + "|" + end + ";";
  }
  return shown;
}

TEST(Lines, SplitAtEachLfWithTheCrsBeforeItInTheEnd) {
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"", ""},
      {"a", "a|;"},
      {"a\r\nb\nc", "a|CRLF;b|LF;c|;"},
      {"a\r\n", "a|CRLF;"},  // no empty line after the last end
      {"\n\n", "|LF;|LF;"},
      {"a\rb\r\r\n", "a\rb|CRCRLF;"},  // a CR inside stays in the line
      {"a\r", "a|CR;"},                // the CRs at the end of a last line, too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Shown(c.text), c.lines);
  }
}

// Every byte is in a line, so the lines put back are the text.
TEST(Lines, LinesPutBackAreTheText) {
  const std::string text = "x\r\n\ry\n\r\nz\r";
  std::string back;
  for (const std::string_view line : SplitLines(text)) back += line;
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace brisk
