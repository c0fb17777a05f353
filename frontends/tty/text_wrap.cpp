#include "frontends/tty/text_wrap.h"

#include <algorithm>

#include "text/utf8.h"

namespace brisk {
namespace {

// `width` counts characters, one to a cell; a blank is ASCII, so it never
// sits inside a character of several bytes.
void WrapLine(std::string_view line, size_t width,
              std::vector<std::string>& out) {
  while (Utf8Length(line) > width) {
    const size_t limit = Utf8Offset(line, width);
    size_t cut = line.rfind(' ', limit);
    size_t resume = cut + 1;
    if (cut == std::string_view::npos || cut == 0) {
      cut = limit;
      resume = limit;
    }
    out.emplace_back(line.substr(0, cut));
    line.remove_prefix(resume);
  }
  out.emplace_back(line);
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width) {
  const size_t w = static_cast<size_t>(std::max(1, width));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      WrapLine(text.substr(start), w, lines);
      break;
    }
    WrapLine(text.substr(start, end - start), w, lines);
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

}  // namespace brisk
