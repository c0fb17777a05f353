/*
 * Checks the growing and line-breaking rules against the wizard's own templates and against short
 * sample texts. Each table row and expected column list can be worked out by hand from the text
 * beside it. The tests share no state, so each can run alone.
 */
#include "ui/layout_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/templates.h"

namespace brisk {
namespace {

TEST(GrowRule, OnlyTheFinishPageGrowsItsSummaryAndMovesItsButtons) {
  const DialogTemplate& finish = *FindTemplate(kFinishDialog);
  ASSERT_TRUE(finish.resizable);
  for (size_t i = 0; i < finish.controls.size(); ++i) {
    SCOPED_TRACE(finish.controls[i].id);
    EXPECT_EQ(GrowRuleOf(finish, i), finish.controls[i].id == kIdSummary
                                         ? GrowRule::kGrows
                                         : GrowRule::kMovesRight);
  }
  // The Finish page was checked above, and no other template may be resizable, so the rule must
  // give kStays at each index.
  for (const DialogTemplate* t : AllTemplates()) {
    if (t->id == kFinishDialog) continue;
    SCOPED_TRACE(t->id);
    EXPECT_FALSE(t->resizable);
    for (size_t i = 0; i < t->controls.size(); ++i)
      EXPECT_EQ(GrowRuleOf(*t, i), GrowRule::kStays);
  }
}

TEST(BreaksAtBlank, NeverBetweenANumberAndWhatFollowsIt) {
  const struct {
    const char* line;
    const char* before;  // the text up to the blank asked about
    bool breaks;
  } cases[] = {
      {"error (-0.01 %) here", "error (-0.01", false},
      {"error (-0.01 %) here", "error", true},
      {"error (-0.01 %) here", "error (-0.01 %)", true},
      {"is 983.04 msec long", "is 983.04", false},
      {"at 4000 kHz the", "at 4000", false},
      {"at 4000 kHz the", "at 4000 kHz", true},
      {"1:256 prescaler", "1:256", true},
      {"of 15, next", "of 15,", true},
      {"version 1. Then", "version 1.", true},
      {"+5 steps", "+5", false},
      {"\"7 bits\"", "\"7", false},
      {"a  b", "a", true},
      {"a  b", "a ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " after \"" + c.before + "\"");
    // The length of the text before the blank is also the blank's index: "at 4000" has 7 bytes,
    // and line[7] is the blank before "kHz".
    EXPECT_EQ(BreaksAtBlank(c.line, std::string_view(c.before).size()),
              c.breaks);
  }
  EXPECT_FALSE(BreaksAtBlank("ab", 1));  // not a blank
  EXPECT_FALSE(BreaksAtBlank("ab", 9));
}

TEST(ContinuationColumns, UnderTheTextAfterALabelThenTheBlanks) {
  using Columns = std::vector<size_t>;
  const std::string indent(17, ' ');
  // 17 blanks and the 7 characters of "error: " put the text at column 24.
  EXPECT_EQ(ContinuationColumns(indent + "error: The clock"),
            (Columns{24, 17, 0}));
  // Both blanks after the label are skipped: 17 + 8 + 2 = 27.
  EXPECT_EQ(ContinuationColumns(indent + "warning:  two blanks"),
            (Columns{27, 17, 0}));
  EXPECT_EQ(ContinuationColumns(indent + "note: x"), (Columns{23, 17, 0}));
  EXPECT_EQ(ContinuationColumns(indent + "aVeryLongTaskName"),
            (Columns{17, 0}));
  // Only the first word can be a label, and "Output" has no colon; with no leading blanks, just
  // column 0 is left.
  EXPECT_EQ(ContinuationColumns("Output file type:  C"), (Columns{0}));
  EXPECT_EQ(ContinuationColumns("Checks: 1 error"), (Columns{8, 0}));
  EXPECT_EQ(ContinuationColumns("Timers:           "), (Columns{0}));
  // Counted in characters, not bytes.
  EXPECT_EQ(ContinuationColumns("  t\xC3\xA4sk: x"), (Columns{8, 2, 0}));
}

}  // namespace
}  // namespace brisk
