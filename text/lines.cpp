/*
 * Cuts text into views without copying, so the text must outlive them.
 */
#include "text/lines.h"

namespace brisk {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, lf + 1));
    text.remove_prefix(lf + 1);
  }
  return lines;
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view LineEnd(std::string_view line) {
  // For "a\r\n" WithoutLineEnd leaves one character, so the result is "\r\n"; both parts together
  // always give the line back.
  return line.substr(WithoutLineEnd(line).size());
}

}  // namespace brisk
