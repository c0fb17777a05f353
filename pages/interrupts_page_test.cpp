#include "pages/interrupts_page.h"

#include <functional>

#include "pages/page_test_support.h"

namespace brisk {
namespace {

constexpr int kGie = 4771;
constexpr int kEeie = 4772;
constexpr int kT0ie = 4773;
constexpr int kInte = 4774;
constexpr int kRbie = 4775;
constexpr int kFalling = 4776;
constexpr int kRising = 4777;
constexpr int kInternal = 4778;
constexpr int kPin = 4779;
constexpr int kLowToHigh = 4780;
constexpr int kHighToLow = 4781;
constexpr int kSaveContext = 4886;

struct Shown {
  int id;
  bool checked;
  bool enabled;
};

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
  const Case cases[] = {
      {"defaults",
       [](ProjectSettings&) {},
       {{kGie, true, true},
        {kEeie, false, true},
        {kT0ie, true, true},
        {kInte, false, true},
        {kRbie, false, true},
        {kInternal, true, true},
        {kPin, false, true},
        {kLowToHigh, true, true},
        {kHighToLow, false, true},
        {kFalling, false, false},
        {kRising, true, false},
        {kSaveContext, false, false}}},
      {"GIE clear with T0IE set",
       [](ProjectSettings& s) { s.GIE = 0; },
       {{kGie, false, true},
        {kEeie, false, false},
        {kT0ie, true, false},
        {kInte, false, false},
        {kRbie, false, false},
        // The TMR0 buttons follow their own check box alone.
        {kInternal, true, true},
        {kHighToLow, false, true}}},
      {"T0IE clear, INTE set, every edge and source flag set",
       [](ProjectSettings& s) {
         s.T0IE = 0;
         s.INTE = 1;
         s.T0CS = 1;
         s.T0SE = 1;
         s.INTEDG = 0;
         s.EEIE = 3;
         s.RBIE = 1;
       },
       {{kEeie, true, true},
        {kRbie, true, true},
        {kT0ie, false, true},
        {kInternal, false, false},
        {kPin, true, false},
        {kLowToHigh, false, false},
        {kHighToLow, true, false},
        {kInte, true, true},
        {kFalling, true, true},
        {kRising, false, true}}},
      {"Save Context with C is disabled but shows the stored value",
       [](ProjectSettings& s) { s.SaveContext = 1; },
       {{kSaveContext, true, false}}},
      {"Save Context with assembler",
       [](ProjectSettings& s) {
         s.SaveContext = 1;
         s.Language = OutputLanguage::kAsm;
       },
       {{kSaveContext, true, true}}},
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
    std::vector<int> clicks;
    std::vector<Shown> shown;
  };
  const Case cases[] = {
      {"Enable interrupts off",
       {kGie},
       {{kGie, false, true},
        {kEeie, false, false},
        {kT0ie, true, false},
        {kInte, false, false},
        {kRbie, false, false},
        {kInternal, true, true},
        {kRising, true, false}}},
      {"Enable interrupts off and on",
       {kGie, kGie},
       {{kGie, true, true}, {kEeie, false, true}, {kT0ie, true, true}}},
      {"Timer Overflow off",
       {kT0ie},
       {{kT0ie, false, true},
        {kInternal, true, false},
        {kPin, false, false},
        {kLowToHigh, true, false},
        {kHighToLow, false, false}}},
      {"RB0/INT on",
       {kInte},
       {{kInte, true, true}, {kFalling, false, true}, {kRising, true, true}}},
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
    settings_.GIE = 9;
    settings_.Language = OutputLanguage::kAsm;
    ScriptedHost host({Click(kEeie), Click(kInte), Click(kRbie), Click(kPin),
                       Click(kHighToLow), Click(kFalling), Click(kSaveContext),
                       Click(kT0ie), Click(button)});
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
  ScriptedHost host({Click(kGie), Click(kIdNext)});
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
  ScriptedHost host({Click(kSaveContext), Click(kRbie), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(settings_.SaveContext, 1);
  EXPECT_EQ(settings_.RBIE, 1);
}

}  // namespace
}  // namespace brisk
