#ifndef BRISK_TEXT_LINES_H_
#define BRISK_TEXT_LINES_H_

#include <string_view>
#include <vector>

namespace brisk {

// The lines of `text` as views into it, each with its line end (the LF and
// whatever precedes it: "\n", "\r\n"); the last one without an end when the
// text does not end in LF. An empty text has no lines, and a text that ends
// in LF has no empty line after it, so the lines put back are the text.
std::vector<std::string_view> SplitLines(std::string_view text);

// `line` without its line end: its LF, if any, and the CRs at its end (a
// last line without LF drops its trailing CRs too).
std::string_view WithoutLineEnd(std::string_view line);

// The line end of `line`: what WithoutLineEnd drops ("" for none).
std::string_view LineEnd(std::string_view line);

}  // namespace brisk

#endif  // BRISK_TEXT_LINES_H_
