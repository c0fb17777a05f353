#include "codegen/timer_math.h"

#include <algorithm>
#include <limits>

namespace brisk {

int64_t OverflowCount(int32_t period, int32_t clock, int16_t ps) {
  const int64_t ms = period / 10;
  // |ms| < 2^28 and |clock| <= 2^31, so the product stays below 2^59: from
  // index 48 on no product reaches the divisor. Truncating by the whole
  // divisor at once is truncating at every step.
  const int64_t x = ms * clock;
  const auto index =
      static_cast<int16_t>(std::clamp<int>(ps, kNoPrescaler, 48));
  return x / (kOscillatorCyclesPerInstruction * OverflowCycles(index));
}

uint64_t OverflowPeriod(int32_t count, int32_t clock, int16_t ps) {
  if (count < 0 || clock <= 0) return 0;
  const auto divisor = static_cast<uint64_t>(clock);
  // Tenths of a millisecond: 10 per oscillator cycle per kHz. Up to index 7
  // the product stays below 2^54; each index above doubles it once more.
  const auto index = static_cast<int16_t>(std::clamp<int>(ps, kNoPrescaler, 7));
  const uint64_t n = static_cast<uint64_t>(count) * 10 *
                     kOscillatorCyclesPerInstruction * OverflowCycles(index);
  // floor(n * 2^(ps-index) / clock) by long division one bit at a time: the
  // remainder stays below 2^32, so nothing overflows for any shift.
  uint64_t quotient = n / divisor;
  uint64_t remainder = n % divisor;
  for (int i = index; i < ps; ++i) {
    if (quotient > std::numeric_limits<uint64_t>::max() / 2) {
      return std::numeric_limits<uint64_t>::max();
    }
    quotient *= 2;
    remainder *= 2;
    if (remainder >= divisor) {
      ++quotient;
      remainder -= divisor;
    }
  }
  return quotient;
}

PeriodRange CountablePeriods(int32_t clock, int16_t ps) {
  const int64_t d = kOscillatorCyclesPerInstruction * OverflowCycles(ps);
  const int64_t c = clock;
  return {(d + c - 1) / c, ((kMaxOverflowCount + 1) * d - 1) / c};
}

CountSplit SplitCount(int64_t count) {
  if (count >= 0 && count <= 255) {
    return {static_cast<int16_t>(count), 0};
  }
  if (count < 0 || count > kMaxOverflowCount) return {};
  const auto n = static_cast<int32_t>(count);
  // A factor up to n / 256 leaves a quotient above 255 and is never
  // eligible; every factor from the next one on is.
  int32_t best_factor = 0;
  int32_t best_remainder = 0;
  for (int32_t f = n / 256 + 1; f <= 255; ++f) {
    const int32_t remainder = n % f;
    // Only a strictly smaller remainder wins, so ties go to the smaller f.
    if (best_factor == 0 || remainder < best_remainder) {
      best_factor = f;
      best_remainder = remainder;
      if (remainder == 0) break;
    }
  }
  return {static_cast<int16_t>(best_factor),
          static_cast<int16_t>(n / best_factor)};
}

bool TimerInUse(const ProjectSettings& settings, int k) {
  return settings.T0IE != 0 && settings.PSA == 0 &&
         !NameEmpty(settings.TimerHandler[k]);
}

int64_t TimerCount(const ProjectSettings& settings, int k) {
  return OverflowCount(settings.TimerPeriod[k], settings.Clock, settings.PS);
}

std::string CounterName(int k) { return "tmr_" + TwoDigits(k) + "_cntr"; }

std::string CounterNameL(int k) { return "tmr_" + TwoDigits(k) + "_cntrL"; }

std::array<SoftTimerPlan, kTimerCount> FillTimerPlans(
    const ProjectSettings& settings) {
  std::array<SoftTimerPlan, kTimerCount> plans{};
  for (int k = 0; k < kTimerCount; ++k) {
    SoftTimerPlan& plan = plans[k];
    plan.CounterName = {CounterName(k), CounterNameL(k)};
    if (!TimerInUse(settings, k)) continue;
    plan.HandlerName = settings.TimerHandler[k];
    // Up to 255 the split is (count, 0); a count that cannot be counted
    // gives (0, 0), so the block writes nothing for it.
    const CountSplit split = SplitCount(TimerCount(settings, k));
    plan.ReloadValue = {split.factor, split.quotient};
  }
  return plans;
}

double CyclesToMs(int64_t cycles, int32_t clock_khz) {
  if (clock_khz <= 0) return 0;
  return static_cast<double>(cycles) *
         static_cast<double>(kOscillatorCyclesPerInstruction) / clock_khz;
}

}  // namespace brisk
