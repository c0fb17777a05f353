/*
 * Counts and rewrites line ends, walking a text line by line and building any new text in a
 * separate string.
 */
#include "regen/line_ends.h"

#include <vector>

#include "regen/source_lines.h"
#include "regen/three_way_merge.h"

namespace brisk {

std::string_view MajorityLineEnd(std::string_view text) {
  size_t crlf = 0;
  size_t lf = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    (at > 0 && text[at - 1] == '\r' ? crlf : lf) += 1;
  }
  return lf > crlf ? "\n" : "\r\n";
}

std::string WithLineEnd(std::string_view text, std::string_view end) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 16);
  for (std::string_view line : SplitLines(text)) {
    out += WithoutLineEnd(line);
    // Reading the last character relies on SplitLines giving no empty pieces.
    if (line.back() == '\n') out += end;
  }
  return out;
}

void SetConflictMarkerEnds(std::string& text, std::string_view end) {
  std::string out;
  out.reserve(text.size() + 64);
  bool open = false;
  for (std::string_view line : SplitLines(text)) {
    const std::string_view bare = WithoutLineEnd(line);
    // Decided before `open` changes, so that the closing marker still counts. Outside a block, a
    // line that merely equals the middle marker keeps its own end.
    const bool marker =
        bare == kConflictStart ||
        (open && (bare == kConflictBase || bare == kConflictMiddle ||
                  bare == kConflictEnd));
    if (bare == kConflictStart) open = true;
    if (open && bare == kConflictEnd) open = false;
    if (marker) {
      out += bare;
      out += end;
    } else {
      out += line;
    }
  }
  // The lines are views into `text`, so it can be replaced only after the loop.
  text = std::move(out);
}

}  // namespace brisk
