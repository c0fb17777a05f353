/*
 * Checks the layout arithmetic of LayoutMessageBox on plain values, without drawing, and then
 * which keys close a MessageWindow.
 */
#include "frontends/tty/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

TEST(MessageBox, IconsAreWords) {
  EXPECT_EQ(IconWord(MessageIcon::kError), "Error");
  EXPECT_EQ(IconWord(MessageIcon::kWarning), "Warning");
  EXPECT_EQ(IconWord(MessageIcon::kInformation), "Information");
  EXPECT_EQ(IconWord(MessageIcon::kNone), "");
}

TEST(MessageBox, TextLinesBreakAtLineFeedsAndWrapToTheScreen) {
  const MessageBoxLayout invalid = LayoutMessageBox(
      "With the current clock and prescaler rates a timer timeout\n"
      "can be between 6sec and 65msec",
      "Invalid timer", MessageIcon::kError, 80);
  EXPECT_EQ(invalid.lines,
            (std::vector<std::string>{
                "With the current clock and prescaler rates a timer timeout",
                "can be between 6sec and 65msec"}));
  EXPECT_EQ(invalid.text_col, 9);  // after "  Error  "
  // The frame, the text column, the 58 characters of the longer line and the right margin.
  EXPECT_EQ(invalid.outer.cols, 2 + 9 + 58 + 2);
  // The frame, a blank row, two lines of text, a blank row and the button.
  EXPECT_EQ(invalid.outer.rows, 2 + 1 + 2 + 1 + 1);
  EXPECT_EQ(invalid.button_row, 4);

  // A long path wraps to the screen's width and the box fits on it.
  const std::string path = "/home/user/" + std::string(90, 'p') + "/main.c";
  // The path alone has 108 characters and a line holds 74, so it has to be broken inside a word.
  const MessageBoxLayout done =
      LayoutMessageBox("The file " + path + " was successfully generated.",
                       "Code generator message", MessageIcon::kNone, 80);
  EXPECT_LE(done.outer.cols, 80);
  EXPECT_EQ(done.text_col, 2);
  std::string joined;
  for (const std::string& line : done.lines) {
    EXPECT_LE(static_cast<int>(line.size()), 80 - 2 - 4);
    // Joined without separators, so that "main.c" is found even if a line break falls inside it.
    joined += line;
  }
  EXPECT_NE(joined.find("main.c"), std::string::npos);
  EXPECT_GT(done.lines.size(), 1u);

  // A short text still leaves room for the caption.
  const MessageBoxLayout small = LayoutMessageBox(
      "ok", "A rather long caption for two letters", MessageIcon::kNone, 80);
  // The caption's 37 characters decide the width here; the text and the button alone would give
  // only 22 columns with the frame.
  EXPECT_GE(small.outer.cols, 2 + 37 + 4);
}

TEST(MessageBox, EnterSpaceEscapeAndAltOCloseIt) {
  for (const Key& key : {Key::Of(Key::kEnter), Key::Of(Key::kEscape),
                         Key::Char(' '), Key::Alt('o'), Key::Alt('O')}) {
    // Each key gets a new box, since a box that is done stays done.
    MessageWindow box(nullptr, "text", "caption", MessageIcon::kNone);
    box.HandleKey(key);
    EXPECT_TRUE(box.Done()) << key;
  }
  MessageWindow box(nullptr, "text", "caption", MessageIcon::kNone);
  // One box takes all of these keys in turn, so the single check below covers each of them.
  for (const Key& key : {Key::Of(Key::kTab), Key::Char('x'),
                         Key::Of(Key::kDown), Key::Alt('n')}) {
    box.HandleKey(key);
  }
  EXPECT_FALSE(box.Done());
  box.OnExitRequest();
  EXPECT_TRUE(box.Done());
}

}  // namespace
}  // namespace brisk
