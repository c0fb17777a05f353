#ifndef BRISK_CODEGEN_TIMER_MATH_H_
#define BRISK_CODEGEN_TIMER_MATH_H_

#include <array>
#include <cstdint>
#include <string>

#include "codegen/code_gen_target.h"
#include "settings/project_settings.h"

namespace brisk {

// The largest number of TMR0 overflows that two 8-bit counters hold.
inline constexpr int64_t kMaxOverflowCount = 255 * 255;

// Oscillator cycles of one instruction cycle, which TMR0 counts.
inline constexpr int64_t kOscillatorCyclesPerInstruction = 4;

// The prescaler index that stands for no prescaler: TMR0 counts every
// instruction cycle (the prescaler serves the watchdog).
inline constexpr int16_t kNoPrescaler = -1;

// Instruction cycles of one TMR0 overflow with the prescaler at index `ps`:
// TMR0's 256 counts times the prescaler's 2^(ps+1); 256 for kNoPrescaler.
// Needs ps from kNoPrescaler to 7 (larger indexes up to 53 still hold).
constexpr int64_t OverflowCycles(int16_t ps) {
  return int64_t{256} << (ps + 1);
}

// Whether a software timer can count `count` TMR0 overflows: at least one
// (else its handler would never run) and at most kMaxOverflowCount (what
// its two 8-bit counters hold).
constexpr bool CountFits(int64_t count) {
  return count >= 1 && count <= kMaxOverflowCount;
}

// `cycles` instruction cycles in milliseconds at `clock_khz`; 0 for a clock
// of 0 or less.
double CyclesToMs(int64_t cycles, int32_t clock_khz);

// The number of whole TMR0 overflows in `period` tenths of a millisecond at
// `clock` kHz with prescaler index `ps` (TMR0 input divided by 2^(ps+1)):
// the period's milliseconds (tenths dropped) times the clock, divided by
// 1024, then halved ps + 1 times, every division truncated toward zero.
// Defined for every input: the product is formed in 64 bits, a clock of 0
// gives 0, a negative period or clock gives a count of the product's sign,
// and a negative ps halves no time.
int64_t OverflowCount(int32_t period, int32_t clock, int16_t ps);

// The duration of `count` TMR0 overflows in tenths of a millisecond: the
// whole part of count * 10240 * 2^(ps+1) / clock, exact for any count and
// ps 0 to 7 (the result may need more than 32 bits). Needs count >= 0 and
// clock > 0; gives 0 otherwise. A result beyond 64 bits (only for a ps far
// above 7) gives UINT64_MAX.
uint64_t OverflowPeriod(int32_t count, int32_t clock, int16_t ps);

// The periods, in whole milliseconds, that a software timer can count:
// from `shortest_ms` (one TMR0 overflow) to `longest_ms` (65025 of them).
// The tenths of a period are dropped before it is counted, so these bounds
// are exact for every period the Timers page stores.
struct PeriodRange {
  int64_t shortest_ms = 0;
  int64_t longest_ms = 0;
};

// The range at `clock` kHz (above 0) and prescaler index `ps` (0 to 7).
PeriodRange CountablePeriods(int32_t clock, int16_t ps);

// A count of overflows spread over two counters: level 0 counts `factor`
// overflows, level 1 counts `quotient` times that.
struct CountSplit {
  int16_t factor = 0;
  int16_t quotient = 0;
};

// For a count of 256 to 65025: the factor from 2 to 255 whose quotient
// fits 8 bits and leaves the smallest remainder (the smallest such factor
// on a tie), with that quotient; the handler then runs every
// factor * quotient overflows. A count of 0 to 255 gives (count, 0); any
// other count has no split and gives (0, 0).
CountSplit SplitCount(int64_t count);

// Whether software timer `k` (0 to 2) is counted in the generated file:
// TMR0 interrupts on, the prescaler on TMR0 and a handler name.
bool TimerInUse(const ProjectSettings& settings, int k);

// The overflow count of timer `k` under `settings`.
int64_t TimerCount(const ProjectSettings& settings, int k);

// "tmr_%02d_cntr" and "tmr_%02d_cntrL" of timer `k`: its level 0 and
// level 1 counter variables.
std::string CounterName(int k);
std::string CounterNameL(int k);

// The three plans for the TMR0 overflow block: counter names for every
// timer, and for each timer in use its handler and reload values (the
// count alone up to 255, else its split). Timers not in use keep an empty
// handler name; with the prescaler on the watchdog all three are empty.
std::array<SoftTimerPlan, kTimerCount> FillTimerPlans(
    const ProjectSettings& settings);

}  // namespace brisk

#endif  // BRISK_CODEGEN_TIMER_MATH_H_
