/*
 * Checks the configuration word's symbols, value and hexadecimal text, the choice of chip and the
 * fitting of an oscillator to a clock. The word's cases go through one table that runs the same
 * settings on both chips where their bits differ. Expected values are written out as numbers, so a
 * wrong entry in a chip's table shows up here.
 */
#include "codegen/chip.h"

#include <gtest/gtest.h>

namespace brisk {
namespace {

// The arguments after the processor follow the order of the symbols in the word.
ProjectSettings Word(int32_t processor, int32_t oscillator, int32_t watchdog,
                     int32_t power_up, int32_t protect) {
  ProjectSettings s;
  s.Processor = processor;
  s.ConfigWord = 1;
  s.Oscillator = oscillator;
  s.Watchdog = watchdog;
  s.PowerUpTimer = power_up;
  s.CodeProtect = protect;
  return s;
}

// Each value is the AND of four table entries. With HS, watchdog off, power-up timer on and
// protection on, the PIC16F84A gives 0x3FFE & 0x3FFB & 0x3FF7 & 0x000F = 0x0002.
TEST(ConfigWord, SymbolsInTheirOrderAndTheValueOnEachChip) {
  struct Case {
    ProjectSettings s;
    const char* text;
    uint16_t value;
  } cases[] = {
      // The defaults: the power-up timer on is bit 3 set on the PIC16C84,
      // clear on the PIC16F84A.
      {Word(0, 1, 0, 1, 0), "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF", 0x3FF9},
      {Word(1, 1, 0, 1, 0), "_XT_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF", 0x3FF1},
      {Word(0, 1, 0, 0, 0), "_XT_OSC & _WDT_OFF & _PWRTE_OFF & _CP_OFF",
       0x3FF1},
      {Word(1, 1, 0, 0, 0), "_XT_OSC & _WDT_OFF & _PWRTE_OFF & _CP_OFF",
       0x3FF9},
      {Word(0, 0, 1, 1, 0), "_LP_OSC & _WDT_ON & _PWRTE_ON & _CP_OFF", 0x3FFC},
      {Word(1, 2, 1, 0, 0), "_HS_OSC & _WDT_ON & _PWRTE_OFF & _CP_OFF", 0x3FFE},
      {Word(0, 3, 1, 0, 0), "_RC_OSC & _WDT_ON & _PWRTE_OFF & _CP_OFF", 0x3FF7},
      {Word(1, 3, 1, 0, 0), "_RC_OSC & _WDT_ON & _PWRTE_OFF & _CP_OFF", 0x3FFF},
      // Code protection: bit 4 on the PIC16C84, bits 4 to 13 on the
      // PIC16F84A.
      {Word(0, 2, 0, 1, 1), "_HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_ON", 0x3FEA},
      {Word(1, 2, 0, 1, 1), "_HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_ON", 0x0002},
      // A flag is on when not zero; an oscillator outside 0 to 3 is unknown.
      {Word(1, 1, 5, -1, 7), "_XT_OSC & _WDT_ON & _PWRTE_ON & _CP_ON", 0x0005},
      {Word(0, 4, 0, 1, 0), "? & _WDT_OFF & _PWRTE_ON & _CP_OFF", 0x3FFB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ChipOf(c.s).name) + " " + c.text);
    EXPECT_EQ(ConfigWordText(c.s), c.text);
    EXPECT_EQ(ConfigWordValue(c.s), c.value);
  }
}

// 0xABCD is wider than the 14-bit word: the value is printed unmasked.
TEST(ConfigWord, HexHasFourUpperCaseDigits) {
  EXPECT_EQ(ConfigWordHex(0x3FF9), "0x3FF9");
  EXPECT_EQ(ConfigWordHex(0x0002), "0x0002");
  EXPECT_EQ(ConfigWordHex(0xABCD), "0xABCD");
}

TEST(Chips, ProcessorNamesTheChipAndAnythingElseIsThePic16C84) {
  ASSERT_EQ(Chips().size(), 2u);
  EXPECT_EQ(Chips()[0].name, "PIC16C84");
  EXPECT_EQ(Chips()[1].name, "PIC16F84A");
  EXPECT_EQ(Chips()[0].rated_clock, 10000);
  EXPECT_EQ(Chips()[1].rated_clock, 20000);
  ProjectSettings s;
  for (const int32_t processor : {0, 1, 2, -1}) {
    SCOPED_TRACE(processor);
    s.Processor = processor;
    // Compares addresses, so a returned copy of the entry would fail.
    EXPECT_EQ(&ChipOf(s), &Chips()[processor == 1 ? 1 : 0]);
  }
  // The summary names what the file wrote when it names no chip.
  s.Processor = 1;
  // No unfit number is recorded yet, so the name comes from the chip table.
  EXPECT_EQ(ProcessorText(s), "PIC16F84A");
  s.Processor = 7;
  s.UnfitNumbers = {{"Processor", "7"}};
  EXPECT_EQ(ProcessorText(s), "7");
}

// Tries the last clock of one setting and the first of the next, where a wrong comparison would
// show.
TEST(FittingOscillator, LpToTwoHundredKilohertzXtToFourMegahertzHsAbove) {
  EXPECT_EQ(FittingOscillator(32), kOscillatorLp);
  EXPECT_EQ(FittingOscillator(200), kOscillatorLp);
  EXPECT_EQ(FittingOscillator(201), kOscillatorXt);
  EXPECT_EQ(FittingOscillator(4000), kOscillatorXt);
  EXPECT_EQ(FittingOscillator(4001), kOscillatorHs);
  EXPECT_EQ(FittingOscillator(20000), kOscillatorHs);
}

}  // namespace
}  // namespace brisk
