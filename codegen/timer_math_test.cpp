/*
 * Checks the arithmetic that turns a software timer's period into TMR0 overflows and spreads them
 * over two 8-bit counters. Most tests run a table of worked inputs, including the limits of the
 * integer types and values just outside the accepted range. Two go further: the split is compared
 * with a plain search over every two-level count, and the period bounds are fed back through
 * OverflowCount. The plan tests then combine these steps from project settings.
 */
#include "codegen/timer_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace brisk {
namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// For the first row, 10000 tenths are 1000 ms; times 4000 kHz that is 4000000 oscillator cycles,
// and 4 * 65536 = 262144 of them make one overflow at index 7, which gives 15 whole overflows.
TEST(OverflowCount, MatchesTheTruncatedFormula) {
  struct Case {
    int32_t period, clock;
    int16_t ps;
    int64_t count;
  } cases[] = {
      {10000, 4000, 7, 15},
      {10000, 4000, 3, 244},
      {9, 4000, 0, 0},  // the tenths are dropped first
      {5, 4000, 0, 0},
      {10, 4000, 0, 1},
      {10000, 4000, 0, 1953},
      // 600 s at 4000 kHz: the product is beyond 32 bits.
      {6000000, 4000, 7, 9155},
      {10000, 0, 7, 0},  // no clock: no overflow ever
      // Negative inputs truncate toward zero at every step.
      {-10, 1000, 0, 0},
      {-10000, 4000, 7, -15},
      {10000, -4000, 7, -15},
      // Every int32 input is defined, also where 32 bits would not hold it.
      {kMax32, kMax32, -1, 450359960849612},
      {kMax32, kMax32, 7, 1759218597068},
      {kMin32, kMin32, 7, 1759218597888},
      {kMin32, kMax32, 0, -225179980424806},
      {kMax32, kMax32, 32767, 0},
      {12345, 4000, -32768, 4820},  // a negative ps halves no time
  };
  for (const Case& c : cases) {
    // The rows carry no names, so the inputs identify a failing one.
    SCOPED_TRACE(testing::Message()
                 << c.period << " " << c.clock << " " << c.ps);
    EXPECT_EQ(OverflowCount(c.period, c.clock, c.ps), c.count);
  }
}

// One overflow at 4000 kHz and index 7 takes 10 * 4 * 65536 / 4000 = 655.36 tenths of a
// millisecond, cut to 655. The row with index 40 goes through the doubling loop, which index 7 and
// below never enter.
TEST(OverflowPeriod, IsExactBeyond32Bits) {
  struct Case {
    int32_t count, clock;
    int16_t ps;
    uint64_t period;
  } cases[] = {
      {1, 4000, 7, 655},
      {1, 4000, 0, 5},
      {100, 4000, 0, 512},
      {65025, 4000, 7, 42614784},
      {65025, 4000, 0, 332928},
      // No factor of 10 to divide out: the product needs 38 bits.
      {65025, 4001, 7, 42604132},
      // The result itself exceeds 32 bits.
      {65025, 32, 7, 5326848000},
      {65025, 1, 7, 170459136000},
      {kMax32, 1, 7, 5629499531591680},
      {1, 3, -1, 3413},
      {1, 1, 40, 22517998136852480},
      // No period without a clock or for a negative count.
      {1, 0, 7, 0},
      {1, -4000, 7, 0},
      {-1, 4000, 7, 0},
      // Beyond 64 bits: saturated.
      {1, 1, 100, std::numeric_limits<uint64_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " " << c.clock << " " << c.ps);
    EXPECT_EQ(OverflowPeriod(c.count, c.clock, c.ps), c.period);
  }
}

// For 1953 the search starts at factor 8, the first whose quotient fits 8 bits (244, remainder 1),
// and stops at 9, which divides it exactly into 217. The prime 257 leaves at least 1 for any
// factor, so the smallest, 2, wins and the split covers 256 overflows.
TEST(SplitCount, PicksTheSmallestRemainderThenTheSmallestFactor) {
  struct Case {
    int64_t count;
    int16_t factor, quotient;
  } cases[] = {
      {256, 2, 128},
      {257, 2, 128},
      {300, 2, 150},
      {1000, 4, 250},
      {509, 2, 254},
      {997, 4, 249},
      {1953, 9, 217},
      {65024, 255, 254},
      {65025, 255, 255},
      // Up to 255 one counter serves.
      {0, 0, 0},
      {200, 200, 0},
      {255, 255, 0},
      // No split into two 8-bit counters exists.
      {65026, 0, 0},
      {-1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const CountSplit split = SplitCount(c.count);
    EXPECT_EQ(split.factor, c.factor);
    EXPECT_EQ(split.quotient, c.quotient);
  }
}

// Every candidate from 1 to 255 in turn, as the split is defined.
CountSplit SplitByEveryCandidate(int64_t count) {
  int64_t best = 0;
  int64_t best_remainder = 0;
  for (int64_t f = 1; f <= 255; ++f) {
    const int64_t q = count / f;
    // Such a quotient does not fit the second 8-bit counter.
    if (q > 255) continue;
    // The strict comparison keeps the earlier, smaller factor on a tie, as SplitCount does.
    if (best == 0 || count - q * f < best_remainder) {
      best = f;
      best_remainder = count - q * f;
    }
  }
  // Needs a count below 65280: from there on every quotient exceeds 255, best stays 0 and this
  // would divide by zero. The caller stops at 65025.
  return {static_cast<int16_t>(best), static_cast<int16_t>(count / best)};
}

TEST(SplitCount, AgreesWithTheFullSearchForEveryTwoLevelCount) {
  // Starts at 256 because smaller counts use one counter: for 200 the full search gives (1, 200),
  // SplitCount (200, 0).
  for (int64_t count = 256; count <= kMaxOverflowCount; ++count) {
    const CountSplit split = SplitCount(count);
    const CountSplit expected = SplitByEveryCandidate(count);
    // ASSERT ends the test at the first differing count instead of reporting thousands of them.
    ASSERT_EQ(split.factor, expected.factor) << count;
    ASSERT_EQ(split.quotient, expected.quotient) << count;
    ASSERT_LE(split.quotient, 255) << count;
  }
}

// Each test gets a new fixture, so changes to settings_ do not carry over.
class TimerPlans : public ::testing::Test {
 protected:
  ProjectSettings settings_;  // defaults: T0IE set, PSA 0, PS 7, 4000 kHz
};

TEST_F(TimerPlans, NamesEveryCounterAndFillsTimersInUse) {
  settings_.TimerHandler = {"slow", "", "fast"};
  settings_.TimerPeriod = {10000, 10000, 200000};
  // Index 0 makes an overflow 2048 oscillator cycles, so the periods give 1953 and 39062 overflows
  // and both need two counters.
  settings_.PS = 0;
  const auto plans = FillTimerPlans(settings_);
  const char* counters[3][2] = {{"tmr_00_cntr", "tmr_00_cntrL"},
                                {"tmr_01_cntr", "tmr_01_cntrL"},
                                {"tmr_02_cntr", "tmr_02_cntrL"}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // Timer 1 is checked too: counter names are filled in before unused timers are skipped.
    EXPECT_EQ(plans[k].CounterName[0], counters[k][0]);
    EXPECT_EQ(plans[k].CounterName[1], counters[k][1]);
  }
  EXPECT_EQ(plans[0].HandlerName, "slow");
  EXPECT_EQ(plans[0].ReloadValue[0], 9);  // 1953 = 9 * 217
  EXPECT_EQ(plans[0].ReloadValue[1], 217);
  // A period alone does not put a timer in use; without a handler name its plan stays empty.
  EXPECT_EQ(plans[1].HandlerName, "");
  EXPECT_EQ(plans[1].ReloadValue[0], 0);
  EXPECT_EQ(plans[2].HandlerName, "fast");
  EXPECT_EQ(OverflowCount(200000, 4000, 0), 39062);
  // No exact split is found for 39062; the best one falls two overflows short.
  EXPECT_EQ(plans[2].ReloadValue[0], 155);  // 155 * 252 = 39060
  EXPECT_EQ(plans[2].ReloadValue[1], 252);
}

TEST_F(TimerPlans, SmallCountUsesLevelZeroOnly) {
  settings_.TimerHandler = {"tick", "", ""};
  const auto plans = FillTimerPlans(settings_);
  // A count of 15 fits one counter, so level 1 stays 0.
  EXPECT_EQ(plans[0].ReloadValue[0], 15);
  EXPECT_EQ(plans[0].ReloadValue[1], 0);
}

TEST_F(TimerPlans, StayEmptyWithoutTmr0InterruptOrWithPrescalerOnWatchdog) {
  // All three timers have names, so only the one setting changed in each pass can keep the plans
  // empty.
  settings_.TimerHandler = {"a", "b", "c"};
  for (const bool watchdog : {true, false}) {
    SCOPED_TRACE(watchdog ? "PSA 1" : "T0IE 0");
    ProjectSettings s = settings_;
    (watchdog ? s.PSA : s.T0IE) = watchdog ? 1 : 0;
    for (const SoftTimerPlan& plan : FillTimerPlans(s)) {
      EXPECT_EQ(plan.HandlerName, "");
      EXPECT_EQ(plan.ReloadValue[0], 0);
      EXPECT_EQ(plan.ReloadValue[1], 0);
    }
  }
}

// At 4000 kHz and index 7 an overflow lasts 65.536 ms, so 66 is the first whole millisecond that
// holds one. The upper bound is the last millisecond before overflow 65026 completes: 4261543.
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
    // The lambda narrows ms * 10 to 32 bits, so a row whose upper neighbour would not fit skips
    // these checks; of the rows above that is only the one at 32 kHz.
    if (range.longest_ms * 10 + 10 <= INT32_MAX) {
      EXPECT_GE(count(range.shortest_ms), 1);
      EXPECT_EQ(count(range.shortest_ms - 1), 0);
      EXPECT_LE(count(range.longest_ms), kMaxOverflowCount);
      EXPECT_GT(count(range.longest_ms + 1), kMaxOverflowCount);
    }
  }
}

TEST(OverflowCycles, TmrCountsTimesThePrescalersRate) {
  // Index -1 shifts by 0 and leaves TMR0's bare 256 counts; index 3 multiplies them by 16.
  EXPECT_EQ(OverflowCycles(kNoPrescaler), 256);
  EXPECT_EQ(OverflowCycles(0), 512);
  EXPECT_EQ(OverflowCycles(3), 4096);
  EXPECT_EQ(OverflowCycles(7), 65536);
  // The counters hold 1 to 255 * 255 overflows.
  for (const auto& [count, fits] : {std::pair<int64_t, bool>{0, false},
                                    {1, true},
                                    {255, true},
                                    {65025, true},
                                    {65026, false},
                                    {-1, false}}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(CountFits(count), fits);
  }
}

TEST(CyclesToMs, FourOscillatorCyclesAnInstruction) {
  // 983040 instruction cycles are 15 overflows of 65536, the count that a 1000 ms period gets at
  // this clock and index 7; it really lasts 983.04 ms.
  EXPECT_DOUBLE_EQ(CyclesToMs(983040, 4000), 983.04);
  EXPECT_DOUBLE_EQ(CyclesToMs(5000, 20000), 1.0);
  // A clock of 0 gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(CyclesToMs(5000, 0), 0.0);
}

}  // namespace
}  // namespace brisk
