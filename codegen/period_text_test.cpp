/*
 * Checks the period texts against tables of fixed results. The rows gather at the edges where a
 * text changes: one second, ten seconds, remainders, zero and negative periods. The loops use
 * EXPECT_EQ, which reports a failing row and goes on, so one run shows all the wrong rows.
 */
#include "codegen/period_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

// 1.5 seconds stays 1500 msec because whole seconds would drop the half, and 9999 tenths fall just
// short of a second. A negative period does not reach the seconds branch, hence -1000 msec for
// -10000.
TEST(ShowPeriod, SecondsOnlyWhenNothingIsLost) {
  struct Case {
    int64_t tenths;
    int64_t number;
    bool seconds;
    const char* compact;
  } cases[] = {
      {10000, 1, true, "1sec"},
      {25000, 2500, false, "2500msec"},
      {15000, 1500, false, "1500msec"},
      {9999, 999, false, "999msec"},
      {5, 0, false, "0msec"},
      {6000000, 600, true, "600sec"},
      {-10000, -1000, false, "-1000msec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tenths);
    const ShownPeriod shown = ShowPeriod(c.tenths);
    EXPECT_EQ(shown.number, c.number);
    EXPECT_EQ(shown.seconds, c.seconds);
    EXPECT_EQ(CompactPeriodText(c.tenths), c.compact);
  }
}

// Unlike ShowPeriod, this form takes seconds from 10000 tenths on, whatever is lost: 19999 gives
// "1sec" and 25000 gives "2sec".
TEST(PeriodText, ShowsWholeSecondsFromOneSecondElseMilliseconds) {
  struct Case {
    int32_t period;
    const char* text;
  } cases[] = {{10000, "1sec"},     {9999, "999msec"},    {19999, "1sec"},
               {25000, "2sec"},     {15, "1msec"},        {5, "0msec"},
               {6000000, "600sec"}, {-10000, "-1000msec"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(PeriodText(c.period), c.text);
  }
}

// 12345 leaves 5 tenths, so it takes the decimal branch although it is longer than a second. -15
// and -10000 check that the sign survives in both branches.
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

// 9999 and 10000 lie on the two sides of the change of unit. As the longest end 10999 ms drops to
// 10 sec, while as the shortest end 10001 ms rises to 11 sec.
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

// Each step of `ps` doubles the time before rounding. At 32 kHz rate 3 gives exactly 512 ms, and
// rate 4 gives 1024 ms, which crosses into seconds and rounds up to 1.03 sec.
TEST(TimeoutRangeText, GivesBothEndsRoundedInwardsShortestFirst) {
  struct Case {
    int32_t clock;
    int16_t ps;
    const char* shortest;  // one overflow, rounded up
    const char* longest;   // 65025 overflows, rounded down
  };
  const Case cases[] = {
      {32, 0, "64.00 msec", "4161.60 sec"},
      {32, 1, "128.00 msec", "8323.20 sec"},
      {32, 2, "256.00 msec", "16646.40 sec"},
      {32, 3, "512.00 msec", "33292.80 sec"},
      {32, 4, "1.03 sec", "66585.60 sec"},
      {32, 5, "2.05 sec", "133171.20 sec"},
      {32, 6, "4.10 sec", "266342.40 sec"},
      {32, 7, "8.20 sec", "532684.80 sec"},
      {3579, 0, "0.58 msec", "37.20 sec"},
      {3579, 1, "1.15 msec", "74.41 sec"},
      {3579, 2, "2.29 msec", "148.83 sec"},
      {3579, 3, "4.58 msec", "297.67 sec"},
      {3579, 4, "9.16 msec", "595.34 sec"},
      {3579, 5, "18.32 msec", "1190.68 sec"},
      {3579, 6, "36.63 msec", "2381.37 sec"},
      {3579, 7, "73.25 msec", "4762.75 sec"},
      {4000, 0, "0.52 msec", "33.29 sec"},
      {4000, 1, "1.03 msec", "66.58 sec"},
      {4000, 2, "2.05 msec", "133.17 sec"},
      {4000, 3, "4.10 msec", "266.34 sec"},
      {4000, 4, "8.20 msec", "532.68 sec"},
      {4000, 5, "16.39 msec", "1065.36 sec"},
      {4000, 6, "32.77 msec", "2130.73 sec"},
      {4000, 7, "65.54 msec", "4261.47 sec"},
      // 0.1024 msec and 6.65856 sec.
      {20000, 0, "0.11 msec", "6.65 sec"},
      {20000, 1, "0.21 msec", "13.31 sec"},
      {20000, 2, "0.41 msec", "26.63 sec"},
      {20000, 3, "0.82 msec", "53.26 sec"},
      {20000, 4, "1.64 msec", "106.53 sec"},
      {20000, 5, "3.28 msec", "213.07 sec"},
      {20000, 6, "6.56 msec", "426.14 sec"},
      {20000, 7, "13.11 msec", "852.29 sec"},
      // Exactly one second is shown in seconds; just below it stays in
      // milliseconds however it rounds.
      {2048, 7, "128.00 msec", "8323.20 sec"},
      {1, 0, "2.05 sec", "133171.20 sec"},
  };
  for (const Case& c : cases) {
    // Clock and rate together identify the row, since each clock appears with several rates.
    SCOPED_TRACE(std::to_string(c.clock) + " kHz, PS " + std::to_string(c.ps));
    EXPECT_EQ(TimeoutRangeText(c.clock, c.ps),
              std::string(c.shortest) + " and " + c.longest);
  }
}

}  // namespace
}  // namespace brisk
