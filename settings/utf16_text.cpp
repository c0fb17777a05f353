/*
 * Converts between UTF-16 bytes in either byte order and UTF-8 text, so that encoding what was
 * decoded gives back the same code units. Decoding takes two bytes at a time and joins surrogate
 * pairs into one code point. A lone surrogate travels through the text as three bytes, which the
 * encoder looks for before it tries ordinary UTF-8.
 */
#include "settings/utf16_text.h"

#include <cstdint>

#include "text/utf8.h"

namespace brisk {
namespace {

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

uint32_t UnitAt(std::string_view bytes, size_t at, bool big_endian) {
  // Unsigned, so that a byte such as E4 does not sign-extend: E4 00 in little endian gives 0x00E4.
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return big_endian ? (uint32_t{first} << 8) | second
                    : (uint32_t{second} << 8) | first;
}

void AppendUnit(std::string& out, uint32_t unit, bool big_endian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += big_endian ? high : low;
  out += big_endian ? low : high;
}

// A lone surrogate written the way UTF-8 writes any value of 16 bits; not
// well-formed UTF-8, so it can never be taken for a character.
void AppendLoneSurrogate(std::string& out, uint32_t unit) {
  out += static_cast<char>(0xE0 | (unit >> 12));
  out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (unit & 0x3F));
}

// The lone surrogate whose three bytes start at `at`, or 0.
uint32_t LoneSurrogateAt(std::string_view text, size_t at) {
  if (at + 3 > text.size()) return 0;
  const auto b0 = static_cast<unsigned char>(text[at]);
  const auto b1 = static_cast<unsigned char>(text[at + 1]);
  const auto b2 = static_cast<unsigned char>(text[at + 2]);
  if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) return 0;
  // ED A0 BD gives 0xD000 | 0x20 << 6 | 0x3D = 0xD83D. A second byte below A0 was refused above
  // because it belongs to the ordinary characters up to U+D7FF.
  return 0xD000 | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
}

}  // namespace

std::string DecodeUtf16(std::string_view bytes, bool big_endian,
                        int& odd_byte) {
  odd_byte =
      bytes.size() % 2 != 0 ? static_cast<unsigned char>(bytes.back()) : -1;
  const size_t units = bytes.size() / 2;
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < units; ++i) {
    const uint32_t unit = UnitAt(bytes, 2 * i, big_endian);
    if (IsHighSurrogate(unit) && i + 1 < units) {
      const uint32_t next = UnitAt(bytes, 2 * (i + 1), big_endian);
      if (IsLowSurrogate(next)) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    // Only this unit is used up, so in D83D D83D DE00 the second unit can still pair with the
    // third.
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendLoneSurrogate(text, unit);
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

std::string EncodeUtf16(std::string_view text, bool big_endian) {
  std::string bytes;
  // Enough for valid text: one UTF-8 byte becomes at most two bytes here.
  bytes.reserve(text.size() * 2);
  size_t at = 0;
  while (at < text.size()) {
    if (const uint32_t lone = LoneSurrogateAt(text, at); lone != 0) {
      AppendUnit(bytes, lone, big_endian);
      at += 3;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, at);
    const uint32_t code_point = c.valid ? c.code_point : 0xFFFD;
    if (code_point >= 0x10000) {
      const uint32_t v = code_point - 0x10000;
      // U+1F600 leaves v = 0xF600, which splits into 0x3D and 0x200: D83D DE00.
      AppendUnit(bytes, 0xD800 + (v >> 10), big_endian);
      AppendUnit(bytes, 0xDC00 + (v & 0x3FF), big_endian);
    } else {
      AppendUnit(bytes, code_point, big_endian);
    }
    at += c.length;
  }
  return bytes;
}

}  // namespace brisk
