/*
 * Drives the Prescaler page with scripted clicks and checks both rate columns as well as PSA, PS
 * and PSText. CheckedRate and ColumnEnabled reduce a column to one index or one yes or no, taken
 * from the snapshot at opening or at closing. Each case starts from fresh settings, since leaving
 * the page writes to them.
 */
#include "pages/prescaler_page.h"

#include <array>

#include "pages/page_test_support.h"

namespace brisk {
namespace {

using Column = std::array<int, 8>;  // rate buttons by index

class PrescalerPageTest : public PageTest {
 protected:
  // Returns the record of the first dialog that `host` ran; it is read after the page is gone, so
  // `host` has to outlive its use.
  const DialogRecord& Run(ScriptedHost& host) {
    PrescalerPage page(settings_);
    RunPage(host, kPrescalerDialog, page);
    return host.Dialogs().at(0);
  }
  ProjectSettings settings_;
};

// The checked button of `column`, as an index; -1 when none or more than
// one is checked.
int CheckedRate(const DialogRecord& page, const Column& column, bool at_close) {
  int found = -1;
  for (int i = 0; i < 8; ++i) {
    const ControlSnapshot& c =
        at_close ? page.Closed(column[i]) : page.Opened(column[i]);
    if (!c.checked) continue;
    // A second checked button counts as a failure of the radio group, so it gives the same -1 as
    // an empty column and matches no expected rate.
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

bool ColumnEnabled(const DialogRecord& page, const Column& column, bool enabled,
                   bool at_close) {
  // The whole column has to agree; one button in the other state is enough for false.
  for (int id : column) {
    const ControlSnapshot& c = at_close ? page.Closed(id) : page.Opened(id);
    if (c.enabled != enabled) return false;
  }
  return true;
}

TEST_F(PrescalerPageTest, OpensOnTheColumnOfTheAssignment) {
  struct Case {
    int psa;
    int ps;
    int watchdog_rate;  // index checked in each column
    int tmr0_rate;
  };
  // The column that is not assigned rests on index 0. So PSA 0 with PS 7 gives 0 for the watchdog
  // and 7 for TMR0, and PSA 1 with PS 3 gives 3 and 0.
  const Case cases[] = {
      {0, 7, 0, 7}, {0, 0, 0, 0}, {1, 3, 3, 0},
      {1, 7, 7, 0}, {5, 2, 2, 0},  // any non-zero PSA is the watchdog
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "PSA " << c.psa << " PS " << c.ps);
    settings_ = ProjectSettings();
    settings_.PSA = c.psa;
    settings_.PS = static_cast<int16_t>(c.ps);
    ScriptedHost host({Escape()});
    const DialogRecord& page = Run(host);
    const bool watchdog = c.psa != 0;
    EXPECT_EQ(page.Opened(kIdToWatchdog).checked, watchdog);
    EXPECT_EQ(page.Opened(kIdToTmr0).checked, !watchdog);
    EXPECT_EQ(CheckedRate(page, kIdWatchdogRates, false), c.watchdog_rate);
    EXPECT_EQ(CheckedRate(page, kIdTmr0Rates, false), c.tmr0_rate);
    EXPECT_TRUE(ColumnEnabled(page, kIdWatchdogRates, watchdog, false));
    EXPECT_TRUE(ColumnEnabled(page, kIdTmr0Rates, !watchdog, false));
  }
}

TEST_F(PrescalerPageTest, SwitchingTheAssignmentKeepsTheRateIndex) {
  struct Case {
    const char* name;
    int psa;
    int ps;
    int click;
    int psa_after;
    // A reference, not a copy: the test finds the other column by comparing this address with that
    // of kIdTmr0Rates.
    const Column& after;  // the column now enabled
  };
  // The index stays while the ratio changes, because TMR0 divides by twice as much at the same
  // index: index 3 is 1:8 for the watchdog and 1:16 for TMR0.
  const Case cases[] = {
      {"watchdog 1:8 to TMR0 1:16", 1, 3, kIdToTmr0, 0, kIdTmr0Rates},
      {"watchdog 1:4 to TMR0 1:8", 1, 2, kIdToTmr0, 0, kIdTmr0Rates},
      {"TMR0 1:256 to watchdog 1:128", 0, 7, kIdToWatchdog, 1,
       kIdWatchdogRates},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ProjectSettings();
    settings_.PSA = c.psa;
    settings_.PS = static_cast<int16_t>(c.ps);
    ScriptedHost host({Click(c.click), Click(kIdNext)});
    const DialogRecord& page = Run(host);
    const Column& other =
        &c.after == &kIdTmr0Rates ? kIdWatchdogRates : kIdTmr0Rates;
    // Read at closing, after the switch: the index has moved to the new column and the old one is
    // back on its first rate.
    EXPECT_EQ(CheckedRate(page, c.after, true), c.ps);
    EXPECT_EQ(CheckedRate(page, other, true), 0);
    EXPECT_TRUE(ColumnEnabled(page, c.after, true, true));
    EXPECT_TRUE(ColumnEnabled(page, other, false, true));
    EXPECT_EQ(settings_.PSA, c.psa_after);
    EXPECT_EQ(settings_.PS, c.ps);
  }
}

TEST_F(PrescalerPageTest, ClickingTheSelectedAssignmentChangesNothing) {
  for (int psa : {0, 1}) {
    SCOPED_TRACE(psa);
    settings_ = ProjectSettings();
    settings_.PSA = psa;
    // Not 0, so a column wrongly reset to its first rate would show.
    settings_.PS = 5;
    ScriptedHost host(
        {Click(psa != 0 ? kIdToWatchdog : kIdToTmr0), Click(kIdNext)});
    const DialogRecord& page = Run(host);
    EXPECT_EQ(
        CheckedRate(page, psa != 0 ? kIdWatchdogRates : kIdTmr0Rates, true), 5);
    EXPECT_EQ(settings_.PS, 5);
    EXPECT_EQ(settings_.PSA, psa);
  }
}

TEST_F(PrescalerPageTest, TheChosenRateIsStoredOnEveryLeavingButton) {
  for (int button : {kIdNext, kIdBack, kIdCancel}) {
    SCOPED_TRACE(button);
    settings_ = ProjectSettings();
    // The switch first carries index 2 over to the watchdog column; the click on index 6 then
    // replaces it, and that last choice has to be stored.
    ScriptedHost host({Click(kIdTmr0Rates[2]), Click(kIdToWatchdog),
                       Click(kIdWatchdogRates[6]), Click(button)});
    Run(host);
    EXPECT_EQ(settings_.PSA, 1);
    EXPECT_EQ(settings_.PS, 6);
  }
}

TEST_F(PrescalerPageTest, ARateIndexOutsideZeroToSevenIsShownAndStoredInRange) {
  struct Case {
    int ps;
    int shown;
  };
  // Both sides of the range: the first value beyond each end and the limits of int16_t, in which
  // PS is stored.
  const Case cases[] = {{9, 7}, {8, 7}, {32767, 7}, {-1, 0}, {-32768, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ps);
    settings_ = ProjectSettings();
    settings_.PS = static_cast<int16_t>(c.ps);
    ScriptedHost host({Escape()});
    const DialogRecord& page = Run(host);
    // Default settings assign the prescaler to TMR0, so its column shows the clamped index.
    EXPECT_EQ(CheckedRate(page, kIdTmr0Rates, false), c.shown);
    // Escape leaves the page too, so the clamped index is stored though no rate was clicked: 9 has
    // become 7.
    EXPECT_EQ(settings_.PS, c.shown);
  }
}

TEST_F(PrescalerPageTest, ARateStoredByThePageReplacesTheTextFromTheFile) {
  // Left at once, and after switching the assignment: either way the page
  // stored a rate of its own.
  for (const bool switch_first : {false, true}) {
    SCOPED_TRACE(switch_first);
    settings_ = ProjectSettings();
    settings_.PS = 7;
    // 65543 does not fit 16 bits; its low 16 bits are 65543 - 65536 = 7, the PS above.
    settings_.PSText = "65543";
    ScriptedHost host;
    if (switch_first) host.Play({Click(kIdToWatchdog)});
    host.Play({Click(kIdNext)});
    Run(host);
    // The index survives both ways, so only the text shows that the page has stored its own rate.
    EXPECT_EQ(settings_.PS, 7);
    EXPECT_EQ(settings_.PSText, "");
  }
}

}  // namespace
}  // namespace brisk
