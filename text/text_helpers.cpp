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

}  // namespace

std::string Decimal(int64_t value) { return Digits(value, 10, 1); }

std::string TwoDigits(int value) { return Digits(value, 10, 2); }

std::string HexDigits(uint64_t value, int min_digits) {
  return Digits(value, 16, min_digits);
}

}  // namespace brisk
