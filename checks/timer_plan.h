#ifndef BRISK_CHECKS_TIMER_PLAN_H_
#define BRISK_CHECKS_TIMER_PLAN_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

// How the generated file counts one software timer, and how close that
// comes to the period asked for.
struct TimerPlanEntry {
  int index = 0;          // 1 to 3, as the Timers page numbers the timers
  std::string handler;    // TimerHandler of the timer
  int32_t requested = 0;  // TimerPeriod: tenths of a millisecond
  double requested_ms = 0;
  // Instruction cycles of one TMR0 overflow: 256 counts of TMR0 times the
  // prescaler's 2^(ps+1).
  int64_t overflow_cycles = 0;
  int64_t count = 0;  // OverflowCount of the period
  // The values the file writes into the timer's counters: the count alone
  // up to 255, else its split over two counters. Empty when the count
  // cannot be generated (below 1, above 65025, or no clock).
  std::vector<int> counters;
  // Only when `counters` is not empty: the period the firmware runs at, as
  // instruction cycles (the product of the counters times
  // overflow_cycles) and in milliseconds at the clock, and its error
  // against the period asked for, in percent (negative: early).
  int64_t achieved_cycles = 0;
  double achieved_ms = 0;
  double error_percent = 0;

  bool Countable() const { return !counters.empty(); }
};

// The software timers in use (TMR0 interrupt on, prescaler on TMR0, a
// handler name), in timer order, at the settings' prescaler rate.
struct TimerPlan {
  std::vector<TimerPlanEntry> timers;
  // Only when a timer's error is above 1 % or its count cannot be
  // generated, and TMR0 counts the instruction clock (T0CS clear): the
  // prescaler index 0 to 7 to choose instead, with the timers as they would
  // run at it. It is the slowest rate (the largest index, which interrupts
  // least often) at which every timer in use is within 1 %; when no rate
  // brings them all within 1 %, the rate with the smallest largest error
  // (on a tie the larger index), if that is better than now.
  std::optional<int16_t> better_prescaler;
  std::vector<TimerPlanEntry> better_timers;
};

// Timer k (0 to 2) counted at prescaler index `ps`, whether or not it is
// in use. `ps` must be 0 to 7.
TimerPlanEntry PlanTimer(const ProjectSettings& settings, int k, int16_t ps);

// The plan of the timers in use. Empty when none is in use or when PS is
// outside 0 to 7 (the file cannot be generated then).
TimerPlan PlanTimers(const ProjectSettings& settings);

// Whether the timer's error is above 1 % (compared exactly), or it cannot
// be counted at all. `clock` is the clock the entry was planned at.
bool ErrorAboveOnePercent(const TimerPlanEntry& entry, int32_t clock);

// `value` with two decimals ("983.04"), and the same with its sign
// ("-1.70", "+0.06"; "0.00" when it rounds to zero), as the reports show
// periods and errors.
std::string TwoDecimals(double value);
std::string SignedTwoDecimals(double value);

}  // namespace brisk

#endif  // BRISK_CHECKS_TIMER_PLAN_H_
