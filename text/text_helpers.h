#ifndef BRISK_TEXT_TEXT_HELPERS_H_
#define BRISK_TEXT_TEXT_HELPERS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace brisk {

// The part of `text` before its first NUL (all of it when there is none):
// what a C string holding `text` would hold. Names and values are cut this
// way wherever they meet a fixed-size field or a C string.
constexpr std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// `c` in lower case when it is an ASCII capital letter; any other byte,
// including those of UTF-8 sequences, unchanged. Independent of the locale.
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `c` in upper case when it is an ASCII small letter; any other byte
// unchanged. Independent of the locale.
constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` with every ASCII capital letter in lower case (LowerAscii).
std::string LowerAsciiText(std::string_view text);

// `text` with its first byte in upper case when it is an ASCII small
// letter: a phrase made to start a sentence ("the TMR0 overflow ..." reads
// "The TMR0 overflow ...").
std::string CapitalizedFirst(std::string text);

// True when `a` and `b` differ at most in the case of ASCII letters, as
// section and key names of the settings file and file patterns compare.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Whether `c` is a blank: a space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether `c` is ASCII white space: a blank, LF, CR, VT or FF.
constexpr bool IsAsciiSpace(char c) {
  return IsBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// `text` without the bytes of `bytes` at its start, or at its end.
std::string_view TrimLeading(std::string_view text, std::string_view bytes);
std::string_view TrimTrailing(std::string_view text, std::string_view bytes);

// `text` without the blanks (IsBlank) at either end, or at its start.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimBlanksStart(std::string_view text);

// `text` without the white space (IsAsciiSpace) at either end.
std::string_view TrimSpace(std::string_view text);

// Number formatting through std::to_chars, without the locale or printf:
// the generated lines write every number through these three.

// `value` in decimal, with a minus sign when negative ("%d").
std::string Decimal(int64_t value);

// `value` in decimal with a leading zero below 10 ("%02d": -5 stays "-5").
std::string TwoDigits(int value);

// `value` in lower-case hexadecimal digits without a prefix, with leading
// zeros up to `min_digits` digits ("%0*x").
std::string HexDigits(uint64_t value, int min_digits);

}  // namespace brisk

#endif  // BRISK_TEXT_TEXT_HELPERS_H_
