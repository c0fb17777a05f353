/*
 * Checks that decoding and encoding UTF-16 undo each other in both byte orders, and what becomes
 * of an odd last byte and of a byte that is not UTF-8.
 */
#include "settings/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

using std::string_literals::operator""s;

TEST(Utf16Text, DecodesBothByteOrdersAndEncodesBack) {
  const struct {
    const char* name;
    // The s suffix keeps the zero bytes; a plain literal would end at the first one.
    std::string le;    // UTF-16 LE code units
    std::string utf8;  // what they read as
  } cases[] = {
      {"ASCII", "[\0B\0]\0\r\0\n\0"s, "[B]\r\n"},
      {"a NUL unit", "a\0\0\0b\0"s, "a\0b"s},
      {"Latin-1 and BMP letters", "\xE4\0\xAC\x20"s, "\xC3\xA4\xE2\x82\xAC"},
      {"a surrogate pair", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"a lone high surrogate", "\x3D\xD8x\0"s, "\xED\xA0\xBDx"},
      {"a lone low surrogate", "\x00\xDE"s, "\xED\xB8\x80"},
      {"high then high", "\x3D\xD8\x3D\xD8\x00\xDE"s,
       "\xED\xA0\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string be;
    // Swaps the bytes of each unit, so one row serves both byte orders.
    for (size_t i = 0; i + 1 < c.le.size(); i += 2) {
      be += c.le[i + 1];
      be += c.le[i];
    }
    // Starts at a value other than -1, so the check shows that the call wrote it.
    int odd = 0;
    EXPECT_EQ(DecodeUtf16(c.le, false, odd), c.utf8);
    EXPECT_EQ(odd, -1);
    EXPECT_EQ(DecodeUtf16(be, true, odd), c.utf8);
    EXPECT_EQ(EncodeUtf16(c.utf8, false), c.le);
    EXPECT_EQ(EncodeUtf16(c.utf8, true), be);
  }
}

TEST(Utf16Text, AnOddLastByteIsHandedBack) {
  int odd = 0;
  EXPECT_EQ(DecodeUtf16("A\0\x7F"s, false, odd), "A");
  EXPECT_EQ(odd, 0x7F);
}

TEST(Utf16Text, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
  // FD FF is U+FFFD in little endian.
  EXPECT_EQ(EncodeUtf16("a\xFF", false), "a\0\xFD\xFF"s);
}

}  // namespace
}  // namespace brisk
