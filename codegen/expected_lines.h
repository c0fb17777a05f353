#ifndef BRISK_CODEGEN_EXPECTED_LINES_H_
#define BRISK_CODEGEN_EXPECTED_LINES_H_

// Test helper: expected output written one line per string, so that a test
// shows the file as it reads, with "\t" for its tabs.

#include <initializer_list>
#include <string>
#include <string_view>

namespace brisk::testing {

// Every line followed by CR LF; "" is a blank line.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

}  // namespace brisk::testing

#endif  // BRISK_CODEGEN_EXPECTED_LINES_H_
