#include "pages/timers_page.h"

#include "pages/page_test_support.h"

namespace brisk {
namespace {

std::string RangeText(const std::string& longest, const std::string& shortest) {
  return "With the current clock and prescaler rates a timer timeout\n"
         "can be between " +
         longest + " and " + shortest;
}

class TimersPageTest : public PageTest {
 protected:
  const DialogRecord& Run(ScriptedHost& host) {
    TimersPage page(settings_, host);
    RunPage(host, kTimersDialog, page);
    return host.Dialogs().at(0);
  }
  ProjectSettings settings_;
};

TEST(ReadNumber, ReadsTheLeadingDigitsWithoutOverflow) {
  struct Case {
    std::string text;
    int64_t value;
  };
  const Case cases[] = {
      {"", 0},
      {"0", 0},
      {"15", 15},
      {"0042", 42},
      {"12ab", 12},
      {"1 5", 1},
      {"-5", 0},
      {"+5", 0},
      {" 7", 0},
      {"x9", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", kNumberTooLarge},
      {"99999999999999999999999999999", kNumberTooLarge},
      {std::string(63, '9'), kNumberTooLarge},
      // Only the first 63 characters are read, as through a 64-byte buffer.
      {std::string(63, '0') + "7", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(c.text), c.value);
  }
}

TEST(TimerRangeMessage, GivesTheLongestThenTheShortestTimeout) {
  struct Case {
    int32_t clock;
    int16_t ps;
    std::string text;
  };
  const Case cases[] = {
      // 65025 overflows of 655.36 tenths, and one.
      {4000, 7, RangeText("4261sec", "65msec")},
      {4000, 0, RangeText("33sec", "0msec")},
      // The longest timeout needs more than 32 bits of tenths.
      {32, 7, RangeText("532684sec", "8sec")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    EXPECT_EQ(TimerRangeMessage(c.clock, c.ps), c.text);
  }
}

TEST_F(TimersPageTest, APeriodOpensInSecondsOnlyWhenItIsWholeSeconds) {
  struct Case {
    int32_t period;
    const char* shown;
    bool seconds;
  };
  const Case cases[] = {
      {10000, "1", true},     {20000, "2", true},     {600000, "60", true},
      {15000, "1500", false}, {10005, "1000", false}, {9999, "999", false},
      {5, "0", false},        {0, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    settings_ = ProjectSettings();
    settings_.TimerPeriod[1] = c.period;
    ScriptedHost host({Escape()});
    const DialogRecord& page = Run(host);
    EXPECT_EQ(page.Opened(kIdTimerPeriods[1]).text, c.shown);
    EXPECT_EQ(page.Opened(kIdTimerSec[1]).checked, c.seconds);
    EXPECT_EQ(page.Opened(kIdTimerMsec[1]).checked, !c.seconds);
  }
}

TEST_F(TimersPageTest, OpensWithTheHandlersAndTheClock) {
  settings_.TimerHandler = {"secTimer", "", "third"};
  settings_.Clock = 20000;
  ScriptedHost host({Escape()});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.Opened(kIdTimerHandlers[0]).text, "secTimer");
  EXPECT_EQ(page.Opened(kIdTimerHandlers[1]).text, "");
  EXPECT_EQ(page.Opened(kIdTimerHandlers[2]).text, "third");
  EXPECT_EQ(page.Opened(kIdClock).text, "20000");
}

TEST_F(TimersPageTest, BackStoresWhatTheEditsHoldWithoutACheck) {
  struct Case {
    std::string typed;
    bool seconds;
    int32_t stored;
  };
  const Case cases[] = {
      {"1", true, 10000},
      {"1500", false, 15000},
      {"", false, 0},
      {"12ab", true, 120000},
      {"-5", true, 0},
      {"214748", true, 2147480000},
      // Too large for the 32-bit field: the largest whole count of the unit.
      {"214749", true, 2147480000},
      {"99999999999999", true, 2147480000},
      {"214748364", false, 2147483640},
      {"999999999999", false, 2147483640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settings_ = ProjectSettings();
    ScriptedHost host({Type(kIdTimerPeriods[2], c.typed),
                       Click(c.seconds ? kIdTimerSec[2] : kIdTimerMsec[2]),
                       Type(kIdTimerHandlers[2], std::string(70, 'h')),
                       Type(kIdClock, "99999999999"), Click(kIdBack)});
    Run(host);
    EXPECT_EQ(settings_.TimerPeriod[2], c.stored);
    EXPECT_EQ(settings_.TimerHandler[2], std::string(63, 'h'));
    EXPECT_EQ(settings_.Clock, INT32_MAX);
    EXPECT_TRUE(host.Messages().empty());
  }
}

TEST_F(TimersPageTest, AMillisecondPeriodComesBackAsTyped) {
  ScriptedHost host({Type(kIdTimerPeriods[0], "1500"), Click(kIdTimerMsec[0]),
                     Click(kIdNext)});
  Run(host);
  EXPECT_EQ(settings_.TimerPeriod[0], 15000);
  ScriptedHost again({Escape()});
  const DialogRecord& page = Run(again);
  EXPECT_EQ(page.Opened(kIdTimerPeriods[0]).text, "1500");
  EXPECT_TRUE(page.Opened(kIdTimerMsec[0]).checked);
}

TEST_F(TimersPageTest, NextGoesOnWhenEveryCountIsInRange) {
  settings_.PagePosition = {10, 20};
  ScriptedHost host(
      {Type(kIdTimerHandlers[0], "secTimer"), Move(33, 44), Click(kIdNext)});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.result, kIdNext);
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(settings_.TimerHandler[0], "secTimer");
  EXPECT_EQ(settings_.PagePosition.left, 33);
}

TEST_F(TimersPageTest, NextRefusesTheFirstTimerOutOfRangeAndKeepsThePageOpen) {
  settings_.TimerPeriod[2] = 30000;
  settings_.PagePosition = {1, 2};
  ScriptedHost host({Type(kIdTimerPeriods[0], "2"),
                     Type(kIdTimerPeriods[1], "10"), Click(kIdTimerMsec[1]),
                     Type(kIdTimerPeriods[2], "7"), Move(50, 60),
                     Click(kIdNext), Call([this] {
                       // Stored so far: the clock, timer 1 and the refused
                       // timer 2.
                       EXPECT_EQ(settings_.TimerPeriod[0], 20000);
                       EXPECT_EQ(settings_.TimerPeriod[1], 100);
                       // Timer 3 was not read, and the position was not stored.
                       EXPECT_EQ(settings_.TimerPeriod[2], 30000);
                       EXPECT_EQ(settings_.PagePosition.left, 1);
                     }),
                     Click(kIdBack)});
  const DialogRecord& page = Run(host);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, RangeText("4261sec", "65msec"));
  EXPECT_EQ(host.Messages()[0].caption, "Invalid timer");
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
  EXPECT_EQ(host.Messages()[0].owner_id, kTimersDialog);
  // Back leaves and keeps the refused values.
  EXPECT_EQ(page.result, kIdBack);
  EXPECT_EQ(settings_.TimerPeriod[1], 100);
  EXPECT_EQ(settings_.TimerPeriod[2], 70000);
  EXPECT_EQ(settings_.PagePosition.left, 50);
}

TEST_F(TimersPageTest, NextChecksEveryTimerWhetherNamedOrNot) {
  struct Case {
    const char* name;
    int16_t ps;
    int timer;
    std::string period;
    bool seconds;
    std::string message;
  };
  const Case cases[] = {
      {"empty period at PS 0", 0, 2, "", true, RangeText("33sec", "0msec")},
      {"one millisecond", 7, 0, "1", false, RangeText("4261sec", "65msec")},
      // 5000 seconds are 76293 overflows, 4000 seconds 61035.
      {"too many overflows", 7, 1, "5000", true,
       RangeText("4261sec", "65msec")},
      {"too large for 32 bits", 7, 0, "300000", true,
       RangeText("4261sec", "65msec")},
      {"far too large", 7, 0, std::string(40, '9'), false,
       RangeText("4261sec", "65msec")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ProjectSettings();
    settings_.PS = c.ps;
    ScriptedHost host(
        {Type(kIdTimerPeriods[c.timer], c.period),
         Click(c.seconds ? kIdTimerSec[c.timer] : kIdTimerMsec[c.timer]),
         Click(kIdNext), Escape()});
    const DialogRecord& page = Run(host);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, c.message);
    EXPECT_EQ(page.result, kIdCancel);
  }
}

TEST_F(TimersPageTest, FourThousandSecondsAtPrescaler7AreAccepted) {
  ScriptedHost host({Type(kIdTimerPeriods[0], "4000"), Click(kIdNext)});
  Run(host);
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(settings_.TimerPeriod[0], 40000000);
}

TEST_F(TimersPageTest, AClockThatCannotCountGetsItsOwnMessage) {
  for (const std::string& clock :
       {std::string("0"), std::string(""), std::string("kHz"),
        std::string("2147483648")}) {
    SCOPED_TRACE(clock);
    settings_ = ProjectSettings();
    ScriptedHost host({Type(kIdClock, clock), Click(kIdNext), Escape()});
    const DialogRecord& page = Run(host);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, kClockRangeText);
    EXPECT_EQ(host.Messages()[0].caption, "Invalid timer");
    EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
    EXPECT_EQ(page.result, kIdCancel);
  }
}

TEST_F(TimersPageTest, BackWithAZeroClockStoresIt) {
  ScriptedHost host({Type(kIdClock, ""), Click(kIdBack)});
  Run(host);
  EXPECT_EQ(settings_.Clock, 0);
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(TimersPageTest, ThePickerFillsTheHandlerOfItsTimer) {
  settings_.Tasks[0] = "blink";
  ScriptedHost host({Click(kIdTimerPickers[1]), Expect(kTaskListDialog),
                     Click(kIdOk), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(host.Dialogs().at(1).owner_id, kTimersDialog);
  EXPECT_EQ(settings_.TimerHandler[0], "");
  EXPECT_EQ(settings_.TimerHandler[1], "blink");
  EXPECT_EQ(settings_.TimerHandler[2], "");
}

}  // namespace
}  // namespace brisk
