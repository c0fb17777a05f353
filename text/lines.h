#ifndef BRISK_TEXT_LINES_H_
#define BRISK_TEXT_LINES_H_

#include <string_view>
#include <vector>

namespace brisk {

// One line of a text: its bytes without the line end, and the line end as
// it stands: "\r\n", "\n", or "" for a last line that has none.
struct TextLine {
  std::string_view text;
  std::string_view end;
};

// Calls `take(line)` with each TextLine of `text` in order. A line ends at
// each LF; a CR just before it belongs to the end, any other CR to the
// line. An empty text has no lines, and a text that ends in a line end has
// no empty line after it.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      take(TextLine{text, {}});
      return;
    }
    const size_t body = lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
    take(TextLine{text.substr(0, body), text.substr(body, lf + 1 - body)});
    text.remove_prefix(lf + 1);
  }
}

// The lines of `text` (ForEachLine), as views into it.
std::vector<TextLine> SplitLines(std::string_view text);

}  // namespace brisk

#endif  // BRISK_TEXT_LINES_H_
