#include "frontends/tty/text_wrap.h"

#include <algorithm>

#include "text/utf8.h"
#include "ui/layout_rules.h"

namespace brisk {
namespace {

// Where `line` (wider than `width` characters) is broken: the byte offset
// of the last blank but the first that fits and that BreaksAtBlank allows;
// npos when there is none.
size_t BreakPoint(std::string_view line, size_t width) {
  const size_t limit = Utf8Offset(line, width);
  for (size_t cut = line.rfind(' ', limit);
       cut != std::string_view::npos && cut > 0;
       cut = line.rfind(' ', cut - 1)) {
    if (BreaksAtBlank(line, cut)) return cut;
  }
  return std::string_view::npos;
}

// `width` counts characters, one to a cell; a blank is ASCII, so it never
// sits inside a character of several bytes.
void WrapLine(std::string_view line, size_t width, bool hanging,
              std::vector<std::string>& out) {
  size_t indent = 0;
  if (hanging) {
    for (const size_t column : ContinuationColumns(line)) {
      if (2 * column <= width) {
        indent = column;
        break;
      }
    }
  }
  std::string prefix;
  size_t room = width;
  while (Utf8Length(line) > room) {
    const size_t cut = BreakPoint(line, room);
    const size_t end =
        cut == std::string_view::npos ? Utf8Offset(line, room) : cut;
    out.push_back(prefix + std::string(line.substr(0, end)));
    line.remove_prefix(cut == std::string_view::npos ? end : cut + 1);
    prefix.assign(indent, ' ');
    room = width - indent;
  }
  out.push_back(prefix + std::string(line));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width,
                                  bool hanging) {
  const size_t w = static_cast<size_t>(std::max(1, width));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      WrapLine(text.substr(start), w, hanging, lines);
      break;
    }
    WrapLine(text.substr(start, end - start), w, hanging, lines);
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

}  // namespace brisk
