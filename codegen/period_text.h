#ifndef BRISK_CODEGEN_PERIOD_TEXT_H_
#define BRISK_CODEGEN_PERIOD_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/timer_math.h"

namespace brisk {

// A software timer's period is kept in tenths of a millisecond.
inline constexpr int64_t kTenthsPerSecond = 10000;
inline constexpr int64_t kTenthsPerMillisecond = 10;

// A period as the wizard shows it: a number and its unit, in seconds only
// when nothing is lost (`tenths` a whole number of seconds, one or more),
// else in whole milliseconds (tenths dropped): 1.5 seconds is 1500 msec.
struct ShownPeriod {
  int64_t number = 0;
  bool seconds = false;
};
ShownPeriod ShowPeriod(int64_t tenths);

// The unit's word: "sec" or "msec".
std::string_view UnitText(bool seconds);

// ShowPeriod's number and unit run together, as the Finish summary lists a
// timer: "2sec", "2500msec".
std::string CompactPeriodText(int64_t tenths);

// A period of `tenths` without losing anything, as messages give it: its
// magnitude as ShowPeriod shows it, with a space before the unit and tenths
// of a millisecond as a decimal: "1 sec", "1500 msec", "0.5 msec",
// "-1 sec".
std::string PeriodInWords(int64_t tenths);

// A period or timeout of `period` tenths of a millisecond with remainders
// dropped: whole seconds ("%ldsec") from one second up, else whole
// milliseconds ("%ldmsec").
std::string PeriodText(int64_t period);

// The range (CountablePeriods) as "66 msec to 4261 sec": milliseconds below
// ten seconds, else seconds, the shortest rounded up and the longest
// rounded down, so every period between the two texts can be counted.
std::string RangeText(const PeriodRange& range);

// The timeouts of one to 65025 TMR0 overflows at `clock` kHz (above 0) and
// prescaler index `ps` (taken as 0 below 0 and as 7 above 7) as "0.11 msec
// and 6.65 sec": shortest first, with two decimals, in seconds from one
// second on, each rounded inwards (the shortest up, the longest down) so
// that both can be counted.
std::string TimeoutRangeText(int32_t clock, int16_t ps);

}  // namespace brisk

#endif  // BRISK_CODEGEN_PERIOD_TEXT_H_
