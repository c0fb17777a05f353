/*
 * Runs the interrupts page against a scripted host and compares its controls and the settings with
 * expected values. Table-driven tests list the controls they care about as Shown rows, checked
 * either as the page opened or as it closed. The later tests click through the page, leave it and
 * read settings_, which covers the conversion to 0 or 1 and the values behind disabled controls.
 */
#include "pages/interrupts_page.h"

#include <functional>

#include "pages/page_test_support.h"

namespace brisk {
namespace {

struct Shown {
  int id;
  bool checked;
  bool enabled;
};

// The opening snapshot shows what OnInit made of the settings; the closing one includes the effect
// of the clicks played in between. A control missing from expected is not checked.
void ExpectShown(const DialogRecord& page, const std::vector<Shown>& expected,
                 bool at_close) {
  for (const Shown& e : expected) {
    SCOPED_TRACE(e.id);
    const ControlSnapshot& c = at_close ? page.Closed(e.id) : page.Opened(e.id);
    EXPECT_EQ(c.checked, e.checked);
    EXPECT_EQ(c.enabled, e.enabled);
  }
}

class InterruptsPageTest : public PageTest {
 protected:
  // The returned record is reached through host, so host has to outlive its use.
  const DialogRecord& Run(ScriptedHost& host) {
    InterruptsPage page(settings_);
    RunPage(host, kInterruptsDialog, page);
    return host.Dialogs().at(0);
  }
  ProjectSettings settings_;
};

TEST_F(InterruptsPageTest, OpensWithChecksAndEnablesFromTheSettings) {
  struct Case {
    const char* name;
    std::function<void(ProjectSettings&)> set;
    std::vector<Shown> shown;
  };
  // In the default case INTE is off, so both RB0/INT edge buttons are disabled, yet the rising one
  // is still checked from INTEDG. Checked and enabled are independent, which is why each row
  // states both.
  const Case cases[] = {
      {"defaults",
       [](ProjectSettings&) {},
       {{kIdGie, true, true},
        {kIdEeie, false, true},
        {kIdT0ie, true, true},
        {kIdInte, false, true},
        {kIdRbie, false, true},
        {kIdInternalClock, true, true},
        {kIdPinClock, false, true},
        {kIdLowToHigh, true, true},
        {kIdHighToLow, false, true},
        {kIdFallingEdge, false, false},
        {kIdRisingEdge, true, false},
        {kIdSaveContext, false, false}}},
      {"GIE clear with T0IE set",
       [](ProjectSettings& s) { s.GIE = 0; },
       {{kIdGie, false, true},
        {kIdEeie, false, false},
        {kIdT0ie, true, false},
        {kIdInte, false, false},
        {kIdRbie, false, false},
        // The TMR0 buttons follow their own check box alone.
        {kIdInternalClock, true, true},
        {kIdHighToLow, false, true}}},
      {"T0IE clear, INTE set, every edge and source flag set",
       [](ProjectSettings& s) {
         // Clearing T0IE disables the clock and edge buttons, while T0CS and T0SE still decide
         // which of them are checked.
         s.T0IE = 0;
         s.INTE = 1;
         s.T0CS = 1;
         s.T0SE = 1;
         s.INTEDG = 0;
         // Any nonzero value shows as checked, not just 1.
         s.EEIE = 3;
         s.RBIE = 1;
       },
       {{kIdEeie, true, true},
        {kIdRbie, true, true},
        {kIdT0ie, false, true},
        {kIdInternalClock, false, false},
        {kIdPinClock, true, false},
        {kIdLowToHigh, false, false},
        {kIdHighToLow, true, false},
        {kIdInte, true, true},
        {kIdFallingEdge, true, true},
        {kIdRisingEdge, false, true}}},
      {"Save Context with C is disabled but shows the stored value",
       [](ProjectSettings& s) { s.SaveContext = 1; },
       {{kIdSaveContext, true, false}}},
      {"Save Context with assembler",
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         s.Language = OutputLanguage::kAsm;
       },
       {{kIdSaveContext, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ProjectSettings();
    c.set(settings_);
    ScriptedHost host({Escape()});
    ExpectShown(Run(host), c.shown, /*at_close=*/false);
  }
}

TEST_F(InterruptsPageTest, ToggledBoxesFlipThemselvesAndTheirDependantsOnly) {
  struct Case {
    const char* name;
    // Boxes clicked in this order before Escape closes the page. Two clicks on kIdGie must bring
    // back the enabled state of its dependants without changing their check marks.
    std::vector<int> clicks;
    std::vector<Shown> shown;
  };
  const Case cases[] = {
      {"Enable interrupts off",
       {kIdGie},
       {{kIdGie, false, true},
        {kIdEeie, false, false},
        {kIdT0ie, true, false},
        {kIdInte, false, false},
        {kIdRbie, false, false},
        {kIdInternalClock, true, true},
        {kIdRisingEdge, true, false}}},
      {"Enable interrupts off and on",
       {kIdGie, kIdGie},
       {{kIdGie, true, true}, {kIdEeie, false, true}, {kIdT0ie, true, true}}},
      {"Timer Overflow off",
       {kIdT0ie},
       {{kIdT0ie, false, true},
        {kIdInternalClock, true, false},
        {kIdPinClock, false, false},
        {kIdLowToHigh, true, false},
        {kIdHighToLow, false, false}}},
      {"RB0/INT on",
       {kIdInte},
       {{kIdInte, true, true},
        {kIdFallingEdge, false, true},
        {kIdRisingEdge, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ProjectSettings();
    ScriptedHost host;
    for (int id : c.clicks) host.Play({Click(id)});
    host.Play({Escape()});
    ExpectShown(Run(host), c.shown, /*at_close=*/true);
  }
}

TEST_F(InterruptsPageTest, LeavingStoresEveryControlAsZeroOrOne) {
  for (int button : {kIdNext, kIdBack, kIdCancel}) {
    SCOPED_TRACE(button);
    settings_ = ProjectSettings();
    // A nonzero value other than 1: the box opens checked, is never clicked and is stored as 1.
    settings_.GIE = 9;
    // Save Context is enabled for assembler only, so its click below needs this language.
    settings_.Language = OutputLanguage::kAsm;
    // The order matters because a disabled control does not take a click. kIdInte comes before
    // kIdFallingEdge, which it enables, and kIdT0ie comes after the clock and edge buttons, which
    // it disables. T0IE therefore ends as 0 while T0CS and T0SE are still stored as 1.
    ScriptedHost host({Click(kIdEeie), Click(kIdInte), Click(kIdRbie),
                       Click(kIdPinClock), Click(kIdHighToLow),
                       Click(kIdFallingEdge), Click(kIdSaveContext),
                       Click(kIdT0ie), Click(button)});
    Run(host);
    EXPECT_EQ(settings_.GIE, 1);
    EXPECT_EQ(settings_.EEIE, 1);
    EXPECT_EQ(settings_.T0IE, 0);
    EXPECT_EQ(settings_.INTE, 1);
    EXPECT_EQ(settings_.RBIE, 1);
    EXPECT_EQ(settings_.T0CS, 1);
    EXPECT_EQ(settings_.T0SE, 1);
    EXPECT_EQ(settings_.INTEDG, 0);
    EXPECT_EQ(settings_.SaveContext, 1);
  }
}

TEST_F(InterruptsPageTest, ClearingEnableInterruptsKeepsTheSourcesAsChecked) {
  settings_.EEIE = 1;
  settings_.RBIE = 1;
  // Clearing kIdGie only disables the source boxes. T0IE is on by default and INTE off, so the
  // stored sources should read 1, 1, 0, 1 with GIE at 0.
  ScriptedHost host({Click(kIdGie), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(settings_.GIE, 0);
  EXPECT_EQ(settings_.EEIE, 1);
  EXPECT_EQ(settings_.T0IE, 1);
  EXPECT_EQ(settings_.INTE, 0);
  EXPECT_EQ(settings_.RBIE, 1);
}

TEST_F(InterruptsPageTest, DisabledControlsCannotBeClickedAndStoreTheirValue) {
  settings_.SaveContext = 1;  // with C: shown, disabled
  settings_.GIE = 0;
  settings_.RBIE = 1;
  // Save Context is disabled by the C language and RBIE by the cleared GIE. Had either click
  // worked, the stored value would have dropped from 1 to 0.
  ScriptedHost host({Click(kIdSaveContext), Click(kIdRbie), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(settings_.SaveContext, 1);
  EXPECT_EQ(settings_.RBIE, 1);
}

}  // namespace
}  // namespace brisk
