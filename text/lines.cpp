#include "text/lines.h"

namespace brisk {

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  ForEachLine(text, [&](const TextLine& line) { lines.push_back(line); });
  return lines;
}

}  // namespace brisk
