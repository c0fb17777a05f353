/*
 * Tests ReadNumber and TimerRangeMessage directly and the Timers page through scripted dialog
 * input. A page test prepares settings_, lists its steps in a ScriptedHost and calls Run, then
 * compares the page's record, the messages and the stored values. Stored periods count tenths of a
 * millisecond: 1 sec is 10000 and 1 msec is 10. Where Next is refused the page is still open, so
 * those scripts go on to Escape or Back to end the run.
 */
#include "pages/timers_page.h"

#include "codegen/name_rules.h"
#include "pages/page_test_support.h"

namespace brisk {
namespace {

// The range message at 4000 kHz and rate index 7 (1:256), the defaults.
std::string DefaultRange(int timer, const std::string& period) {
  // One overflow is 256 counts of 256 prescaler steps of 4 clock ticks, which at 4000 kHz takes
  // 65.536 msec. The upper end is 65025 such overflows, 4261.478 sec.
  return "Timer " + std::to_string(timer) + "'s period of " + period +
         " cannot be counted.\nWith the current clock and prescaler rates a "
         "timer timeout can be between 65.54 msec and 4261.47 sec.\nChange "
         "the period, or the rate on the Prescaler page, or the clock.";
}

class TimersPageTest : public PageTest {
 protected:
  // The record returned belongs to the host, so the host must outlive the reference. It is the
  // page's own record; a picker opened from the page comes after it.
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
  // INT32_MAX is the last value read as itself, and one more already gives kNumberTooLarge. In a
  // run of nines the ninth digit still fits and the tenth ends the reading, however many follow. A
  // sign or a leading space is not skipped but ends the number before it starts.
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

TEST(TimerRangeMessage, NamesTheTimerAndWhatToChange) {
  // At 20000 kHz and index 0 an overflow takes 256 * 2 * 4 / 20000 = 0.1024 msec, and 65025 of
  // them take 6.658 sec. The lower end is rounded up to 0.11 and the upper end down to 6.65, so
  // neither figure lies outside the countable range.
  EXPECT_EQ(TimerRangeMessage(0, "999", "sec", 20000, 0),
            "Timer 1's period of 999 sec cannot be counted.\nWith the current "
            "clock and prescaler rates a timer timeout can be between 0.11 "
            "msec and 6.65 sec.\nChange the period, or the rate on the "
            "Prescaler page, or the clock.");
}

TEST_F(TimersPageTest, APeriodOpensInSecondsOnlyWhenItIsWholeSeconds) {
  struct Case {
    int32_t period;
    const char* shown;
    bool seconds;
  };
  // 15000 is one and a half seconds and so opens as 1500 msec. The milliseconds are cut, not
  // rounded: 10005 shows 1000, 9999 shows 999 and 5 shows 0. Zero opens in milliseconds, although
  // it divides evenly by 10000.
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

TEST_F(TimersPageTest, ThePeriodAndClockEditsTakeDigitsOnlyAndNoMoreThanFit) {
  struct Case {
    int id;
    std::string typed;
    std::string held;  // what the edit holds afterwards
  };
  // A refused text is refused whole and the edit keeps what it opened with: "99999" leaves the
  // default "1", not "9999", and "ab0" is not reduced to "0". Emptying an edit is allowed. The
  // handler edit takes any characters, as its last case shows.
  const Case cases[] = {
      {kIdTimerPeriods[0], "9999", "9999"},
      {kIdTimerPeriods[0], "99999", "1"},  // a fifth digit is refused
      {kIdTimerPeriods[0], "ab0", "1"},
      {kIdTimerPeriods[0], "-5", "1"},
      {kIdTimerPeriods[0], " 7", "1"},
      {kIdTimerPeriods[0], "", ""},
      {kIdTimerPeriods[2], "0042", "0042"},
      {kIdClock, "20000", "20000"},
      {kIdClock, "99999999", "99999999"},
      {kIdClock, "100000000", "4000"},
      {kIdClock, "4 MHz", "4000"},
      {kIdTimerHandlers[0], "any text 1", "any text 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + ": " + c.typed);
    settings_ = ProjectSettings();
    // Leaves with Back, because Next would refuse some of these contents, such as the empty
    // period, and keep the page open.
    ScriptedHost host({Type(c.id, c.typed), Click(kIdBack)});
    const DialogRecord& page = Run(host);
    EXPECT_EQ(page.Closed(c.id).text, c.held);
  }
  // A longer number set by the page can still be shortened.
  settings_ = ProjectSettings();
  // Ten digits in an edit limited to eight. The nine-digit text is still over the limit but
  // shorter than what is there, so it is taken; the ten-digit text after it would lengthen the
  // edit again and is refused.
  settings_.Clock = INT32_MAX;
  ScriptedHost host({Type(kIdClock, "214748364"), Type(kIdClock, "2147483640"),
                     Click(kIdBack)});
  EXPECT_EQ(Run(host).Closed(kIdClock).text, "214748364");
}

TEST_F(TimersPageTest, BackStoresWhatTheEditsHoldWithoutACheck) {
  struct Case {
    std::string typed;
    bool seconds;
    int32_t stored;
  };
  const Case cases[] = {
      {"1", true, 10000},       {"1500", false, 15000}, {"", false, 0},
      {"9999", true, 99990000}, {"0", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settings_ = ProjectSettings();
    // The emptied clock would make Next stop before it read a timer. With Back the clock is stored
    // as 0 and the timers are stored as well, the handler cut from 70 to 63 characters.
    ScriptedHost host({Type(kIdTimerPeriods[2], c.typed),
                       Click(c.seconds ? kIdTimerSec[2] : kIdTimerMsec[2]),
                       Type(kIdTimerHandlers[2], std::string(70, 'h')),
                       Type(kIdClock, ""), Click(kIdBack)});
    Run(host);
    EXPECT_EQ(settings_.TimerPeriod[2], c.stored);
    EXPECT_EQ(settings_.TimerHandler[2], std::string(63, 'h'));
    EXPECT_EQ(settings_.Clock, 0);
    EXPECT_TRUE(host.Messages().empty());
  }
  // Stored values wider than the edits come back as they were.
  settings_ = ProjectSettings();
  // This period opens as 214748364 msec, and ten times that gives the same number back. It
  // survives because it is a multiple of 10; a smaller fraction would be lost on the way through
  // the edit.
  settings_.TimerPeriod[1] = 2147483640;
  settings_.Clock = INT32_MAX;
  ScriptedHost host({Click(kIdBack)});
  Run(host);
  EXPECT_EQ(settings_.TimerPeriod[1], 2147483640);
  EXPECT_EQ(settings_.Clock, INT32_MAX);
}

TEST_F(TimersPageTest, AClockTooLargeInTheFileShowsAsWrittenAndIsRefused) {
  settings_.Clock = 4000;  // what 32 bits keep of it
  // 4294971296 is 2 to the 32nd power plus 4000, so the stored 4000 alone would look like a good
  // clock. The page has to show and judge the written text instead.
  settings_.UnfitNumbers = {{"Clock", "4294971296"}};
  ScriptedHost host({Click(kIdNext), Escape()});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.Opened(kIdClock).text, "4294971296");
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, kClockRangeText);
}

TEST_F(TimersPageTest, StoringTheFieldsReplacesNumbersTheFileCouldNotGive) {
  // "TMR01p" is the second timer's period, counted from 0. "PortA" has no control on this page, so
  // its entry must survive the store.
  settings_.UnfitNumbers = {
      {"PortA", "256"}, {"TMR01p", "99999999999"}, {"Clock", "4294971296"}};
  ScriptedHost host({Click(kIdBack)});
  Run(host);
  ASSERT_EQ(settings_.UnfitNumbers.size(), 1u);
  EXPECT_EQ(settings_.UnfitNumbers[0].key, "PortA");
}

TEST_F(TimersPageTest, AMillisecondPeriodComesBackAsTyped) {
  // 1500 msec is stored as 15000, which is not a whole number of seconds and so opens in
  // milliseconds again. 2000 msec would be stored as 20000 and come back as 2 sec.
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
  // The page opens at left 10 and is moved before Next, so the 33 checked below shows that leaving
  // stores the new position.
  ScriptedHost host(
      {Type(kIdTimerHandlers[0], "secTimer"), Move(33, 44), Click(kIdNext)});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.result, kIdNext);
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(settings_.TimerHandler[0], "secTimer");
  EXPECT_EQ(settings_.PagePosition.left, 33);
}

TEST_F(TimersPageTest, NextRefusesTheFirstTimerOutOfRangeAndKeepsThePageOpen) {
  // Set to 3 sec beforehand, so that the third timer can be seen to keep its old value while the 7
  // typed for it has not been read.
  settings_.TimerPeriod[2] = 30000;
  settings_.PagePosition = {1, 2};
  // The Call step runs between the refused Next and Back, the one moment when the settings are
  // stored only in part.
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
  // 10 msec is shorter than one overflow of 65.536 msec, so its count is below 1. The first timer
  // passes with 2 sec, which makes the second the one named.
  EXPECT_EQ(host.Messages()[0].text, DefaultRange(2, "10 msec"));
  EXPECT_EQ(host.Messages()[0].caption, "Invalid timer");
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
  EXPECT_EQ(host.Messages()[0].owner_id, kTimersDialog);
  // Back leaves and keeps the refused values.
  EXPECT_EQ(page.result, kIdBack);
  EXPECT_EQ(settings_.TimerPeriod[1], 100);
  // Back reads the third timer too. It opened in seconds because 30000 is 3 sec, so the typed 7
  // becomes 70000.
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
  // Covers both ends of the range 1 to 65025 overflows. An empty period counts as 0 and is
  // reported as "0 sec", and 1 msec is less than one overflow.
  const Case cases[] = {
      {"empty period at PS 0", 0, 2, "", true,
       "Timer 3's period of 0 sec cannot be counted.\nWith the current clock "
       "and prescaler rates a timer timeout can be between 0.52 msec and "
       "33.29 sec.\nChange the period, or the rate on the Prescaler page, or "
       "the clock."},
      {"one millisecond", 7, 0, "1", false, DefaultRange(1, "1 msec")},
      // 5000 seconds are 76293 overflows, 4000 seconds 61035.
      {"too many overflows", 7, 1, "5000", true, DefaultRange(2, "5000 sec")},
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
    // Escape closed the page, so the refused Next had not.
    EXPECT_EQ(page.result, kIdCancel);
    // Once the box is closed, the period to change has the focus.
    EXPECT_EQ(page.focus_when_closed, kIdTimerPeriods[c.timer]);
  }
  // A stored period too long for the edit to show whole.
  settings_ = ProjectSettings();
  // Not a whole number of seconds, so it opens in milliseconds with nine digits, and the message
  // repeats them in full. It would need about 3.3 million overflows.
  settings_.TimerPeriod[0] = 2147483640;
  ScriptedHost host({Click(kIdNext), Escape()});
  Run(host);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, DefaultRange(1, "214748364 msec"));
}

TEST_F(TimersPageTest, NextRefusesAHandlerNameTheNameRulesRefuse) {
  settings_.Language = OutputLanguage::kAsm;
  // "tick" passes, so the check goes on to the second timer; the expected reason and the focus
  // below both use index 1.
  ScriptedHost host({Type(kIdTimerHandlers[0], "tick"),
                     Type(kIdTimerHandlers[1], "goto"), Click(kIdNext),
                     Escape()});
  const DialogRecord& page = Run(host);
  ASSERT_EQ(host.Messages().size(), 1u);
  // The name rules' own reason, whatever words they choose.
  EXPECT_EQ(
      host.Messages()[0].text,
      NameFaultReason(settings_, {RoutineRole::kTimerHandler, 1, "goto", true},
                      OutputLanguage::kAsm));
  EXPECT_NE(host.Messages()[0].text.find("\"goto\""), std::string::npos);
  EXPECT_EQ(host.Messages()[0].caption, "Invalid handler name");
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
  EXPECT_EQ(page.focus_when_closed, kIdTimerHandlers[1]);
  EXPECT_EQ(page.result, kIdCancel);
  // The refused name is stored all the same, because Store writes a name before it checks it.
  EXPECT_EQ(settings_.TimerHandler[1], "goto");
  // Back stores it without a check.
  ScriptedHost back({Type(kIdTimerHandlers[2], "1st"), Click(kIdBack)});
  Run(back);
  EXPECT_TRUE(back.Messages().empty());
  EXPECT_EQ(settings_.TimerHandler[2], "1st");
}

TEST_F(TimersPageTest, FourThousandSecondsAtPrescaler7AreAccepted) {
  // 4000 sec are 61035 overflows, below the limit of 65025 and not far from the longest period of
  // 4261.47 sec.
  ScriptedHost host({Type(kIdTimerPeriods[0], "4000"), Click(kIdNext)});
  Run(host);
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(settings_.TimerPeriod[0], 40000000);
}

TEST_F(TimersPageTest, AClockThatCannotCountGetsItsOwnMessage) {
  // An empty edit reads as 0, so both texts must end the same way.
  for (const std::string& clock : {std::string("0"), std::string("")}) {
    SCOPED_TRACE(clock);
    settings_ = ProjectSettings();
    ScriptedHost host({Type(kIdClock, clock), Click(kIdNext), Escape()});
    const DialogRecord& page = Run(host);
    ASSERT_EQ(host.Messages().size(), 1u);
    // The range message cannot be used here: working out its range takes a clock above 0.
    EXPECT_EQ(host.Messages()[0].text, kClockRangeText);
    EXPECT_EQ(host.Messages()[0].caption, "Invalid timer");
    EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kError);
    EXPECT_EQ(page.result, kIdCancel);
    EXPECT_EQ(page.focus_when_closed, kIdClock);
  }
}

TEST_F(TimersPageTest, BackWithAZeroClockStoresIt) {
  ScriptedHost host({Type(kIdClock, ""), Click(kIdBack)});
  Run(host);
  EXPECT_EQ(settings_.Clock, 0);
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(TimersPageTest, ThePickerFillsTheHandlerOfItsTimer) {
  // The only task, so OK in the picker takes it without a selection step. Picker 1 must fill
  // handler 1 and leave its neighbours empty.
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
