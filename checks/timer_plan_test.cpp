/*
 * Checks the timer planning arithmetic against numbers written out by hand, from a single timer up
 * to the choice of a prescaler rate. Settings are built locally in the tests that need them, so no
 * state passes from one test to another. Single entries come from PlanTimer and are judged by
 * ErrorAboveOnePercent, while PlanTimers is given whole settings and must list the timers in use
 * and offer a better rate only when one exists. Periods and errors in the big table are compared
 * as the text that TwoDecimals and SignedTwoDecimals produce.
 */
#include "checks/timer_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brisk {
namespace {

// One timer of `period` tenths named "t" in timer 1, at `clock` and `ps`.
ProjectSettings OneTimer(int32_t period, int32_t clock, int16_t ps) {
  // Fields not set here keep their defaults, and the PlanTimers tests rely on those: they must
  // leave the TMR0 interrupt on, the prescaler on TMR0 and T0CS clear, or the timer would not be
  // listed or no rate would be offered.
  ProjectSettings s;
  s.TimerHandler[0] = "t";
  s.TimerPeriod[0] = period;
  s.Clock = clock;
  s.PS = ps;
  return s;
}

// Example for 1 s at 4000 kHz, PS 0: 10000 * 4000 / 40 = 1000000 cycles hold 1953 whole overflows
// of 512, split as 9 * 217, which gives 999936 cycles or 999.936 ms. The split may miss the count:
// 1747 at 3579 kHz becomes 9 * 194 = 1746, so achieved_cycles is 1746 * 512 = 893952. The expected
// cycles must therefore follow the counters, not the count.
TEST(PlanTimer, GivesTheCountersTheAchievedPeriodAndTheError) {
  struct Case {
    const char* what;
    int32_t period, clock;
    int16_t ps;
    int64_t overflow_cycles, count;
    std::vector<int> counters;  // empty: cannot be counted
    int64_t achieved_cycles;
    const char* achieved_ms;
    const char* error_percent;
  } cases[] = {
      {"1 ms at 4000 kHz, PS 0",
       10,
       4000,
       0,
       512,
       1,
       {1},
       512,
       "0.51",
       "-48.80"},
      {"10 ms at 4000 kHz, PS 0",
       100,
       4000,
       0,
       512,
       19,
       {19},
       9728,
       "9.73",
       "-2.72"},
      {"100 ms at 4000 kHz, PS 0",
       1000,
       4000,
       0,
       512,
       195,
       {195},
       99840,
       "99.84",
       "-0.16"},
      {"1 s at 4000 kHz, PS 0",
       10000,
       4000,
       0,
       512,
       1953,
       {9, 217},
       999936,
       "999.94",
       "-0.01"},
      {"60 s at 4000 kHz, PS 0", 600000, 4000, 0, 512, 117187, {}, 0, "", ""},
      {"1 ms at 20000 kHz, PS 0",
       10,
       20000,
       0,
       512,
       9,
       {9},
       4608,
       "0.92",
       "-7.84"},
      {"10 ms at 20000 kHz, PS 0",
       100,
       20000,
       0,
       512,
       97,
       {97},
       49664,
       "9.93",
       "-0.67"},
      {"100 ms at 20000 kHz, PS 0",
       1000,
       20000,
       0,
       512,
       976,
       {4, 244},
       499712,
       "99.94",
       "-0.06"},
      {"1 s at 20000 kHz, PS 0",
       10000,
       20000,
       0,
       512,
       9765,
       {45, 217},
       4999680,
       "999.94",
       "-0.01"},
      {"60 s at 20000 kHz, PS 0", 600000, 20000, 0, 512, 585937, {}, 0, "", ""},
      {"1 ms at 3579 kHz, PS 0",
       10,
       3579,
       0,
       512,
       1,
       {1},
       512,
       "0.57",
       "-42.78"},
      {"10 ms at 3579 kHz, PS 0",
       100,
       3579,
       0,
       512,
       17,
       {17},
       8704,
       "9.73",
       "-2.72"},
      {"100 ms at 3579 kHz, PS 0",
       1000,
       3579,
       0,
       512,
       174,
       {174},
       89088,
       "99.57",
       "-0.43"},
      {"1 s at 3579 kHz, PS 0",
       10000,
       3579,
       0,
       512,
       1747,
       {9, 194},
       893952,
       "999.11",
       "-0.09"},
      {"60 s at 3579 kHz, PS 0", 600000, 3579, 0, 512, 104853, {}, 0, "", ""},
      {"1 ms at 32 kHz, PS 0", 10, 32, 0, 512, 0, {}, 0, "", ""},
      {"10 ms at 32 kHz, PS 0", 100, 32, 0, 512, 0, {}, 0, "", ""},
      {"100 ms at 32 kHz, PS 0",
       1000,
       32,
       0,
       512,
       1,
       {1},
       512,
       "64.00",
       "-36.00"},
      {"1 s at 32 kHz, PS 0",
       10000,
       32,
       0,
       512,
       15,
       {15},
       7680,
       "960.00",
       "-4.00"},
      {"60 s at 32 kHz, PS 0",
       600000,
       32,
       0,
       512,
       937,
       {4, 234},
       479232,
       "59904.00",
       "-0.16"},
      {"1 ms at 4000 kHz, PS 7", 10, 4000, 7, 65536, 0, {}, 0, "", ""},
      {"10 ms at 4000 kHz, PS 7", 100, 4000, 7, 65536, 0, {}, 0, "", ""},
      {"100 ms at 4000 kHz, PS 7",
       1000,
       4000,
       7,
       65536,
       1,
       {1},
       65536,
       "65.54",
       "-34.46"},
      {"1 s at 4000 kHz, PS 7",
       10000,
       4000,
       7,
       65536,
       15,
       {15},
       983040,
       "983.04",
       "-1.70"},
      {"60 s at 4000 kHz, PS 7",
       600000,
       4000,
       7,
       65536,
       915,
       {5, 183},
       59965440,
       "59965.44",
       "-0.06"},
      {"1 ms at 20000 kHz, PS 7", 10, 20000, 7, 65536, 0, {}, 0, "", ""},
      {"10 ms at 20000 kHz, PS 7", 100, 20000, 7, 65536, 0, {}, 0, "", ""},
      {"100 ms at 20000 kHz, PS 7",
       1000,
       20000,
       7,
       65536,
       7,
       {7},
       458752,
       "91.75",
       "-8.25"},
      {"1 s at 20000 kHz, PS 7",
       10000,
       20000,
       7,
       65536,
       76,
       {76},
       4980736,
       "996.15",
       "-0.39"},
      {"60 s at 20000 kHz, PS 7",
       600000,
       20000,
       7,
       65536,
       4577,
       {23, 199},
       299958272,
       "59991.65",
       "-0.01"},
      {"1 ms at 3579 kHz, PS 7", 10, 3579, 7, 65536, 0, {}, 0, "", ""},
      {"10 ms at 3579 kHz, PS 7", 100, 3579, 7, 65536, 0, {}, 0, "", ""},
      {"100 ms at 3579 kHz, PS 7",
       1000,
       3579,
       7,
       65536,
       1,
       {1},
       65536,
       "73.25",
       "-26.75"},
      {"1 s at 3579 kHz, PS 7",
       10000,
       3579,
       7,
       65536,
       13,
       {13},
       851968,
       "952.19",
       "-4.78"},
      {"60 s at 3579 kHz, PS 7",
       600000,
       3579,
       7,
       65536,
       819,
       {7, 117},
       53673984,
       "59987.69",
       "-0.02"},
      {"1 ms at 32 kHz, PS 7", 10, 32, 7, 65536, 0, {}, 0, "", ""},
      {"10 ms at 32 kHz, PS 7", 100, 32, 7, 65536, 0, {}, 0, "", ""},
      {"100 ms at 32 kHz, PS 7", 1000, 32, 7, 65536, 0, {}, 0, "", ""},
      {"1 s at 32 kHz, PS 7", 10000, 32, 7, 65536, 0, {}, 0, "", ""},
      {"60 s at 32 kHz, PS 7",
       600000,
       32,
       7,
       65536,
       7,
       {7},
       458752,
       "57344.00",
       "-4.43"},
      {"count 0 at 1024 kHz, PS 0", 10, 1024, 0, 512, 0, {}, 0, "", ""},
      {"count 1 at 1024 kHz, PS 0",
       20,
       1024,
       0,
       512,
       1,
       {1},
       512,
       "2.00",
       "0.00"},
      {"count 255 at 1024 kHz, PS 0",
       5100,
       1024,
       0,
       512,
       255,
       {255},
       130560,
       "510.00",
       "0.00"},
      {"count 256 at 1024 kHz, PS 0",
       5120,
       1024,
       0,
       512,
       256,
       {2, 128},
       131072,
       "512.00",
       "0.00"},
      {"count 65025 at 1024 kHz, PS 0",
       1300500,
       1024,
       0,
       512,
       65025,
       {255, 255},
       33292800,
       "130050.00",
       "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // PlanTimer counts at the rate passed as its last argument and does not read PS from the
    // settings; the same value goes to both so that they agree. Position 0 is reported as index 1.
    const TimerPlanEntry e =
        PlanTimer(OneTimer(c.period, c.clock, c.ps), 0, c.ps);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.handler, "t");
    EXPECT_EQ(e.requested, c.period);
    EXPECT_DOUBLE_EQ(e.requested_ms, c.period / 10.0);
    EXPECT_EQ(e.overflow_cycles, c.overflow_cycles);
    EXPECT_EQ(e.count, c.count);
    // Order matters here: the factor comes first and the quotient second, and a count up to 255
    // has a single element.
    EXPECT_EQ(e.counters, c.counters);
    EXPECT_EQ(e.Countable(), !c.counters.empty());
    // PlanTimer returns before it fills in the achieved fields when there are no counters, so the
    // 0 and the empty strings in such rows are only fillers and must not be compared.
    if (!e.Countable()) continue;
    EXPECT_EQ(e.achieved_cycles, c.achieved_cycles);
    // Comparing the rounded text keeps the table readable and free of floating-point tolerances.
    // An error of -0.0064 % has to be written as "-0.01" in a row.
    EXPECT_EQ(TwoDecimals(e.achieved_ms), c.achieved_ms);
    EXPECT_EQ(SignedTwoDecimals(e.error_percent), c.error_percent);
  }
}

TEST(PlanTimer, NeedsAClock) {
  const TimerPlanEntry e = PlanTimer(OneTimer(10000, 0, 7), 0, 7);
  EXPECT_EQ(e.count, 0);
  EXPECT_FALSE(e.Countable());
  // A negative clock is turned away by the test for Clock <= 0 before the count is split, so no
  // counters appear whatever the count is.
  EXPECT_FALSE(PlanTimer(OneTimer(10000, -4000, 7), 0, 7).Countable());
}

TEST(ErrorAboveOnePercent, ComparesExactly) {
  // 1 s at 1000 kHz, PS 0: 488 overflows of 2.048 ms = 999.424 ms.
  const ProjectSettings s = OneTimer(10000, 1000, 0);
  EXPECT_FALSE(ErrorAboveOnePercent(PlanTimer(s, 0, 0), 1000));
  // 100 ms at 4000 kHz, PS 2: 48 overflows of 2.048 ms = 98.304 ms, 1.696 %
  // early.
  EXPECT_TRUE(
      ErrorAboveOnePercent(PlanTimer(OneTimer(1000, 4000, 2), 0, 2), 4000));
  // 204.8 ms at 1000 kHz, PS 0: 99 overflows of 2.048 ms = 202.752 ms,
  // exactly 1 % early, which is not above 1 %; 204.9 ms is.
  const TimerPlanEntry exact = PlanTimer(OneTimer(2048, 1000, 0), 0, 0);
  // The boundary is only reached with 99 overflows: 40 * 99 * 512 = 2027520 differs from 2048 *
  // 1000 = 2048000 by 20480, and 20480 * 100 equals the denominator, so the strict comparison is
  // false. With another count the next check would no longer test the limit, hence the assertion.
  ASSERT_EQ(exact.count, 99);
  EXPECT_FALSE(ErrorAboveOnePercent(exact, 1000)) << exact.error_percent;
  EXPECT_TRUE(
      ErrorAboveOnePercent(PlanTimer(OneTimer(2049, 1000, 0), 0, 0), 1000));
  // Uncountable counts as off.
  EXPECT_TRUE(
      ErrorAboveOnePercent(PlanTimer(OneTimer(5, 4000, 7), 0, 7), 4000));
}

// Timer 2 has a period but no handler name, so it is left out. The entries close up in the vector,
// yet each keeps its own number and period: position 1 holds index 3 with 30000.
TEST(PlanTimers, ListsTheTimersInUseInOrder) {
  ProjectSettings s;
  s.TimerHandler = {"a", "", "c"};
  s.TimerPeriod = {10000, 20000, 30000};
  TimerPlan plan = PlanTimers(s);
  ASSERT_EQ(plan.timers.size(), 2u);
  EXPECT_EQ(plan.timers[0].index, 1);
  EXPECT_EQ(plan.timers[0].handler, "a");
  EXPECT_EQ(plan.timers[1].index, 3);
  EXPECT_EQ(plan.timers[1].requested, 30000);

  // The unary plus turns each lambda into a plain function pointer; without it the three would
  // have different types and could not share one braced list.
  for (const auto& off : {+[](ProjectSettings& t) { t.PSA = 1; },
                          +[](ProjectSettings& t) { t.T0IE = 0; },
                          +[](ProjectSettings& t) { t.PS = 8; }}) {
    // A fresh copy for each change makes sure that one condition alone empties the plan. PS = 8
    // stops PlanTimers at its first check, before any timer is looked at.
    ProjectSettings t = s;
    off(t);
    plan = PlanTimers(t);
    EXPECT_TRUE(plan.timers.empty());
    EXPECT_FALSE(plan.better_prescaler.has_value());
  }
}

// The slowest rate that brings every timer within 1 %; only when none
// does, the rate with the smallest largest error.
TEST(PlanTimers, OffersTheSlowestRateWithinOnePercent) {
  // For 1 s at 4000 kHz, PS 5 gives 61 overflows of 16384 cycles = 999424 of 1000000, 0.06 %
  // early, while PS 6 gives 30 of 32768 = 983040, 1.70 % early, so 5 is the slowest that fits. In
  // the tie at 1024 kHz, 5 ms is 1280 cycles, and both 2 * 512 and 1 * 1024 reach 1024.
  struct Case {
    const char* what;
    std::vector<int32_t> periods;  // timers 1, 2, ...
    int32_t clock;
    int16_t ps;
    std::optional<int16_t> better;
  } cases[] = {
      {"1 s at 1:256 is 1.70 % early; 1:64 is the slowest within 1 % "
       "(-0.06 %), though 1:2 gives -0.01 %",
       {10000},
       4000,
       7,
       5},
      {"1 s and 250 ms: 1:16 is the slowest rate within 1 % for both",
       {10000, 2500},
       4000,
       7,
       3},
      {"60 s needs too many overflows at 1:2; 1:256 is within 1 %",
       {600000},
       4000,
       0,
       7},
      {"exactly 1 % is within", {2048}, 1000, 1, 0},
      {"10 ms: no rate within 1 %, 1:2 errs least (-2.72 %)",
       {100},
       4000,
       7,
       0},
      {"1 s at 32 kHz: no rate within 1 %, 1:2 errs least (-4 %)",
       {10000},
       32,
       7,
       0},
      {"5 ms at 1024 kHz: 1:2 and 1:4 tie at -20 %, the slower wins",
       {50},
       1024,
       2,
       1},
      {"a tie with the rate in use is no better", {50}, 1024, 0, {}},
      {"every timer within 1 %: nothing offered", {10000}, 1000, 0, {}},
      {"exact at every rate: nothing offered", {5120}, 1024, 7, {}},
      {"2 ms at 1024 kHz is counted only at 1:2", {20}, 1024, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s;
    s.Clock = c.clock;
    s.PS = c.ps;
    // Slots are filled from 0 without gaps, so position k in the plan is also timer k, which the
    // comparison below depends on. A row can have no more periods than the settings have timers.
    for (size_t k = 0; k < c.periods.size(); ++k) {
      s.TimerHandler[k] = "t" + std::to_string(k);
      s.TimerPeriod[k] = c.periods[k];
    }
    const TimerPlan plan = PlanTimers(s);
    EXPECT_EQ(plan.better_prescaler, c.better);
    if (!c.better) {
      EXPECT_TRUE(plan.better_timers.empty());
      continue;
    }
    // The timers as they would run at that rate.
    ASSERT_EQ(plan.better_timers.size(), c.periods.size());
    for (size_t k = 0; k < c.periods.size(); ++k) {
      // The settings still hold the starting rate in PS; the offered rate is handed over
      // separately, as PlanTimers does during its search.
      const TimerPlanEntry expected =
          PlanTimer(s, static_cast<int>(k), *c.better);
      EXPECT_EQ(plan.better_timers[k].counters, expected.counters);
      EXPECT_EQ(plan.better_timers[k].achieved_cycles,
                expected.achieved_cycles);
    }
  }
}

// On the T0CKI pin the periods mean nothing: no rate is offered.
TEST(PlanTimers, OffersNoRateOnAnExternalClock) {
  ProjectSettings s = OneTimer(10000, 4000, 7);
  // Shows first that a rate is offered while T0CS is clear, so that its absence below can only
  // come from setting T0CS.
  ASSERT_EQ(PlanTimers(s).better_prescaler, std::optional<int16_t>(5));
  s.T0CS = 1;
  const TimerPlan plan = PlanTimers(s);
  ASSERT_EQ(plan.timers.size(), 1u);
  // The timer is still listed with its usual count, 1000000 / 65536 = 15 whole overflows; only the
  // search for a rate is skipped.
  EXPECT_EQ(plan.timers[0].counters, std::vector<int>{15});
  EXPECT_FALSE(plan.better_prescaler.has_value());
  EXPECT_TRUE(plan.better_timers.empty());
}

TEST(TwoDecimals, RoundsAndSignsAsTheReportsShow) {
  EXPECT_EQ(TwoDecimals(983.04), "983.04");
  // The double nearest to 0.505 lies slightly above it, so it rounds up rather than being a true
  // tie.
  EXPECT_EQ(TwoDecimals(0.505), "0.51");
  EXPECT_EQ(SignedTwoDecimals(-1.696), "-1.70");
  EXPECT_EQ(SignedTwoDecimals(0.0576), "+0.06");
  // Printing with a sign gives "-0.00" here and "+0.00" for the next value; both are replaced by
  // the unsigned "0.00".
  EXPECT_EQ(SignedTwoDecimals(-0.004), "0.00");
  EXPECT_EQ(SignedTwoDecimals(0.0), "0.00");
}

}  // namespace
}  // namespace brisk
