// The Finish page's summary with the checks below it, in the terminal: long
// lines wrap to the edit's width with nothing cut, and the edit scrolls to
// the last of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/checks.h"
#include "frontends/tty/cell_layout.h"
#include "frontends/tty/dialog_controller.h"
#include "pages/finish_checks.h"
#include "pages/finish_page.h"
#include "resources/templates.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"

namespace brisk {
namespace {

class ShowText : public DialogProc {
 public:
  explicit ShowText(std::string text) : text_(std::move(text)) {}
  void OnInit(Dialog& dialog) override {
    dialog.SetItemText(kIdSummary, text_);
  }
  void OnCommand(Dialog&, int) override {}

 private:
  std::string text_;
};

TEST(FinishText, LongCheckLinesWrapAndScrollWithNothingCut) {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.INTE = s.RBIE = 1;
  s.GIE = 0;
  s.Clock = 12000;
  s.TimerHandler = {"secondTick", "", "fast"};
  s.TimerPeriod = {10000, 10000, 10};
  s.UseTask = 1;
  s.Tasks[0] = "secondTick";
  s.Tasks[1].Assign(std::string(63, 'x'));  // wider than the edit
  const std::string text =
      FinishSummary(s) + FinishChecks(RunChecks(s, s.Language));

  ShowText proc(text);
  Dialog dialog(*FindTemplate(kFinishDialog), proc, nullptr);
  dialog.Init();
  DialogController controller(dialog);
  const int index = dialog.IndexOf(kIdSummary);
  const CellRect content = ContentCells(
      *dialog.Control(index).tmpl,
      controller.Layout().controls[static_cast<size_t>(index)].body);
  const std::vector<std::string> lines = controller.Lines(index);
  ASSERT_GT(static_cast<int>(lines.size()), content.rows);

  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(static_cast<int>(line.size()), content.cols) << line;
    joined += line + "\n";
  }
  // Only the blanks where a line was broken are gone; a word too wide for
  // a line is split over two, so compare the text without blanks too.
  std::string all, shown;
  for (char c : text) {
    if (c != ' ' && c != '\r' && c != '\n') all += c;
  }
  for (char c : joined) {
    if (c != ' ' && c != '\n') shown += c;
  }
  EXPECT_EQ(shown, all);

  // End scrolls so that the last line, the end of the last finding, shows.
  ASSERT_EQ(dialog.Focus(), index);
  controller.HandleKey(Key::Of(Key::kEnd));
  EXPECT_EQ(controller.Scroll(index),
            static_cast<int>(lines.size()) - content.rows);
  EXPECT_EQ(lines.back().back(), '.');
}

}  // namespace
}  // namespace brisk
