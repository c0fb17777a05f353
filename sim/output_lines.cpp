#include "sim/output_lines.h"

#include <cctype>

namespace brisk {

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text[0]))) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

std::string LineAt(std::string_view text, size_t at) {
  if (at >= text.size()) return "";
  const size_t begin =
      at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const size_t start = begin == std::string_view::npos ? 0 : begin + 1;
  const size_t end = text.find('\n', at);
  return std::string(TrimSpace(text.substr(start, end == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : end - start)));
}

}  // namespace brisk
