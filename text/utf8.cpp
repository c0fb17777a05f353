/*
 * Decodes, counts, cuts and encodes UTF-8 held as plain bytes. DecodeUtf8 carries the rules: the
 * count, offset and cut functions step through a text by the length it returns, which is at least
 * 1, so they move forward on malformed input too. They walk from byte 0, since where a character
 * starts depends on the bytes before it. AppendUtf8 goes the other way, from a code point to
 * bytes.
 */
#include "text/utf8.h"

namespace brisk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) {
    // char may be signed: without the cast a byte such as 0xC3 could be negative and pass for
    // ASCII in the comparison with 0x80.
    return static_cast<unsigned char>(text[at + i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;  // below it the form is overlong
  // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upwards would lie past U+10FFFF, so no
  // branch takes them.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {kReplacement, 1, false};
  }
  // Must come before the loop, which reads `length` bytes. The subtraction cannot wrap as long as
  // `at` is inside the text.
  if (text.size() - at < length) return {kReplacement, 1, false};
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return {kReplacement, 1, false};
    // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 0x29 gives 0xE9.
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  // The bit patterns alone let these through: E0 80 AF decodes to 0x2F, below 0x800, and F4 90 80
  // 80 to 0x110000.
  if (code_point < smallest || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return {kReplacement, 1, false};
  }
  return {code_point, length, true};
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += DecodeUtf8(text, at).length) {
    ++count;
  }
  return count;
}

size_t Utf8Offset(std::string_view text, size_t index) {
  size_t at = 0;
  for (; index > 0 && at < text.size(); --index) {
    at += DecodeUtf8(text, at).length;
  }
  return at;
}

size_t Utf8CutLength(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  size_t at = 0;
  // Ends without a test for the end of the text: the text is longer than `max_bytes`, so some step
  // must pass the limit.
  for (;;) {
    const size_t next = at + DecodeUtf8(text, at).length;
    if (next > max_bytes) return at;
    at = next;
  }
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    code_point = kReplacement;
  }
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // The bits are split 4, 6 and 6: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace brisk
