#include "frontends/tty/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace brisk {
namespace {

// Keys written compactly: a character (UTF-8) types itself; '<' Backspace,
// '>' Delete, 'H' Home, 'E' End, 'L' Left, 'R' Right, '#' Ctrl+U.
std::vector<Key> Keys(const std::string& written) {
  std::vector<Key> keys;
  for (size_t at = 0; at < written.size();) {
    const Utf8Char ch = DecodeUtf8(written, at);
    at += ch.length;
    switch (ch.code_point) {
      case '#':
        keys.push_back(Key::Of(Key::kClearLine));
        break;
      case '<':
        keys.push_back(Key::Of(Key::kBackspace));
        break;
      case '>':
        keys.push_back(Key::Of(Key::kDelete));
        break;
      case 'H':
        keys.push_back(Key::Of(Key::kHome));
        break;
      case 'E':
        keys.push_back(Key::Of(Key::kEnd));
        break;
      case 'L':
        keys.push_back(Key::Of(Key::kLeft));
        break;
      case 'R':
        keys.push_back(Key::Of(Key::kRight));
        break;
      default:
        keys.push_back(Key::Char(ch.code_point));
    }
  }
  return keys;
}

TEST(LineEditor, EditsAndScrollsAFieldOfFixedWidth) {
  struct Case {
    const char* start;  // the text, cursor at its end
    const char* keys;
    int width;
    const char* text;
    int cursor;
    int scroll;
    const char* visible;
  };
  const Case cases[] = {
      {"", "main.c", 10, "main.c", 6, 0, "main.c"},
      {"", "abc<<x", 10, "ax", 2, 0, "ax"},
      {"abc", "HL<", 10, "abc", 0, 0, "abc"},  // nothing before the start
      {"abc", "H>", 10, "bc", 0, 0, "bc"},
      {"abc", ">", 10, "abc", 3, 0, "abc"},  // nothing under the end
      {"abc", "LLx", 10, "axbc", 2, 0, "axbc"},
      {"abc", "HRRRRRy", 10, "abcy", 4, 0, "abcy"},
      // Longer than the field: the end stays in view with the cursor cell.
      {"", "abcdefgh", 5, "abcdefgh", 8, 4, "efgh"},
      {"abcdefgh", "H", 5, "abcdefgh", 0, 0, "abcde"},
      {"abcdefgh", "HRRRRR", 5, "abcdefgh", 5, 1, "bcdef"},
      {"abcdefgh", "LLLLLLL", 5, "abcdefgh", 1, 1, "bcdef"},
      {"abcdefgh", "HE", 5, "abcdefgh", 8, 4, "efgh"},
      // Deleting from a scrolled field brings text back into view.
      {"abcdefgh", "<<<", 5, "abcde", 5, 1, "bcde"},
      {"abcdefgh", "<<<<<<<<", 5, "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.start << "\" + " << c.keys);
    LineEditor editor;
    editor.Reset(c.start, true, c.width);
    for (const Key& key : Keys(c.keys)) editor.Apply(key, c.width);
    EXPECT_EQ(editor.Text(), c.text);
    EXPECT_EQ(editor.Cursor(), c.cursor);
    EXPECT_EQ(editor.Scroll(), c.scroll);
    EXPECT_EQ(editor.Visible(c.width), c.visible);
  }
}

// "é" and "è" are two bytes each in UTF-8, "€" three; the cursor and the
// scroll count characters.
TEST(LineEditor, MovesOverAndDeletesWholeCharacters) {
  struct Case {
    const char* start;  // the text, cursor at its end
    const char* keys;
    int width;
    const char* text;
    int cursor;
    const char* visible;
  };
  const Case cases[] = {
      {"", "né", 10, "né", 2, "né"},
      {"aé", "<", 10, "a", 1, "a"},
      {"aé", "L<", 10, "é", 0, "é"},
      {"aé€", "HR>", 10, "a€", 1, "a€"},
      {"€", "Hx", 10, "x€", 1, "x€"},
      {"é€", "LLLé", 10, "éé€", 1, "éé€"},
      // Scrolled by characters: the last one and the cursor's cell.
      {"éèéè", "", 2, "éèéè", 4, "è"},
      {"éèéè", "HRRR", 2, "éèéè", 3, "éè"},
      // A byte that is not UTF-8 (Latin-1 "é") is one character.
      {"a\xE9"
       "b",
       "L<", 10, "ab", 1, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.start << "\" + " << c.keys);
    LineEditor editor;
    editor.Reset(c.start, true, c.width);
    for (const Key& key : Keys(c.keys)) editor.Apply(key, c.width);
    EXPECT_EQ(editor.Text(), c.text);
    EXPECT_EQ(editor.Cursor(), c.cursor);
    EXPECT_EQ(editor.Visible(c.width), c.visible);
  }
}

TEST(LineEditor, TypingReplacesTheSelectedTextAndMovingEndsTheSelection) {
  struct Case {
    const char* keys;  // after SelectAll on "job1"
    const char* text;
    int cursor;
    bool selected;  // still all selected
  };
  const Case cases[] = {
      {"", "job1", 4, true},     {"job2", "job2", 4, false},
      {"é", "é", 1, false},      {"<", "", 0, false},
      {">", "", 0, false},       {"Lx", "xjob1", 1, false},
      {"Rx", "job1x", 5, false}, {"Hx", "xjob1", 1, false},
      {"Ex", "job1x", 5, false}, {"#", "", 0, false},
      {"#ab", "ab", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    LineEditor editor;
    editor.Reset("job1", false, 10);
    editor.SelectAll(10);
    for (const Key& key : Keys(c.keys)) editor.Apply(key, 10);
    EXPECT_EQ(editor.Text(), c.text);
    EXPECT_EQ(editor.Cursor(), c.cursor);
    EXPECT_EQ(editor.HasSelection(), c.selected);
    if (c.selected) {
      EXPECT_EQ(editor.SelectionStart(), 0);
      EXPECT_EQ(editor.SelectionEnd(), 4);
    }
  }
  // An Alt key is no editing key: the selection stays.
  LineEditor editor;
  editor.Reset("job1", false, 10);
  editor.SelectAll(10);
  EXPECT_EQ(editor.Apply(Key::Alt('n'), 10), LineEditor::Result::kIgnored);
  EXPECT_TRUE(editor.HasSelection());
  // An empty field has nothing to select.
  editor.Reset("", false, 10);
  editor.SelectAll(10);
  EXPECT_FALSE(editor.HasSelection());
  EXPECT_EQ(editor.Apply(Key::Of(Key::kClearLine), 10),
            LineEditor::Result::kIgnored);
}

TEST(LineEditor, TellsWhetherAKeyChangedTheText) {
  LineEditor editor;
  editor.Reset("ab", true, 8);
  EXPECT_EQ(editor.Apply(Key::Char('c'), 8), LineEditor::Result::kChanged);
  EXPECT_EQ(editor.Apply(Key::Of(Key::kLeft), 8), LineEditor::Result::kMoved);
  EXPECT_EQ(editor.Apply(Key::Of(Key::kTab), 8), LineEditor::Result::kIgnored);
  EXPECT_EQ(editor.Apply(Key::Alt('n'), 8), LineEditor::Result::kIgnored);
  EXPECT_EQ(editor.Apply(Key::Of(Key::kDelete), 8),
            LineEditor::Result::kChanged);
  EXPECT_EQ(editor.Apply(Key::Of(Key::kDelete), 8),
            LineEditor::Result::kIgnored);
  EXPECT_EQ(editor.Text(), "ab");
}

TEST(LineEditor, ResetPutsTheCursorAtEitherEnd) {
  LineEditor editor;
  editor.Reset("abcdefgh", false, 4);
  EXPECT_EQ(editor.Cursor(), 0);
  EXPECT_EQ(editor.Visible(4), "abcd");
  editor.ToEnd(4);
  EXPECT_EQ(editor.Cursor(), 8);
  EXPECT_EQ(editor.Visible(4), "fgh");
}

}  // namespace
}  // namespace brisk
