/*
 * Drives a QuestionWindow with key sequences and checks its answer, then draws one into a
 * MemoryCanvas and searches the picture as text. Together the tests hold to the rule that Yes is
 * never the answer unless the user moved to it or typed its letter.
 */
#include "frontends/tty/question_box.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

constexpr const char* kQuestion =
    "main.c holds changes that were not generated. Replace it? The current "
    "file is kept as main.c.orig.";

TEST(QuestionBox, NoIsTheDefaultAndOnlyAChosenYesSaysYes) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool yes;
  } cases[] = {
      {"Enter at once", {Key::Of(Key::kEnter)}, false},
      {"Space at once", {Key::Char(' ')}, false},
      {"Escape", {Key::Of(Key::kEscape)}, false},
      {"Tab, Enter", {Key::Of(Key::kTab), Key::Of(Key::kEnter)}, true},
      {"Left, Space", {Key::Of(Key::kLeft), Key::Char(' ')}, true},
      {"Tab, Tab, Enter",
       {Key::Of(Key::kTab), Key::Of(Key::kBackTab), Key::Of(Key::kEnter)},
       false},
      {"Tab, Escape", {Key::Of(Key::kTab), Key::Of(Key::kEscape)}, false},
      {"Alt+Y", {Key::Alt('y')}, true},
      {"y", {Key::Char('Y')}, true},
      {"Tab, n", {Key::Of(Key::kTab), Key::Alt('n')}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuestionWindow box(nullptr, kQuestion, "Code generator message",
                       MessageIcon::kWarning);
    EXPECT_FALSE(box.YesFocused());
    for (const Key& key : c.keys) {
      // Only the last key of a case may close the box; an earlier one that does so fails here.
      ASSERT_FALSE(box.Done());
      box.HandleKey(key);
    }
    EXPECT_TRUE(box.Done());
    EXPECT_EQ(box.Yes(), c.yes);
  }
  // Neither an unknown key nor a move of the focus answers. Yes has the focus by the time of the
  // exit request, which must still answer No.
  QuestionWindow box(nullptr, kQuestion, "", MessageIcon::kWarning);
  box.HandleKey(Key::Char('x'));
  box.HandleKey(Key::Of(Key::kTab));
  EXPECT_FALSE(box.Done());
  box.OnExitRequest();
  EXPECT_TRUE(box.Done());
  EXPECT_FALSE(box.Yes());
}

TEST(QuestionBox, DrawsTheTextAndBothButtonsWithNoAsTheDefault) {
  QuestionWindow box(nullptr, "Replace it?", "Q", MessageIcon::kNone);
  const CellSize screen{24, 80};
  // The text alone would give a box 22 columns wide; the buttons need 26 and the frame 2, hence
  // 28.
  const CellSize size = box.OuterSize(screen);
  // Room for both buttons even beside a short text.
  EXPECT_GE(size.cols, 2 + 2 * 10 + 2 + 4);
  // The canvas is as wide as the screen given to OuterSize, since Draw wraps the text by the
  // canvas's width.
  MemoryCanvas canvas(screen);
  const CellRect frame{0, 0, size.rows, size.cols};
  box.Draw(canvas, frame, Look{}, true);
  std::string all;
  // The rows become one string, so that positions in it can be compared; both buttons are on the
  // same row.
  for (int row = 0; row < size.rows; ++row) all += canvas.Row(row) + "\n";
  EXPECT_NE(all.find("Replace it?"), std::string::npos) << all;
  const size_t yes = all.find("Yes");
  const size_t no = all.find("No");
  ASSERT_NE(yes, std::string::npos) << all;
  ASSERT_NE(no, std::string::npos) << all;
  EXPECT_LT(yes, no);
  // The default's brackets are '<' '>': around No, not around Yes.
  EXPECT_EQ(all.find('<'), all.find('<', yes));
  EXPECT_GT(all.find('<'), yes);
}

}  // namespace
}  // namespace brisk
