#ifndef BRISK_CODEGEN_EXPECTED_LINES_H_
#define BRISK_CODEGEN_EXPECTED_LINES_H_

// Test helpers: expected output written one line per string, so that a test
// shows the file as it reads, with "\t" for its tabs; and the table of target
// operations both dialects' tests run.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/code_gen_target.h"

namespace brisk {

// Every line followed by CR LF; "" is a blank line.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

// One call of a target operation and what it must return.
struct OpCase {
  const char* what;
  std::function<LineList(CodeGenTarget&)> call;
  int count;         // entries of the list: one per line
  std::string text;  // the bytes the list writes
};

// Runs each case on a fresh, reset `Target`: the entry count, the bytes, and
// every entry being exactly one line ending in CR LF.
template <typename Target>
void RunOpCases(const std::vector<OpCase>& cases) {
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.what);
    Target target;
    target.Reset();
    const LineList lines = c.call(target);
    EXPECT_EQ(lines.Count(), c.count);
    EXPECT_EQ(lines.Joined(), c.text);
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string& entry = lines[i].Str();
      EXPECT_GE(entry.size(), 2u) << "entry " << i;
      EXPECT_EQ(entry.find("\r\n"), entry.size() - 2) << "entry " << i;
    }
  }
}

// The plan of timer k with the counter names the driver gives it.
inline SoftTimerPlan Plan(const char* handler, int16_t level0, int16_t level1,
                          int k = 0) {
  const std::string n = "tmr_0" + std::to_string(k) + "_cntr";
  return {handler, {n, n + "L"}, {level0, level1}};
}

}  // namespace brisk

#endif  // BRISK_CODEGEN_EXPECTED_LINES_H_
