/*
 * Maps the processor and configuration settings to a chip's table entry and to the text and value
 * of its configuration word. ChipOf picks an entry of kChips. ConfigWordSymbols turns the settings
 * into four symbol names that are spelled alike for both chips; ConfigWordText joins them, and
 * ConfigWordValue looks each one up in the chosen chip's own table, where the same name can clear
 * different bits. The tables are constant, so the functions share no changing state and need no
 * order of calls.
 */
#include "codegen/chip.h"

#include <algorithm>
#include <iterator>

namespace brisk {
namespace {

// Every symbol of p16c84.inc: registers, bits and configuration words, with
// their case; and __16C84, which the assembler defines for the chip.
constexpr std::string_view kPic16C84Symbols[] = {
    "C",        "DC",       "EEADR",      "EECON1",  "EECON2",     "EEDATA",
    "EEIE",     "EEIF",     "F",          "FSR",     "GIE",        "INDF",
    "INTCON",   "INTE",     "INTEDG",     "INTF",    "IRP",        "NOT_PD",
    "NOT_RBPU", "NOT_TO",   "OPTION_REG", "PCL",     "PCLATH",     "PORTA",
    "PORTB",    "PS0",      "PS1",        "PS2",     "PSA",        "RBIE",
    "RBIF",     "RD",       "RP0",        "RP1",     "STATUS",     "T0CS",
    "T0IE",     "T0IF",     "T0SE",       "TMR0",    "TRISA",      "TRISB",
    "W",        "WR",       "WREN",       "WRERR",   "Z",          "_CONFIG1",
    "_CP_OFF",  "_CP_ON",   "_HS_OSC",    "_LP_OSC", "_PWRTE_OFF", "_PWRTE_ON",
    "_RC_OSC",  "_WDT_OFF", "_WDT_ON",    "_XT_OSC", "__16C84",
};

// The same for p16f84a.inc, which also names the port and TRIS bits, the
// TMR0 bits once more, the configuration options by their data sheet names
// and the ID locations.
constexpr std::string_view kPic16F84ASymbols[] = {
    "C",          "DC",       "EEADR",     "EECON1",   "EECON2",
    "EEDATA",     "EEIE",     "EEIF",      "F",        "FSR",
    "GIE",        "INDF",     "INTCON",    "INTE",     "INTEDG",
    "INTF",       "IRP",      "NOT_PD",    "NOT_RBPU", "NOT_TO",
    "OPTION_REG", "PCL",      "PCLATH",    "PORTA",    "PORTB",
    "PS0",        "PS1",      "PS2",       "PSA",      "RA0",
    "RA1",        "RA2",      "RA3",       "RA4",      "RB0",
    "RB1",        "RB2",      "RB3",       "RB4",      "RB5",
    "RB6",        "RB7",      "RBIE",      "RBIF",     "RD",
    "RP0",        "RP1",      "STATUS",    "T0CS",     "T0IE",
    "T0IF",       "T0SE",     "TMR0",      "TMR0IE",   "TMR0IF",
    "TRISA",      "TRISA0",   "TRISA1",    "TRISA2",   "TRISA3",
    "TRISA4",     "TRISB",    "TRISB0",    "TRISB1",   "TRISB2",
    "TRISB3",     "TRISB4",   "TRISB5",    "TRISB6",   "TRISB7",
    "W",          "WR",       "WREN",      "WRERR",    "Z",
    "_CONFIG",    "_CP_OFF",  "_CP_ON",    "_DEVID1",  "_FOSC_EXTRC",
    "_FOSC_HS",   "_FOSC_LP", "_FOSC_XT",  "_HS_OSC",  "_IDLOC0",
    "_IDLOC1",    "_IDLOC2",  "_IDLOC3",   "_LP_OSC",  "_PWRTE_OFF",
    "_PWRTE_ON",  "_RC_OSC",  "_WDTE_OFF", "_WDTE_ON", "_WDT_OFF",
    "_WDT_ON",    "_XT_OSC",  "__16F84A",
};

// The order is by character code: digits, then capitals, then the underscore, which puts "__16C84"
// last. A symbol added out of place stops the build; one listed twice does not.
static_assert(std::is_sorted(std::begin(kPic16C84Symbols),
                             std::end(kPic16C84Symbols)));
static_assert(std::is_sorted(std::begin(kPic16F84ASymbols),
                             std::end(kPic16F84ASymbols)));

// The oscillator and watchdog bits are alike on both chips. The power-up
// timer bit is active high on the PIC16C84 and active low (PWRTE) on the
// PIC16F84A; code protection clears bit 4 on the PIC16C84 and bits 4 to 13
// on the PIC16F84A.
constexpr ConfigSymbol kPic16C84Config[] = {
    {"_LP_OSC", 0x3FFC},   {"_XT_OSC", 0x3FFD},    {"_HS_OSC", 0x3FFE},
    {"_RC_OSC", 0x3FFF},   {"_WDT_ON", 0x3FFF},    {"_WDT_OFF", 0x3FFB},
    {"_PWRTE_ON", 0x3FFF}, {"_PWRTE_OFF", 0x3FF7}, {"_CP_ON", 0x3FEF},
    {"_CP_OFF", 0x3FFF},
};
constexpr ConfigSymbol kPic16F84AConfig[] = {
    {"_LP_OSC", 0x3FFC},   {"_XT_OSC", 0x3FFD},    {"_HS_OSC", 0x3FFE},
    {"_RC_OSC", 0x3FFF},   {"_WDT_ON", 0x3FFF},    {"_WDT_OFF", 0x3FFB},
    {"_PWRTE_ON", 0x3FF7}, {"_PWRTE_OFF", 0x3FFF}, {"_CP_ON", 0x000F},
    {"_CP_OFF", 0x3FFF},
};

// ChipOf indexes this table by position, so the order is part of the settings' meaning. The spans
// point at the arrays above, which last as long as the program.
constexpr Chip kChips[] = {
    {"PIC16C84", "16C84", "p16c84.inc", 10000, kPic16C84Symbols,
     kPic16C84Config},
    {"PIC16F84A", "16F84A", "p16f84a.inc", 20000, kPic16F84ASymbols,
     kPic16F84AConfig},
};

// Indexed by the setting Oscillator, so the order must stay that of kOscillatorLp to
// kOscillatorRc.
constexpr std::string_view kOscillatorSymbols[] = {"_LP_OSC", "_XT_OSC",
                                                   "_HS_OSC", "_RC_OSC"};

}  // namespace

std::span<const Chip> Chips() { return kChips; }

// The reference is to the table entry itself and stays valid after `settings` is gone.
const Chip& ChipOf(const ProjectSettings& settings) {
  return settings.Processor == 1 ? kChips[1] : kChips[0];
}

std::string ProcessorText(const ProjectSettings& settings) {
  // Asked first, because ChipOf would turn a number such as 7 into the PIC16C84 and hide what the
  // settings file says.
  if (const std::string* text = UnfitNumberText(settings, "Processor")) {
    return *text;
  }
  return std::string(ChipOf(settings).name);
}

// Each limit belongs to the slower setting: 200 gives LP and 201 XT, 4000 gives XT and 4001 HS.
// Zero and negative clocks give LP, and RC is never the answer.
int FittingOscillator(int32_t clock) {
  if (clock <= kLpHighestClock) return kOscillatorLp;
  if (clock <= kXtHighestClock) return kOscillatorXt;
  return kOscillatorHs;
}

std::array<std::string_view, 4> ConfigWordSymbols(const ProjectSettings& s) {
  // Both ends are checked before the array is indexed, as the setting is signed and may be
  // negative.
  const bool known =
      s.Oscillator >= 0 &&
      s.Oscillator < static_cast<int>(std::size(kOscillatorSymbols));
  return {known ? kOscillatorSymbols[s.Oscillator] : std::string_view("?"),
          s.Watchdog != 0 ? "_WDT_ON" : "_WDT_OFF",
          s.PowerUpTimer != 0 ? "_PWRTE_ON" : "_PWRTE_OFF",
          s.CodeProtect != 0 ? "_CP_ON" : "_CP_OFF"};
}

std::string ConfigWordText(const ProjectSettings& settings) {
  std::string text;
  for (const std::string_view symbol : ConfigWordSymbols(settings)) {
    if (!text.empty()) text += " & ";
    text += symbol;
  }
  return text;
}

// A symbol's value has zeros just at the bits it clears, so AND gathers the choices in any order.
// On the PIC16F84A, 0x3FFD (XT) & 0x3FFB (watchdog off) gives 0x3FF9, and 0x3FF7 (power-up timer
// on) makes it 0x3FF1. A name absent from the table, such as "?", changes nothing, and the other
// three still count.
uint16_t ConfigWordValue(const ProjectSettings& settings) {
  uint16_t word = 0x3FFF;
  const Chip& chip = ChipOf(settings);
  for (const std::string_view symbol : ConfigWordSymbols(settings)) {
    for (const ConfigSymbol& known : chip.config_symbols) {
      if (known.name == symbol)
        word = static_cast<uint16_t>(word & known.value);
    }
  }
  return word;
}

std::string ConfigWordHex(uint16_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "0x";
  // Takes the digits from the highest down and keeps leading zeros, so 2 becomes "0x0002".
  for (int shift = 12; shift >= 0; shift -= 4)
    text += kHex[(value >> shift) & 15];
  return text;
}

}  // namespace brisk
