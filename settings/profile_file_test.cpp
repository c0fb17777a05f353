/*
 * Checks ProfileFile and the two number functions on strings in memory, without any file on disk.
 * Reading goes through Parse and then Find, GetInt or GetString; writing goes through Parse,
 * SetString and Serialize. The write table compares whole file contents, so an unwanted change to
 * another line fails a case as well. The last two tests parse what was serialized, to show that
 * writing and reading agree.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace brisk {
namespace {

using namespace std::string_literals;

// An `expected` of nullopt means that the key must be missing, which differs from "", a key
// present without a value. `file` is a std::string so that contents with NUL bytes keep their full
// length.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

// Some cases depend on what surrounds the key. PSA stands only in the second Brisk section, so a
// search that gave up after the first would miss it. In the unclosed "[Brisk" case GIE=1 still
// belongs to Other, so looking in Brisk finds nothing.
TEST(ProfileRead, ReadsHandEditedFilesTheWayTheyAreMeant) {
  const std::string long_value(100000, 'v');
  const ReadCase cases[] = {
      {"plain", "[Brisk]\nGIE=1\n", "Brisk", "GIE", "1"},
      {"section and key without case", "[bRISK]\ngie=0\n", "Brisk", "GIE", "0"},
      {"blanks around names and value", "  [ Brisk ]  \n \t GIE \t=  7 \t\n",
       "Brisk", "GIE", "7"},
      {"blanks inside a value stay", "[Brisk]\nPath= /a b/ c/ \n", "Brisk",
       "Path", "/a b/ c/"},
      {"double quotes removed", "[Brisk]\nTSK00=\" a task \"\n", "Brisk",
       "TSK00", " a task "},
      {"single quotes removed", "[Brisk]\nTSK00='x'\n", "Brisk", "TSK00", "x"},
      {"only one pair of quotes removed", "[Brisk]\nTSK00=\"'x'\"\n", "Brisk",
       "TSK00", "'x'"},
      {"mismatched quotes stay", "[Brisk]\nTSK00='x\"\n", "Brisk", "TSK00",
       "'x\""},
      {"a lone quote stays", "[Brisk]\nTSK00=\"\n", "Brisk", "TSK00", "\""},
      {"empty quotes give empty", "[Brisk]\nTSK00=''\n", "Brisk", "TSK00", ""},
      {"empty value is present", "[Brisk]\nTMR00=\n", "Brisk", "TMR00", ""},
      {"value holding '='", "[Brisk]\nPath=a=b\n", "Brisk", "Path", "a=b"},
      {"first of duplicates wins", "[Brisk]\nGIE=1\nGIE=0\n", "Brisk", "GIE",
       "1"},
      {"first of duplicates across repeated sections",
       "[Brisk]\nPS=3\n[Other]\nPS=4\n[brisk]\nPS=5\nPSA=1\n", "Brisk", "PSA",
       "1"},
      {"key of another section", "[Other]\nGIE=0\n", "Brisk", "GIE",
       std::nullopt},
      {"key before any section", "GIE=0\n[Brisk]\n", "Brisk", "GIE",
       std::nullopt},
      {"comment is not a key", "[Brisk]\n;GIE=0\n# PS=2\n", "Brisk", "GIE",
       std::nullopt},
      {"unclosed section line opens nothing", "[Other]\nGIE=0\n[Brisk\nGIE=1\n",
       "Brisk", "GIE", std::nullopt},
      {"text after the closing bracket is ignored",
       "[Brisk] ; settings\nGIE=0\n", "Brisk", "GIE", "0"},
      {"byte order mark before the first section",
       "\xEF\xBB\xBF[Brisk]\nGIE=0\n", "Brisk", "GIE", "0"},
      {"byte order mark later is text", "[Brisk]\n\xEF\xBB\xBFGIE=0\n", "Brisk",
       "GIE", std::nullopt},
      {"CR LF line ends", "[Brisk]\r\nGIE=0\r\nPS=3\r\n", "Brisk", "PS", "3"},
      {"CR line ends", "[Brisk]\rGIE=0\rPS=3\r", "Brisk", "PS", "3"},
      {"mixed line ends", "[Brisk]\r\nGIE=0\nPS=3\rPSA=1", "Brisk", "PSA", "1"},
      {"last line without a line end", "[Brisk]\nPS=3", "Brisk", "PS", "3"},
      {"NUL byte loses no line", "[Brisk]\nTSK00=a\0b\nPS=3\n"s, "Brisk", "PS",
       "3"},
      {"NUL byte kept in the value", "[Brisk]\nTSK00=a\0b\n"s, "Brisk", "TSK00",
       "a\0b"s},
      {"very long line", "[Brisk]\nTSK00=" + long_value + "\nPS=3\n", "Brisk",
       "PS", "3"},
      {"very long value", "[Brisk]\nTSK00=" + long_value + "\n", "Brisk",
       "TSK00", long_value},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept in a variable because Find returns a view into it; a temporary would be gone before the
    // comparison.
    const ProfileFile file = ProfileFile::Parse(c.file);
    const std::optional<std::string_view> value = file.Find(c.section, c.key);
    // Asserted, so that `expected` is not dereferenced below when it is empty. A failure here ends
    // the whole test, leaving later cases unrun.
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (value) {
      EXPECT_EQ(std::string(*value), *c.expected);
    }
  }
}

// The default replaces only a missing key or section. "T=" is present, so GetInt reads its empty
// text as 0 instead of 9, and GetString gives "" instead of the default.
TEST(ProfileRead, MissingKeysGiveTheDefault) {
  const ProfileFile file = ProfileFile::Parse("[Brisk]\nPS=3\nT=\n");
  EXPECT_EQ(file.GetInt("Brisk", "PS", 7), 3);
  EXPECT_EQ(file.GetInt("Brisk", "Clock", 4000), 4000);
  EXPECT_EQ(file.GetInt("Other", "PS", 7), 7);
  EXPECT_EQ(file.GetInt("Brisk", "T", 9), 0);  // present but empty
  EXPECT_EQ(file.GetString("Brisk", "X", "deflt"), "deflt");
  EXPECT_EQ(file.GetString("Brisk", "T", "deflt"), "");
  EXPECT_EQ(ProfileFile().GetString("Brisk", "X", "d"), "d");
}

// The cut belongs to GetString alone: the table above expects Find to return the value with its
// NUL and what follows.
TEST(ProfileRead, StringEndsAtItsFirstNul) {
  const ProfileFile file = ProfileFile::Parse("[Brisk]\nTSK00=ab\0cd\n"s);
  EXPECT_EQ(file.GetString("Brisk", "TSK00", ""), "ab");
}

// The larger numbers show the wrap: 123456789012 less 28 times 2^32 is 3197704724, which as a
// signed 32-bit value is -1097262572. For "-4294967297" the digits wrap to 1 first and the sign
// then makes it -1.
TEST(ParseProfileInt, TakesSignAndLeadingDigitsAndWrapsAt32Bits) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"0", 0},
      {"4000", 4000},
      {"102abc", 102},
      {"abc", 0},
      {"", 0},
      {"  \t12", 12},
      {"-5", -5},
      {"+7", 7},
      {"- 5", 0},
      {"--5", 0},
      {"0x10", 0},
      {"12 34", 12},
      {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},
      {"-2147483648", INT32_MIN},
      {"4294967295", -1},
      {"4294967296", 0},
      {"4294967297", 1},
      {"123456789012", -1097262572},
      {"99999999999999999999", 1661992959},
      {"-4294967297", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseProfileInt(c.text), c.expected);
  }
}

// `before` and `after` are complete file contents. `value` is a std::string so that a case can
// pass a NUL inside it.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  std::string value;
  std::string after;
};

// Several cases would pass as 7 if bits were dropped: 65543 is 2^16 + 7, 4294967303 is 2^32 + 7,
// and -4294967289 is 7 - 2^32. The 23-digit number reaches the clamp, and "abc" is within the
// range because text without digits counts as 0.
TEST(ProfileIntWithin, ReadsTheNumberWithoutWrapping) {
  struct Case {
    const char* text;
    bool within;  // 0 to 7
  } cases[] = {
      {"0", true},
      {"7", true},
      {" +7", true},
      {"-0", true},
      {"7abc", true},
      {"abc", true},
      {"8", false},
      {"-1", false},
      {"65543", false},
      {"4294967303", false},
      {"-4294967289", false},
      {"99999999999999999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProfileIntWithin(c.text, 0, 7), c.within);
  }
}

// In the mixed-style case the first line end is CR LF, so the new "C=3" gets CR LF while "B=2"
// before it keeps its CR. In the case with the long line, the run of 'z' holds no '=' and is
// therefore no key line, so GIE goes in front of it, right after X.
TEST(ProfileWrite, ChangesOnlyWhatItMustAndKeepsEveryOtherByte) {
  const WriteCase cases[] = {
      {"new file", "", "Brisk", "Path", "/home/u/", "[Brisk]\nPath=/home/u/\n"},
      {"existing key replaced where it stands",
       "; mine\n[Brisk]\nGIE=0\nPS=3\n", "Brisk", "GIE", "1",
       "; mine\n[Brisk]\nGIE=1\nPS=3\n"},
      {"hand-edited key keeps its spelling and loses its blanks",
       "[brisk]\n  gie = 5 \nPS=3\n", "Brisk", "GIE", "1",
       "[brisk]\ngie=1\nPS=3\n"},
      {"first of duplicates replaced, the shadowed one kept",
       "[Brisk]\nGIE=0\nGIE=5\n", "Brisk", "GIE", "1",
       "[Brisk]\nGIE=1\nGIE=5\n"},
      {"new key after the section's last key, before blanks and comments",
       "[Brisk]\nGIE=0\n; Other follows\n\n[Other]\nX=1\n", "Brisk", "PS", "7",
       "[Brisk]\nGIE=0\nPS=7\n; Other follows\n\n[Other]\nX=1\n"},
      {"new key in a section without keys", "[Brisk]\n; nothing yet\n[Other]\n",
       "Brisk", "PS", "7", "[Brisk]\nPS=7\n; nothing yet\n[Other]\n"},
      {"new key in the first of repeated sections",
       "[Brisk]\nA=1\n[Other]\n[Brisk]\nB=2\n", "Brisk", "C", "3",
       "[Brisk]\nA=1\nC=3\n[Other]\n[Brisk]\nB=2\n"},
      {"byte order mark kept in front", "\xEF\xBB\xBF[Brisk]\r\nGIE=0\r\n",
       "Brisk", "PS", "7", "\xEF\xBB\xBF[Brisk]\r\nGIE=0\r\nPS=7\r\n"},
      {"new section at the end after a blank line", "[Other]\nX=1\n", "Brisk",
       "GIE", "1", "[Other]\nX=1\n\n[Brisk]\nGIE=1\n"},
      {"new section after a file ending in a blank line", "[Other]\nX=1\n\n",
       "Brisk", "GIE", "1", "[Other]\nX=1\n\n[Brisk]\nGIE=1\n"},
      {"last line without a line end gets one", "[Brisk]\nGIE=0", "Brisk", "PS",
       "7", "[Brisk]\nGIE=0\nPS=7\n"},
      {"replacing the unterminated last line keeps it unterminated",
       "[Brisk]\nGIE=0", "Brisk", "GIE", "1", "[Brisk]\nGIE=1"},
      {"CR LF style kept", "[Brisk]\r\nGIE=0\r\n", "Brisk", "PS", "7",
       "[Brisk]\r\nGIE=0\r\nPS=7\r\n"},
      {"CR style kept", "[Brisk]\rGIE=0\r", "Brisk", "PS", "7",
       "[Brisk]\rGIE=0\rPS=7\r"},
      {"style from the first line end, other lines untouched",
       "[Brisk]\r\nA=1\nB=2\r", "Brisk", "C", "3",
       "[Brisk]\r\nA=1\nB=2\rC=3\r\n"},
      {"new section in CR LF style", "[Other]\r\n", "Brisk", "GIE", "1",
       "[Other]\r\n\r\n[Brisk]\r\nGIE=1\r\n"},
      {"NUL bytes and long lines of other keys kept",
       "[Brisk]\nX=a\0b\n"s + std::string(70000, 'z') + "\n", "Brisk", "GIE",
       "1", "[Brisk]\nX=a\0b\nGIE=1\n"s + std::string(70000, 'z') + "\n"},
      {"value cut at LF", "[Brisk]\n", "Brisk", "TSK00", "a\n[Other]\nGIE=0",
       "[Brisk]\nTSK00=a\n"},
      {"value cut at CR", "[Brisk]\n", "Brisk", "TSK00", "a\r[Other]\rGIE=0",
       "[Brisk]\nTSK00=a\n"},
      {"value cut at NUL", "[Brisk]\n", "Brisk", "TSK00", "a\0GIE=0"s,
       "[Brisk]\nTSK00=a\n"},
      {"value that would lose its blanks is quoted", "", "Brisk", "TSK00",
       " a ", "[Brisk]\nTSK00=\" a \"\n"},
      {"value in quotes is quoted again", "", "Brisk", "TSK00", "'a'",
       "[Brisk]\nTSK00=\"'a'\"\n"},
      {"quotes inside a value need nothing", "", "Brisk", "TSK00", "a\"b'",
       "[Brisk]\nTSK00=a\"b'\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed afresh for each case, so that no edit carries over into the next.
    ProfileFile file = ProfileFile::Parse(c.before);
    file.SetString(c.section, c.key, c.value);
    EXPECT_EQ(file.Serialize(), c.after);
  }
}

// The three values share one file: the first call adds TSK00 and the later ones rewrite it in
// place, which is why the same final text is expected each time.
TEST(ProfileWrite, ValueWithLineBreaksCannotAddAKeyOrSection) {
  ProfileFile file = ProfileFile::Parse("[Brisk]\nGIE=1\n");
  for (const char* injected :
       {"task\n[Other]\nGIE=0", "task\r\n[Brisk]\r\nGIE=0", "task\rGIE=0"}) {
    SCOPED_TRACE(injected);
    file.SetString("Brisk", "TSK00", injected);
    // Read again from the serialized text, because an embedded line break would only become a
    // separate key or section when the text is split into lines.
    const ProfileFile reread = ProfileFile::Parse(file.Serialize());
    EXPECT_EQ(reread.GetString("Brisk", "TSK00", "?"), "task");
    EXPECT_EQ(reread.GetInt("Brisk", "GIE", 9), 1);
    EXPECT_FALSE(reread.Find("Other", "GIE").has_value());
    EXPECT_EQ(file.Serialize(), "[Brisk]\nGIE=1\nTSK00=task\n");
  }
}

// The values sit on the edges of the quoting rule. Two blanks are written as "  " in quotes, a
// lone quote is written bare, and a value already in quotes gets a second pair, of which reading
// removes one. "[x]", ";c" and "#c" need no quotes, since the line starts with the key and not
// with them.
TEST(ProfileWrite, EveryValueReadsBackAsWritten) {
  const std::string values[] = {
      "",    "plain", " lead", "trail\t", "  ", "\"", "'",    "\"q\"",
      "'q'", "\"'\"", "a = b", "[x]",     ";c", "#c", "'a\"",
  };
  // Starts empty, so the first value also creates the section and the key; each later one replaces
  // the value before it.
  ProfileFile file;
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    file.SetString("Brisk", "Key", value);
    // The default is a text that no case uses, so a lost key cannot pass for the empty value.
    EXPECT_EQ(ProfileFile::Parse(file.Serialize())
                  .GetString("Brisk", "Key", "<missing>"),
              value);
  }
}

}  // namespace
}  // namespace brisk
