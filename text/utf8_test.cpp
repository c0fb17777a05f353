/*
 * Checks the UTF-8 functions against byte sequences written out by hand. A helper walks a text by
 * decoded lengths, and the tests of well-formed and malformed input compare the list it returns,
 * so they cover both the values and the place where decoding resumes. Offsets, cuts and encoding
 * have tables of their own, and part of the encoded output is decoded again.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brisk {
namespace {

// The characters of `text` as (code point, bytes, valid) in order.
struct Split {
  char32_t code_point;
  size_t length;
  bool valid;
  // Lets a whole list of characters be compared in a single EXPECT_EQ.
  friend bool operator==(const Split&, const Split&) = default;
};
std::vector<Split> SplitText(std::string_view text) {
  std::vector<Split> out;
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    out.push_back({c.code_point, c.length, c.valid});
    // The step depends on the character just decoded; a length of 0 would keep this loop from
    // ending.
    at += c.length;
  }
  return out;
}

TEST(Utf8, SplitsWellFormedTextIntoItsCharacters) {
  // One character of each length from 1 to 4 bytes, so a wrong length in one shifts those after
  // it.
  EXPECT_EQ(SplitText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::vector<Split>{{U'a', 1, true},
                                {0xE9, 2, true},
                                {0x20AC, 3, true},
                                {0x1F600, 4, true}}));
}

// A bad sequence gives up just its first byte, and decoding resumes at the next. ED A0 80
// therefore yields three bad characters: ED fails as the start of a surrogate, then A0 and 80 are
// stray continuation bytes. In E2 82 z the "z" survives for the same reason.
TEST(Utf8, EveryByteThatIsNotWellFormedIsACharacterOfItsOwn) {
  constexpr Split kBad{0xFFFD, 1, false};
  struct Case {
    const char* what;
    std::string text;
    std::vector<Split> split;
  };
  const Case cases[] = {
      {"a Latin-1 letter", "\xE9t\xE9", {kBad, {U't', 1, true}, kBad}},
      {"a stray continuation byte", "\x80x", {kBad, {U'x', 1, true}}},
      {"an overlong form of '/'", "\xC0\xAF", {kBad, kBad}},
      {"an overlong three-byte form", "\xE0\x80\xAF", {kBad, kBad, kBad}},
      {"a surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
      {"a sequence cut short at the end", "\xE2\x82", {kBad, kBad}},
      {"a sequence cut short by ASCII",
       "\xE2\x82z",
       {kBad, kBad, {U'z', 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SplitText(c.text), c.split);
    EXPECT_EQ(Utf8Length(c.text), c.split.size());
  }
}

TEST(Utf8, OffsetsCountCharacters) {
  const std::string text = "x\xC3\xA9y\xE2\x82\xAC";  // x é y €
  EXPECT_EQ(Utf8Length(text), 4u);
  // Index 4 is just past the last character and index 5 lies beyond it; both give the size, 7.
  const size_t offsets[] = {0, 1, 3, 4, 7, 7};
  for (size_t i = 0; i < std::size(offsets); ++i) {
    EXPECT_EQ(Utf8Offset(text, i), offsets[i]) << "character " << i;
  }
}

TEST(Utf8, ACutNeverEndsInsideACharacter) {
  struct Case {
    std::string text;
    size_t max_bytes;
    size_t cut;
  };
  // Kept apart from the letters around them: in one literal, a "b" right after \xA9 would be read
  // as another hex digit.
  const std::string e_acute = "\xC3\xA9";
  const std::string euro = "\xE2\x82\xAC";
  // With a limit of 63, 61 letters and a three-byte character make 64 bytes, so the whole
  // character goes and 61 remain; after 60 letters it ends exactly at 63 and stays. The last row
  // fits as it is, so its unfinished C3 is kept.
  const Case cases[] = {
      {"short", 63, 5},
      {std::string(70, 'a'), 63, 63},
      // A two-byte letter across the limit goes whole.
      {std::string(62, 'a') + e_acute, 63, 62},
      {std::string(61, 'a') + e_acute + "b", 63, 63},
      {std::string(61, 'a') + euro, 63, 61},
      {std::string(62, 'a') + euro, 63, 62},
      {std::string(60, 'a') + euro + "b", 63, 63},
      // Latin-1 bytes are characters of one byte each: cut at the limit.
      {std::string(70, '\xE9'), 63, 63},
      {std::string(62, 'a') + "\xC3", 63, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8CutLength(c.text, c.max_bytes), c.cut);
  }
}

TEST(Utf8, AppendsTheBytesOfACodePoint) {
  struct Case {
    char32_t code_point;
    const char* bytes;
  };
  // 0x7FF is the largest value that takes two bytes. The last two rows, a surrogate and a value
  // past U+10FFFF, both give EF BF BD, the bytes of U+FFFD.
  const Case cases[] = {
      {U'A', "A"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    // The "<" shows that bytes are appended, and puts the character at offset 1, where it is read
    // back.
    std::string out = "<";
    AppendUtf8(out, c.code_point);
    EXPECT_EQ(out, std::string("<") + c.bytes)
        << std::hex << static_cast<uint32_t>(c.code_point);
    // A replaced value would come back as U+FFFD, not as the one passed in, so the read-back stays
    // below the surrogates.
    if (c.code_point < 0xD800) {
      const Utf8Char back = DecodeUtf8(out, 1);
      EXPECT_EQ(back.code_point, c.code_point);
      EXPECT_TRUE(back.valid);
    }
  }
}

}  // namespace
}  // namespace brisk
