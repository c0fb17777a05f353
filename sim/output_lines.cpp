/*
 * Cuts out the whole line around a position, as gpsim's complaints are quoted.
 */
#include "sim/output_lines.h"

#include "text/text_helpers.h"

namespace brisk {

std::string LineAt(std::string_view text, size_t at) {
  if (at >= text.size()) return "";
  // Searching from at - 1 gives a line end to the line it closes: "ab\ncd" at 2 is "ab".
  const size_t begin =
      at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const size_t start = begin == std::string_view::npos ? 0 : begin + 1;
  const size_t end = text.find('\n', at);
  return std::string(TrimSpace(text.substr(start, end == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : end - start)));
}

}  // namespace brisk
