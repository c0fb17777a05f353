/*
 * Pins down the byte-level rules of the text helpers: where a text is cut, which bytes change
 * case, which count as blank and how numbers are padded. The inputs sit at the edges of these
 * rules, such as the characters next to the letters, bytes above 127 and the extreme integers. The
 * tests share no state.
 */
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace brisk {
namespace {

using namespace std::string_view_literals;

TEST(UpToNul, KeepsWhatACStringWouldHold) {
  EXPECT_EQ(UpToNul("abc"), "abc");
  // The sv suffix keeps the bytes after the embedded NUL. From a plain literal the view would
  // already end at "ab", before UpToNul saw it.
  EXPECT_EQ(UpToNul("ab\0cd"sv), "ab");
  EXPECT_EQ(UpToNul("\0abc"sv), "");
  EXPECT_EQ(UpToNul(""), "");
}

TEST(AsciiCase, FoldsOnlyAsciiLettersWhateverTheLocale) {
  EXPECT_EQ(LowerAscii('A'), 'a');
  EXPECT_EQ(LowerAscii('Z'), 'z');
  EXPECT_EQ(LowerAscii('a'), 'a');
  // The neighbours of the capitals and bytes above 127 stay as they are.
  EXPECT_EQ(LowerAscii('@'), '@');
  EXPECT_EQ(LowerAscii('['), '[');
  EXPECT_EQ(LowerAscii('\xC4'), '\xC4');

  EXPECT_TRUE(EqualIgnoringAsciiCase("Brisk", "bRISK"));
  EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
  EXPECT_FALSE(EqualIgnoringAsciiCase("Brisk", "Brisk "));
  EXPECT_FALSE(EqualIgnoringAsciiCase("[", "{"));  // '[' + 32 is '{'
  // In Latin-1 these two are one letter in both cases, 32 apart as in ASCII, so a fold that
  // followed the locale could make them equal.
  EXPECT_FALSE(EqualIgnoringAsciiCase("\xC4", "\xE4"));
}

TEST(AsciiCase, UpperAndWholeTextsFoldOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii('a'), 'A');
  EXPECT_EQ(UpperAscii('z'), 'Z');
  EXPECT_EQ(UpperAscii('`'), '`');  // 'a' - 1
  EXPECT_EQ(UpperAscii('{'), '{');  // 'z' + 1
  EXPECT_EQ(UpperAscii('\xE4'), '\xE4');
  EXPECT_EQ(LowerAsciiText("MOVLW 0x0C \xC4"), "movlw 0x0c \xC4");
  EXPECT_EQ(CapitalizedFirst("the TMR0 handler"), "The TMR0 handler");
  EXPECT_EQ(CapitalizedFirst("timer 2"), "Timer 2");
  EXPECT_EQ(CapitalizedFirst("\"x\" is"), "\"x\" is");
  EXPECT_EQ(CapitalizedFirst(""), "");
}

TEST(Trim, BlanksAreSpaceAndTabAndSpaceIsAllAsciiWhiteSpace) {
  EXPECT_EQ(TrimBlanks(" \t key = v \t"), "key = v");
  EXPECT_EQ(TrimBlanks("\r\nkey\r\n"), "\r\nkey\r\n");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanksStart(" \tx \t"), "x \t");
  // `bytes` is a set, not a suffix: spaces and CRs go in whatever order they come, until the colon
  // stops the trim.
  EXPECT_EQ(TrimTrailing("main: \r \r", " \t\r"), "main:");
  EXPECT_EQ(TrimLeading("\r\r", "\r"), "");
  EXPECT_EQ(TrimSpace("\r\n\v\f\t movlw 3 \r\n"), "movlw 3");
  // 0xA0 is a no-break space in Latin-1 but also a UTF-8 continuation byte, so trimming it could
  // cut a character in two.
  EXPECT_EQ(TrimSpace("a\xA0"), "a\xA0");  // no byte above 127 is space
  EXPECT_EQ(TrimSpace(""), "");
}

TEST(NumberText, FormatsAsPrintfDoes) {
  struct Case {
    // Formatted while the array is initialised, so that one table can hold results of all three
    // functions although their arguments differ.
    std::string text;
    const char* expected;
  } cases[] = {
      {Decimal(0), "0"},
      {Decimal(-32768), "-32768"},
      {Decimal(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {TwoDigits(0), "00"},
      {TwoDigits(7), "07"},
      {TwoDigits(63), "63"},
      {TwoDigits(100), "100"},
      {TwoDigits(-5), "-5"},
      {HexDigits(0, 2), "00"},
      {HexDigits(0xab, 1), "ab"},
      {HexDigits(0xab, 4), "00ab"},
      {HexDigits(0xffffffffu, 2), "ffffffff"},
      {HexDigits(std::numeric_limits<uint64_t>::max(), 1), "ffffffffffffffff"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace brisk
