/*
 * Checks that the directions to a hidden wizard page agree with the rule that hides it, and that
 * messages quote the controls' captions. One test compares the two over many settings; the others
 * compare whole phrases.
 */
#include "settings/wizard_pages.h"

#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace brisk {
namespace {

// The steps that a message gives must be exactly what hides a page from the
// sequencer: none for a page that is shown, some for one that is not.
TEST(WizardPages, StepsAreGivenExactlyForThePagesTheWizardHides) {
  const Page pages[] = {Page::kStart,    Page::kTasks,     Page::kInterrupts,
                        Page::kHandlers, Page::kPrescaler, Page::kTimers,
                        Page::kPorts};
  // Each of the seven bits drives one setting, which covers all their on and off combinations.
  // With 5, UseInterrupt and T0IE are on and PSA is 0, so Timers is shown; 37 also sets PSA and
  // hides it.
  for (int bits = 0; bits < 128; ++bits) {
    ProjectSettings s;
    s.UseInterrupt = bits & 1;
    s.UseTask = (bits >> 1) & 1;
    s.T0IE = (bits >> 2) & 1;
    s.EEIE = (bits >> 3) & 1;
    s.RBIE = (bits >> 4) & 1;
    s.PSA = (bits >> 5) & 1;
    s.INTE = (bits >> 6) & 1;
    for (const Page page : pages) {
      SCOPED_TRACE(::testing::Message()
                   << "settings " << bits << ", page " << PageName(page));
      const std::string steps = StepsToShow(s, page);
      EXPECT_EQ(steps.empty(), PageShown(page, s)) << steps;
      if (!steps.empty()) {
        EXPECT_TRUE(steps.ends_with(", then ")) << steps;
      }
    }
  }
}

TEST(WizardPages, StepsNameEachSettingToChangeInOrder) {
  // Timers needs Prescaler, which needs Interrupts, and all three conditions fail here. That gives
  // three steps, which also exercises both the comma and the "and" between them.
  ProjectSettings s;
  s.UseInterrupt = 0;
  s.T0IE = 0;
  s.PSA = 1;
  EXPECT_EQ(StepsToShow(s, Page::kTimers),
            "tick \"Will you use interrupts\" on the Start page, tick \"Timer "
            "Overflow interrupt\" on the Interrupts page and choose "
            "\"Prescaler assigned to TMR0\" on the Prescaler page, then ");
}

TEST(WizardPages, MessagesNameControlsByTheirShownCaptions) {
  EXPECT_EQ(OnPage(Page::kPorts), "on the Port configuration page");
  EXPECT_EQ(Caption(Page::kProcessor, kIdCodeProtect), "\"Code protection\"");
  EXPECT_EQ(CaptionOnPage(Page::kStart, kIdUseInterrupt),
            "\"Will you use interrupts\" on the Start page");
}

}  // namespace
}  // namespace brisk
