#include "checks/timer_plan.h"

#include <cstdio>
#include <string_view>

#include "codegen/code_gen_target.h"
#include "codegen/timer_math.h"

namespace brisk {
namespace {

// The products of the error comparisons need up to about 100 bits.
__extension__ typedef __int128 Wide;

// The error of a countable entry as the exact fraction
// |40 * achieved_cycles - requested * clock| / (requested * clock): the
// achieved period is achieved_cycles * 4 / clock ms, the one asked for
// requested / 10 ms.
struct Error {
  Wide numerator = 0;
  Wide denominator = 1;
};

Error ExactError(const TimerPlanEntry& e, int32_t clock) {
  const Wide asked = Wide{e.requested} * clock;
  const Wide diff = Wide{40} * e.achieved_cycles - asked;
  return {diff < 0 ? -diff : diff, asked};
}

// a < b for two errors.
bool Less(const Error& a, const Error& b) {
  return a.numerator * b.denominator < b.numerator * a.denominator;
}

bool AboveOnePercent(const Error& e) {
  return e.numerator * 100 > e.denominator;
}

// The largest error of `entries`, or nothing when one cannot be counted.
std::optional<Error> LargestError(const std::vector<TimerPlanEntry>& entries,
                                  int32_t clock) {
  Error largest;
  for (const TimerPlanEntry& e : entries) {
    if (!e.Countable()) return std::nullopt;
    const Error error = ExactError(e, clock);
    if (Less(largest, error)) largest = error;
  }
  return largest;
}

std::vector<TimerPlanEntry> PlanAt(const ProjectSettings& s, int16_t ps) {
  std::vector<TimerPlanEntry> entries;
  for (int k = 0; k < kTimerCount; ++k) {
    if (TimerInUse(s, k)) entries.push_back(PlanTimer(s, k, ps));
  }
  return entries;
}

}  // namespace

TimerPlanEntry PlanTimer(const ProjectSettings& s, int k, int16_t ps) {
  TimerPlanEntry e;
  e.index = k + 1;
  e.handler = std::string(UpToNul(s.TimerHandler[k]));
  e.requested = s.TimerPeriod[k];
  e.requested_ms = e.requested / 10.0;
  e.overflow_cycles = OverflowCycles(ps);
  e.count = OverflowCount(s.TimerPeriod[k], s.Clock, ps);
  if (s.Clock <= 0 || !CountFits(e.count)) return e;
  const CountSplit split = SplitCount(e.count);
  e.counters.push_back(split.factor);
  int64_t overflows = split.factor;
  if (split.quotient != 0) {
    e.counters.push_back(split.quotient);
    overflows *= split.quotient;
  }
  e.achieved_cycles = overflows * e.overflow_cycles;
  e.achieved_ms = CyclesToMs(e.achieved_cycles, s.Clock);
  e.error_percent = e.requested > 0 ? (e.achieved_ms - e.requested_ms) /
                                          e.requested_ms * 100.0
                                    : 0.0;
  return e;
}

bool ErrorAboveOnePercent(const TimerPlanEntry& e, int32_t clock) {
  return !e.Countable() || AboveOnePercent(ExactError(e, clock));
}

TimerPlan PlanTimers(const ProjectSettings& s) {
  TimerPlan plan;
  if (!PrescalerIndexValid(s)) return plan;
  // Counts worked out from a number that the settings file could not give
  // would mean nothing.
  for (const UnfitNumber& number : s.UnfitNumbers) {
    if (number.key == "Clock" || number.key.starts_with("TMR")) return plan;
  }
  plan.timers = PlanAt(s, s.PS);
  bool off = false;
  for (const TimerPlanEntry& e : plan.timers) {
    off = off || ErrorAboveOnePercent(e, s.Clock);
  }
  // On the T0CKI pin the periods mean nothing, and no rate mends them.
  if (!off || s.T0CS != 0) return plan;

  const std::optional<Error> now = LargestError(plan.timers, s.Clock);
  std::optional<int16_t> slowest_within;
  std::optional<Error> best;
  int16_t best_ps = -1;
  // Rates are tried upwards, so the last one within 1 % is the slowest, and
  // "not worse" lets the slower rate win a tie.
  for (int16_t ps = 0; ps <= 7; ++ps) {
    const std::optional<Error> largest = LargestError(PlanAt(s, ps), s.Clock);
    if (!largest) continue;
    if (!AboveOnePercent(*largest)) slowest_within = ps;
    if (!best || !Less(*best, *largest)) {
      best = largest;
      best_ps = ps;
    }
  }
  std::optional<int16_t> better = slowest_within;
  if (!better && best && best_ps != s.PS && (!now || Less(*best, *now))) {
    better = best_ps;
  }
  if (better) {
    plan.better_prescaler = better;
    plan.better_timers = PlanAt(s, *better);
  }
  return plan;
}

std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string SignedTwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%+.2f", value);
  const std::string_view shown = text;
  if (shown == "+0.00" || shown == "-0.00") return "0.00";
  return text;
}

}  // namespace brisk
