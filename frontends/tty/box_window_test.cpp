#include "frontends/tty/box_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/tty/canvas.h"
#include "testing/test_dialog.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

TEST(BoxLayout, TextLinesBreakAtLineFeedsAndWrapToTheScreen) {
  const BoxLayout invalid = LayoutBox(
      OkBox("With the current clock and prescaler rates a timer timeout\n"
            "can be between 6sec and 65msec",
            "Invalid timer", MessageIcon::kError),
      80);
  EXPECT_EQ(invalid.lines,
            (std::vector<std::string>{
                "With the current clock and prescaler rates a timer timeout",
                "can be between 6sec and 65msec"}));
  EXPECT_EQ(invalid.text_col, 9);  // after "  Error  "
  EXPECT_EQ(invalid.outer.cols, 2 + 9 + 58 + 2);
  EXPECT_EQ(invalid.outer.rows, 2 + 1 + 2 + 1 + 1);
  EXPECT_EQ(invalid.button_row, 4);

  // A long path wraps to the screen's width and the box fits on it.
  const std::string path = "/home/user/" + std::string(90, 'p') + "/main.c";
  const BoxLayout done =
      LayoutBox(OkBox("The file " + path + " was successfully generated.",
                      "Code generator message", MessageIcon::kNone),
                80);
  EXPECT_LE(done.outer.cols, 80);
  EXPECT_EQ(done.text_col, 2);
  std::string joined;
  for (const std::string& line : done.lines) {
    EXPECT_LE(static_cast<int>(line.size()), 80 - 2 - 4);
    joined += line;
  }
  EXPECT_NE(joined.find("main.c"), std::string::npos);
  EXPECT_GT(done.lines.size(), 1u);

  // A short text still leaves room for the caption.
  const BoxLayout small = LayoutBox(
      OkBox("ok", "A rather long caption for two letters", MessageIcon::kNone),
      80);
  EXPECT_GE(small.outer.cols, 2 + 37 + 4);
}

// The box of a dialog, drawn into a canvas of `screen`, as the host would
// draw it (at the top-left corner); returns the rows drawn.
std::string Drawn(const Box& box, CellSize screen, bool focus_first = false) {
  TestBox shown(box);
  if (focus_first) shown.dialog.UserFocus(0);
  TtyBoxWindow window(shown.dialog);
  const CellSize size = window.OuterSize(screen);
  MemoryCanvas canvas(screen);
  window.Draw(canvas, CellRect{0, 0, size.rows, size.cols}, Look{}, true);
  std::string all;
  for (int row = 0; row < size.rows; ++row) all += canvas.Row(row) + "\n";
  return all;
}

TEST(BoxWindow, DrawsTheTextAndTheButtonsWithTheDefaultMarked) {
  const Box question = YesNoBox("Replace it?", "Q", MessageIcon::kNone);
  const std::string all = Drawn(question, {24, 80});
  EXPECT_NE(all.find("Replace it?"), std::string::npos) << all;
  EXPECT_NE(all.find("[  Yes   ]  <   No   >"), std::string::npos) << all;
  // The default look goes with the focus.
  EXPECT_NE(Drawn(question, {24, 80}, true).find("<  Yes   >  [   No   ]"),
            std::string::npos);
  EXPECT_NE(Drawn(OkBox("Done.", "M", MessageIcon::kWarning), {24, 80})
                .find("<   OK   >"),
            std::string::npos);
}

// Later boxes have more buttons: on the smallest terminal every caption is
// whole, every button apart, and the box on the screen above the help line.
TEST(BoxWindow, MoreButtonsFitWholeOnTheSmallestTerminal) {
  Box box = YesNoBox(
      "main.c holds changes that were not generated. Replace it? The current "
      "file is kept as main.c.orig.",
      "Code generator message", MessageIcon::kInformation);
  box.buttons.push_back({"&Show changes", 8, false, [](Dialog&) {}});
  box.buttons.push_back({"E&xit without saving", 9, false, nullptr});
  const CellSize screen{24, 80};
  const BoxLayout layout = LayoutBox(box, screen.cols);
  EXPECT_LE(layout.outer.cols, screen.cols);
  EXPECT_LE(layout.outer.rows, screen.rows - 1);
  ASSERT_EQ(layout.buttons.size(), 4u);
  for (size_t i = 1; i < layout.buttons.size(); ++i) {
    EXPECT_GE(layout.buttons[i].col, layout.buttons[i - 1].Right() + 2);
  }
  EXPECT_LE(layout.buttons.back().Right(), layout.outer.cols - 2);
  const std::string all = Drawn(box, screen);
  for (const char* caption : {"[ Show changes ]", "[ Exit without saving ]",
                              "[  Yes   ]", "<   No   >", "Information"}) {
    EXPECT_NE(all.find(caption), std::string::npos) << caption << "\n" << all;
  }
}

TEST(BoxWindow, TheHelpLineNamesEachButtonsLetterAndEscape) {
  TestBox question(YesNoBox("Replace it?", "Q", MessageIcon::kNone));
  EXPECT_EQ(TtyBoxWindow(question.dialog).HelpText(),
            "Y: Yes  N or Esc: No  Tab: the other button  Enter: the focused "
            "one");
  TestBox message(OkBox("Done.", "M", MessageIcon::kNone));
  EXPECT_EQ(TtyBoxWindow(message.dialog).HelpText(),
            "Enter, Space or Esc: close the message");
}

}  // namespace
}  // namespace brisk
