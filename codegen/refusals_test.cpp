#include "codegen/refusals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/timer_math.h"

namespace brisk {
namespace {

TEST(CountablePeriods, BoundsAreTheFirstAndLastPeriodThatCanBeCounted) {
  struct Case {
    int32_t clock;
    int16_t ps;
    int64_t shortest_ms, longest_ms;
  } cases[] = {
      {4000, 7, 66, 4261543},  {4000, 0, 1, 33293},   {20000, 0, 1, 6658},
      {20000, 7, 14, 852308},  {3579, 3, 5, 297677},  {32, 7, 8192, 532692991},
      {1, 0, 2048, 133173247}, {2147483647, 7, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clock << " kHz, PS " << c.ps);
    const PeriodRange range = CountablePeriods(c.clock, c.ps);
    EXPECT_EQ(range.shortest_ms, c.shortest_ms);
    EXPECT_EQ(range.longest_ms, c.longest_ms);
    // The bounds are exact: one millisecond beyond either is not counted.
    const auto count = [&](int64_t ms) {
      return OverflowCount(static_cast<int32_t>(ms * 10), c.clock, c.ps);
    };
    if (range.longest_ms * 10 + 10 <= INT32_MAX) {
      EXPECT_GE(count(range.shortest_ms), 1);
      EXPECT_EQ(count(range.shortest_ms - 1), 0);
      EXPECT_LE(count(range.longest_ms), kMaxOverflowCount);
      EXPECT_GT(count(range.longest_ms + 1), kMaxOverflowCount);
    }
  }
}

TEST(RangeText, RoundsInwardsSoEveryPeriodBetweenCanBeCounted) {
  struct Case {
    PeriodRange range;
    const char* text;
  } cases[] = {
      {{66, 4261543}, "66 msec to 4261 sec"},
      {{1, 9999}, "1 msec to 9999 msec"},
      {{1, 10000}, "1 msec to 10 sec"},
      {{9999, 10999}, "9999 msec to 10 sec"},
      {{10001, 532692991}, "11 sec to 532692 sec"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangeText(c.range), c.text);
  }
}

TEST(PeriodInWords, LosesNothing) {
  struct Case {
    int64_t tenths;
    const char* text;
  } cases[] = {
      {10000, "1 sec"},       {15000, "1500 msec"}, {5, "0.5 msec"},
      {12345, "1234.5 msec"}, {0, "0 msec"},        {-10000, "-1 sec"},
      {-15, "-1.5 msec"},     {6000000, "600 sec"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PeriodInWords(c.tenths), c.text);
  }
}

TEST(TmrRateText, IsThePrescalerPagesCaption) {
  EXPECT_EQ(TmrRateText(0), "1:2");
  EXPECT_EQ(TmrRateText(3), "1:16");
  EXPECT_EQ(TmrRateText(7), "1:256");
}

std::vector<std::string_view> Codes(const ProjectSettings& s) {
  std::vector<std::string_view> codes;
  for (const Refusal& r : FindRefusals(s)) {
    EXPECT_FALSE(r.reason.empty()) << r.code;
    EXPECT_EQ(r.reason.back(), '.') << r.reason;
    codes.push_back(r.code);
  }
  return codes;
}

TEST(FindRefusals, ListsEveryReasonOnceInOrder) {
  using Codes_ = std::vector<std::string_view>;
  struct Case {
    const char* what;
    std::function<void(ProjectSettings&)> set;
    Codes_ codes;
  } cases[] = {
      {"defaults", [](ProjectSettings&) {}, {}},
      {"every timer at its limits",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.TimerPeriod = {660, 42615430, 42615440};  // counts 1, 65025, 65026
       },
       {"timer-period-too-long"}},
      {"each timer refused on its own",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.TimerPeriod = {650, 10000, 99999999};
       },
       {"timer-period-too-short", "timer-period-too-long"}},
      {"a zero clock is one reason for all timers",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.Clock = 0;
       },
       {"clock-not-set"}},
      {"a zero clock without timers in use",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.Clock = 0;
         s.PSA = 1;
       },
       {}},
      {"timers are not checked while PS is out of range",
       [](ProjectSettings& s) {
         s.PS = 12;
         s.TimerHandler[0] = "a";
         s.TimerPeriod[0] = 1;
         s.T0IE_Handler = "tmr handler";
       },
       {"prescaler-rate-invalid", "name-not-identifier"}},
      {"a bad name in two roles is one reason",
       [](ProjectSettings& s) {
         s.TimerHandler[0] = "TMR0";
         s.UseTask = 1;
         s.Tasks[0] = "TMR0";
         s.Tasks[1] = "int";
         s.Tasks[2] = "main";
       },
       {"name-is-register", "name-is-keyword", "name-is-reserved"}},
      {"assembler names",
       [](ProjectSettings& s) {
         s.Language = OutputLanguage::kAsm;
         s.EEIE = s.INTE = s.RBIE = 1;
         s.EEIE_Handler = "Movlw";
         s.INTE_Handler = "ORG";
         s.RBIE_Handler = "int";  // not a keyword in assembler
       },
       {"name-is-instruction", "name-is-directive"}},
      {"a leading \"__\" is reserved in both languages",
       [](ProjectSettings& s) {
         s.UseTask = 1;
         s.Tasks[0] = "__CODE_START";
         s.Tasks[1] = "__tick";
       },
       {"name-is-reserved", "name-is-reserved"}},
      {"numbers the settings file could not give come first",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", ""};
         s.UnfitNumbers = {{"PortA", "256"}, {"TMR01p", "99999999999"}};
         s.TimerPeriod = {1, 1, 10000};  // timer 1 too short, 2 unread
         s.PS = 9;
       },
       {"setting-number-invalid", "setting-number-invalid",
        "prescaler-rate-invalid"}},
      {"no timer is counted from a clock the file could not give",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.Clock = INT32_MIN;
         s.UnfitNumbers = {{"Clock", "2147483648"}};
       },
       {"setting-number-invalid"}},
      {"names of unused roles are not checked",
       [](ProjectSettings& s) {
         s.RBIE_Handler = "not used";
         s.TimerHandler[0] = "not used";
         s.T0IE = 0;
         s.Tasks[0] = "not used";
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s;
    c.set(s);
    EXPECT_EQ(Codes(s), c.codes);
  }
}

TEST(FindRefusals, ANumberTheFileCouldNotGiveIsNamedAsWritten) {
  const struct {
    UnfitNumber number;
    const char* reason;
  } cases[] = {
      {{"Clock", "4294971296"},
       "The settings file gives Clock as 4294971296, a number of kHz too "
       "large for its 32-bit field: enter the clock rate on the Timers page, "
       "or correct Clock in the settings file."},
      {{"PortA", "-1"},
       "The settings file gives PortA as -1, but it must be 0 to 31, one bit "
       "for "
       "each of the pins RA0 to RA4: set the pins on the Port configuration "
       "page, or correct PortA in the settings file."},
      {{"PortB", "256"},
       "The settings file gives PortB as 256, but it must be 0 to 255, one bit "
       "for each of the pins RB0 to RB7: set the pins on the Port "
       "configuration page, or correct PortB in the settings file."},
      {{"TMR02p", "99999999999"},
       "The settings file gives TMR02p as 99999999999, timer 3's period in "
       "tenths of a millisecond, too large for its 32-bit field: enter timer "
       "3's period on the Timers page, or correct TMR02p in the settings "
       "file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.key);
    ProjectSettings s;
    s.UnfitNumbers = {c.number};
    const std::vector<Refusal> refusals = FindRefusals(s);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].reason, c.reason);
  }
  // Where the Timers page is not shown, the message says how to reach it.
  ProjectSettings s;
  s.UseInterrupt = 0;
  s.UnfitNumbers = {{"Clock", "99999999999"}};
  EXPECT_NE(FindRefusals(s)[0].reason.find(
                "tick \"Will you use interrupts\" on the Start page, then "
                "enter the clock rate"),
            std::string::npos)
      << FindRefusals(s)[0].reason;
}

}  // namespace
}  // namespace brisk
