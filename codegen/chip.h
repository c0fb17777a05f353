#ifndef BRISK_CODEGEN_CHIP_H_
#define BRISK_CODEGEN_CHIP_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "settings/project_settings.h"

namespace brisk {

// A symbol of the configuration word and its value in the chip's include
// file: the word is the AND of one symbol for each of its four parts.
struct ConfigSymbol {
  std::string_view name;  // "_XT_OSC"
  uint16_t value;
};

// A chip that the file can be written for.
struct Chip {
  std::string_view name;       // as Microchip names it: "PIC16C84"
  std::string_view list_name;  // the processor of the LIST directive: "16C84"
  std::string_view include;    // the include file of its symbols: "p16c84.inc"
  int32_t rated_clock;         // kHz: the fastest oscillator it is rated for
  // Every symbol that its include file defines, and the one that the
  // assembler defines for the chip ("__16C84"), with their case, sorted.
  std::span<const std::string_view> symbols;
  // The values of the configuration word's symbols (oscillator, watchdog,
  // power-up timer and code protection) in its include file.
  std::span<const ConfigSymbol> config_symbols;
};

// The chips, in the order of the values of the setting Processor: the
// PIC16C84 (0), then the PIC16F84A (1).
std::span<const Chip> Chips();

// The chip that settings.Processor chooses. A value that names no chip
// (refused by FindRefusals) gives the PIC16C84, the lower rated of the two.
const Chip& ChipOf(const ProjectSettings& settings);

// The processor as the Finish summary and the report name it: the chip's
// name, or the settings file's text when Processor names no chip.
std::string ProcessorText(const ProjectSettings& settings);

// The oscillator settings, in the order of the values of the setting
// Oscillator, and the highest and lowest clock each is meant for.
inline constexpr int kOscillatorLp = 0;
inline constexpr int kOscillatorXt = 1;
inline constexpr int kOscillatorHs = 2;
inline constexpr int kOscillatorRc = 3;
inline constexpr int32_t kLpHighestClock = 200;   // kHz
inline constexpr int32_t kXtHighestClock = 4000;  // kHz
inline constexpr int32_t kHsLowestClock = 4000;   // kHz

// The oscillator setting meant for a crystal of `clock` kHz: LP up to
// 200 kHz, XT up to 4000 kHz, HS above.
int FittingOscillator(int32_t clock);

// The four symbols of the configuration word that `settings` ask for, in
// the order oscillator, watchdog, power-up timer, code protection:
// "_XT_OSC", "_WDT_OFF", "_PWRTE_ON", "_CP_OFF". An Oscillator outside 0 to
// 3 (refused by FindRefusals) gives "?". A flag is on when not zero.
std::array<std::string_view, 4> ConfigWordSymbols(
    const ProjectSettings& settings);

// The symbols joined by " & ", as the __CONFIG line and the summary write
// them: "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF".
std::string ConfigWordText(const ProjectSettings& settings);

// The value of the configuration word on the chosen chip: the AND of its
// symbols' values in that chip's include file (0x3FF9 for the word above on
// the PIC16C84, 0x3FF1 on the PIC16F84A, whose power-up timer bit has the
// opposite sense). 0x3FFF, the erased word, for an unknown symbol.
uint16_t ConfigWordValue(const ProjectSettings& settings);

// `value` as "0x3FF9": four upper-case hexadecimal digits.
std::string ConfigWordHex(uint16_t value);

}  // namespace brisk

#endif  // BRISK_CODEGEN_CHIP_H_
