/*
 * Builds the ASCII-only case, trimming and number texts. The trims return views into the caller's
 * bytes, so a result lives no longer than the text it was cut from, while the case and number
 * functions return strings of their own. The number functions share one template, which pads after
 * the sign.
 */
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
  // A zero or negative `min_width` means no padding. Cast directly, -1 would become a huge size_t
  // and the insert below would ask for that many zeros.
  const size_t width = min_width > 0 ? static_cast<size_t>(min_width) : 0;
  if (text.size() < width) {
    // The width counts the sign: -5 at width 2 is long enough and stays "-5", while at width 4 it
    // would become "-005".
    const size_t sign = text.front() == '-' ? 1 : 0;
    text.insert(sign, width - text.size(), '0');
  }
  return text;
}

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kAsciiSpace = " \t\n\r\v\f";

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

std::string_view TrimLeading(std::string_view text, std::string_view bytes) {
  const size_t first = text.find_first_not_of(bytes);
  // npos comes back both for an empty text and for one made up wholly of `bytes`; substr(npos)
  // would throw, hence the separate empty view.
  return first == std::string_view::npos ? std::string_view()
                                         : text.substr(first);
}

std::string_view TrimTrailing(std::string_view text, std::string_view bytes) {
  const size_t last = text.find_last_not_of(bytes);
  return last == std::string_view::npos ? std::string_view()
                                        : text.substr(0, last + 1);
}

std::string_view TrimBlanks(std::string_view text) {
  return TrimTrailing(TrimLeading(text, kBlanks), kBlanks);
}

std::string_view TrimBlanksStart(std::string_view text) {
  return TrimLeading(text, kBlanks);
}

std::string_view TrimSpace(std::string_view text) {
  return TrimTrailing(TrimLeading(text, kAsciiSpace), kAsciiSpace);
}

std::string Decimal(int64_t value) { return Digits(value, 10, 1); }

std::string TwoDigits(int value) { return Digits(value, 10, 2); }

std::string HexDigits(uint64_t value, int min_digits) {
  return Digits(value, 16, min_digits);
}

}  // namespace brisk
