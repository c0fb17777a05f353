/*
 * Turns periods and timeouts into short texts with integer arithmetic alone, so no floating-point
 * error gets in. Software periods arrive in tenths of a millisecond and go through ShowPeriod, or
 * through PeriodText where losing part of a second is accepted. Ranges and timeouts go through
 * Divide, which rounds the short end up and the long end down.
 */
#include "codegen/period_text.h"

#include <algorithm>

#include "text/text_helpers.h"

namespace brisk {
namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsFromMs = 10000;  // a range shows seconds from here

// a / b rounded up (`up`) or down, for a >= 0 and b > 0.
int64_t Divide(int64_t a, int64_t b, bool up) {
  // Adding b - 1 lifts a remainder to the next whole number: 10001 over 1000 gives 11 up and 10
  // down.
  return up ? (a + b - 1) / b : a / b;
}

// "12.34" for 1234 hundredths.
std::string Hundredths(int64_t value) {
  const int64_t cents = value % 100;
  return Decimal(value / 100) + "." + (cents < 10 ? "0" : "") + Decimal(cents);
}

// The time of `count` overflows as "0.11 msec" or "6.65 sec", rounded up or
// down to the hundredth of its unit.
std::string TimeoutText(int64_t count, int32_t clock, int16_t ps, bool up) {
  // Oscillator cycles; below 2^46 for any count up to 65025.
  const int64_t cycles =
      count * kOscillatorCyclesPerInstruction * OverflowCycles(ps);
  // Cycles divided by kHz are milliseconds. At 20000 kHz and rate 0 one overflow takes 2048
  // cycles: 204800 / 20000 is 10.24, rounded up to 11, hence "0.11 msec".
  const int64_t ms_hundredths = Divide(cycles * 100, clock, up);
  // The unit is chosen after rounding, so a time that rounds up to 1000.00 msec is shown as 1.00
  // sec.
  if (ms_hundredths < kMsPerSecond * 100) {
    return Hundredths(ms_hundredths) + " msec";
  }
  return Hundredths(Divide(cycles, int64_t{clock} * 10, up)) + " sec";
}

}  // namespace

ShownPeriod ShowPeriod(int64_t tenths) {
  if (tenths >= kTenthsPerSecond && tenths % kTenthsPerSecond == 0) {
    return {tenths / kTenthsPerSecond, true};
  }
  return {tenths / kTenthsPerMillisecond, false};
}

std::string_view UnitText(bool seconds) { return seconds ? "sec" : "msec"; }

std::string CompactPeriodText(int64_t tenths) {
  const ShownPeriod shown = ShowPeriod(tenths);
  return Decimal(shown.number) + std::string(UnitText(shown.seconds));
}

std::string PeriodInWords(int64_t tenths) {
  // ShowPeriod picks seconds only for positive values, so the sign is taken off first: -10000
  // becomes "-1 sec", not "-1000 msec".
  const int64_t magnitude = tenths < 0 ? -tenths : tenths;
  const std::string sign = tenths < 0 ? "-" : "";
  if (magnitude % kTenthsPerMillisecond != 0) {
    return sign + Decimal(magnitude / kTenthsPerMillisecond) + "." +
           Decimal(magnitude % kTenthsPerMillisecond) + " msec";
  }
  const ShownPeriod shown = ShowPeriod(magnitude);
  return sign + Decimal(shown.number) + " " +
         std::string(UnitText(shown.seconds));
}

std::string PeriodText(int64_t period) {
  if (period >= kTenthsPerSecond) {
    return Decimal(period / kTenthsPerSecond) + "sec";
  }
  return Decimal(period / kTenthsPerMillisecond) + "msec";
}

std::string RangeText(const PeriodRange& range) {
  const auto shown = [](int64_t ms, bool up) {
    if (ms < kSecondsFromMs) return Decimal(ms) + " msec";
    return Decimal(Divide(ms, kMsPerSecond, up)) + " sec";
  };
  return shown(range.shortest_ms, true) + " to " +
         shown(range.longest_ms, false);
}

std::string TimeoutRangeText(int32_t clock, int16_t ps) {
  const auto rate = static_cast<int16_t>(std::clamp<int>(ps, 0, 7));
  return TimeoutText(1, clock, rate, true) + " and " +
         TimeoutText(kMaxOverflowCount, clock, rate, false);
}

}  // namespace brisk
