#include "text/text_helpers.h"

#include <charconv>

namespace brisk {
namespace {

// `value` in `base`, zeros inserted after any sign until the text is
// `min_width` characters long.
template <typename Int>
std::string Digits(Int value, int base, int min_width) {
  char digits[24];  // 64 bits in decimal, with a sign
  const auto end = std::to_chars(digits, digits + sizeof digits, value, base);
  std::string text(digits, end.ptr);
  const size_t width = min_width > 0 ? static_cast<size_t>(min_width) : 0;
  if (text.size() < width) {
    const size_t sign = text.front() == '-' ? 1 : 0;
    text.insert(sign, width - text.size(), '0');
  }
  return text;
}

// `text` without the bytes at either end for which `drop` holds.
template <typename Drop>
std::string_view TrimWith(std::string_view text, Drop drop) {
  while (!text.empty() && drop(text.front())) text.remove_prefix(1);
  while (!text.empty() && drop(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string LowerAsciiText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

std::string CapitalizedFirst(std::string text) {
  if (!text.empty()) text[0] = UpperAscii(text[0]);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  return TrimWith(text, IsBlank);
}

std::string_view TrimSpace(std::string_view text) {
  return TrimWith(text, IsAsciiSpace);
}

std::string Decimal(int64_t value) { return Digits(value, 10, 1); }

std::string TwoDigits(int value) { return Digits(value, 10, 2); }

std::string HexDigits(uint64_t value, int min_digits) {
  return Digits(value, 16, min_digits);
}

}  // namespace brisk
