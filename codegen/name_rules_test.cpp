/*
 * Checks the name rules from the single verdict up to the finished sentence shown to the user.
 * Tables of names go through CheckRoutineName for both languages and for two chips, and smaller
 * tests cover ClashingWord, QuotedName and the list made by RoutineUses. The NameFaultReason tests
 * compare whole sentences, so a change of wording in the code has to be made here as well. Each
 * test builds its own settings, and the tests do not depend on their order.
 */
#include "codegen/name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace brisk {
namespace {

constexpr OutputLanguage kC = OutputLanguage::kC;
constexpr OutputLanguage kAsm = OutputLanguage::kAsm;
// The index into Chips() is also the value that ProjectSettings::Processor takes in the tests
// below: 0 for the PIC16C84, 1 for the PIC16F84A.
const Chip& kPic16C84 = Chips()[0];
const Chip& kPic16F84A = Chips()[1];

// Each row gives the verdict for C first and for assembler second, both on the PIC16C84. Rows
// where the two differ pin down which tables belong to one language; rows such as "__config" and
// "while", which break more than one rule, pin down the order of the tests in CheckRoutineName.
TEST(CheckRoutineName, AppliesTheRulesOfEachLanguage) {
  struct Case {
    std::string name;
    NameFault c, assembler;
  } cases[] = {
      {"eeieHandler", NameFault::kNone, NameFault::kNone},
      {"_start", NameFault::kNone, NameFault::kNone},
      {"tick2", NameFault::kNone, NameFault::kNone},
      {"", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"Task 1", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"a\tb", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"tick\tnop", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"x{", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"x(); } int pwn( void ) { return 0; } void y", NameFault::kNotIdentifier,
       NameFault::kNotIdentifier},
      {"/*", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"9lives", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"na\xefve", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      {"tick-tock", NameFault::kNotIdentifier, NameFault::kNotIdentifier},
      // Mnemonics and directives in any case, but only in assembler.
      {"movlw", NameFault::kNone, NameFault::kInstruction},
      {"Movlw", NameFault::kNone, NameFault::kInstruction},
      {"b", NameFault::kNone, NameFault::kInstruction},
      {"tstf", NameFault::kNone, NameFault::kInstruction},
      {"SKPZ", NameFault::kNone, NameFault::kInstruction},
      {"option", NameFault::kNone, NameFault::kInstruction},
      {"End", NameFault::kNone, NameFault::kDirective},
      {"ORG", NameFault::kNone, NameFault::kDirective},
      {"page", NameFault::kNone, NameFault::kDirective},
      {"BANKSEL", NameFault::kNone, NameFault::kDirective},
      {"high", NameFault::kNone, NameFault::kDirective},
      {"bcdirect", NameFault::kNone, NameFault::kDirective},
      {"IdLocs", NameFault::kNone, NameFault::kDirective},
      {"Halt", NameFault::kNone, NameFault::kInstruction},
      // A leading "__" is the tools' own in both languages; in assembler a
      // directive says more.
      {"__config", NameFault::kToolPrefix, NameFault::kDirective},
      {"__maxrom", NameFault::kToolPrefix, NameFault::kDirective},
      {"__FUSES", NameFault::kToolPrefix, NameFault::kDirective},
      {"__CODE_START", NameFault::kToolPrefix, NameFault::kToolPrefix},
      {"__EEPROM_END", NameFault::kToolPrefix, NameFault::kToolPrefix},
      {"__VECTOR_INT", NameFault::kToolPrefix, NameFault::kToolPrefix},
      {"__tick", NameFault::kToolPrefix, NameFault::kToolPrefix},
      {"__", NameFault::kToolPrefix, NameFault::kToolPrefix},
      {"_tick_", NameFault::kNone, NameFault::kNone},
      {"tick__", NameFault::kNone, NameFault::kNone},
      // Register and bit names with their case, in both languages.
      {"C", NameFault::kRegister, NameFault::kRegister},
      {"TMR0", NameFault::kRegister, NameFault::kRegister},
      {"STATUS", NameFault::kRegister, NameFault::kRegister},
      {"W", NameFault::kRegister, NameFault::kRegister},
      {"_WDT_OFF", NameFault::kRegister, NameFault::kRegister},
      {"tmr0", NameFault::kNone, NameFault::kNone},
      {"Status", NameFault::kNone, NameFault::kNone},
      {"w", NameFault::kNone, NameFault::kNone},
      // C keywords only in C; WHILE is also a directive of the assembler.
      {"int", NameFault::kKeyword, NameFault::kNone},
      {"while", NameFault::kKeyword, NameFault::kDirective},
      {"If", NameFault::kNone, NameFault::kDirective},
      // What the file defines itself.
      {"main", NameFault::kReserved, NameFault::kReserved},
      {"VARSTART", NameFault::kReserved, NameFault::kReserved},
      {"brisk_endless_loop", NameFault::kReserved, NameFault::kReserved},
      {"brisk_TMR_int_pr", NameFault::kReserved, NameFault::kReserved},
      {"tmr_00_cntr", NameFault::kReserved, NameFault::kReserved},
      {"tmr_02_cntrL", NameFault::kReserved, NameFault::kReserved},
      {"tarn_inter_W_save", NameFault::kReserved, NameFault::kReserved},
      {"interrupt", NameFault::kReserved, NameFault::kNone},
      {"set_bit", NameFault::kReserved, NameFault::kNone},
      {"Main", NameFault::kNone, NameFault::kNone},
      {"tmr_0_cntr", NameFault::kNone, NameFault::kNone},
      {"tmr_00_cntrX", NameFault::kNone, NameFault::kNone},
  };
  for (const Case& c : cases) {
    // The names include tabs, an empty string and a byte above 0x7f, so the trace shows them
    // quoted and escaped.
    SCOPED_TRACE(QuotedName(c.name));
    EXPECT_EQ(CheckRoutineName(c.name, kC, kPic16C84), c.c);
    EXPECT_EQ(CheckRoutineName(c.name, kAsm, kPic16C84), c.assembler);
    // Any language but Asm is C.
    EXPECT_EQ(
        CheckRoutineName(c.name, static_cast<OutputLanguage>(0), kPic16C84),
        c.c);
  }
}

// The same names are tried on two chips: a symbol is refused only where that chip's include file
// has it. "RB0" is free on the PIC16C84 and taken on the PIC16F84A, and "_CONFIG1" is the other
// way round.
TEST(CheckRoutineName, RefusesTheSymbolsOfTheChosenChipsIncludeFile) {
  struct Case {
    const char* name;
    bool pic16c84, pic16f84a;  // refused for that chip
  } cases[] = {
      {"TMR0", true, true},      {"_WDT_ON", true, true},
      {"RB0", false, true},      {"RA4", false, true},
      {"TRISB7", false, true},   {"TMR0IF", false, true},
      {"_FOSC_XT", false, true}, {"_IDLOC3", false, true},
      {"_CONFIG1", true, false}, {"_CONFIG", false, true},
      {"rb0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The symbol test does not depend on the language, so C and assembler must agree.
    for (const OutputLanguage language : {kC, kAsm}) {
      // Compares only whether the verdict is kRegister; false in the table means any other
      // verdict, not necessarily kNone.
      EXPECT_EQ(
          CheckRoutineName(c.name, language, kPic16C84) == NameFault::kRegister,
          c.pic16c84);
      EXPECT_EQ(CheckRoutineName(c.name, language, kPic16F84A) ==
                    NameFault::kRegister,
                c.pic16f84a);
    }
  }
  // The assembler's name of each chip starts with "__" anyway.
  EXPECT_EQ(CheckRoutineName("__16F84A", kC, kPic16F84A), NameFault::kRegister);
  // The PIC16C84 does not list this symbol, so the name gets past the symbol test and the next
  // one, for the "__" prefix, catches it.
  EXPECT_EQ(CheckRoutineName("__16F84A", kC, kPic16C84),
            NameFault::kToolPrefix);
}

// The answer has the spelling of the table, not that of the user: "Movlw" gives "MOVLW".
TEST(ClashingWord, NamesTheWordAsItIsWritten) {
  EXPECT_EQ(ClashingWord("Movlw", kAsm, kPic16C84), "MOVLW");
  EXPECT_EQ(ClashingWord("End", kAsm, kPic16C84), "END");
  EXPECT_EQ(ClashingWord("TMR0", kC, kPic16C84), "TMR0");
  EXPECT_EQ(ClashingWord("RB0", kC, kPic16F84A), "RB0");
  // The same call as above with the other chip: no symbol matches, so there is no word.
  EXPECT_EQ(ClashingWord("RB0", kC, kPic16C84), "");
  EXPECT_EQ(ClashingWord("while", kC, kPic16C84), "while");
  // One name, two tables: in C the keyword is found as "while", in assembler the directive is
  // found as "WHILE".
  EXPECT_EQ(ClashingWord("while", kAsm, kPic16C84), "WHILE");
  // An empty answer does not mean that the name can be used: "main" is refused as kReserved, which
  // has no clashing word, while "tick" below has no fault at all.
  EXPECT_EQ(ClashingWord("main", kC, kPic16C84), "");
  EXPECT_EQ(ClashingWord("tick", kAsm, kPic16C84), "");
}

TEST(QuotedName, ShowsEveryByteThatDoesNotPrint) {
  EXPECT_EQ(QuotedName("tick"), "\"tick\"");
  EXPECT_EQ(QuotedName("a\tb"), "\"a\\tb\"");
  // The two bytes of the line end are written separately, \r and then \n.
  EXPECT_EQ(QuotedName("a\r\nb"), "\"a\\r\\nb\"");
  EXPECT_EQ(QuotedName("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
  // The bytes sit at the edges of the test: 0x01 is below the space, 0x7f is the first value
  // refused above the printing characters, and 0xff is negative where char is signed, so it needs
  // the cast to unsigned char.
  EXPECT_EQ(QuotedName(std::string("\x01\x7f\xff", 3)), "\"\\x01\\x7f\\xff\"");
}

TEST(RoutineUses, ListsTheNamesTheFileWritesWithTheirRoles) {
  // The rest comes from the defaults, which the expected list relies on: UseInterrupt is on, the
  // TMR0 source is enabled and the handlers have names such as "tmrHandler".
  ProjectSettings s;
  s.EEIE = s.INTE = 1;
  s.RBIE = 0;  // its stored name is not used
  // The middle timer has no name and gives no entry, but the third keeps its own number, 2, and so
  // reads "timer 3's handler".
  s.TimerHandler = {"tick", "", "tock"};
  s.UseTask = 1;
  s.Tasks[0] = "poll";
  // Also the name of the first timer's handler: it must be listed twice, once for each role.
  s.Tasks[1] = "tick";
  // Slot 2 stays empty, so the task list ends there and this name must not appear.
  s.Tasks[3] = "behind an empty slot";
  const std::vector<RoutineUse> uses = RoutineUses(s);
  // Three sources, two timers and two tasks make 7. This is an ASSERT because the loop below
  // indexes `expected` by the size of `uses`, and a longer list would run past its end.
  ASSERT_EQ(uses.size(), 7u);
  const struct {
    RoutineRole role;
    int number;
    const char* name;
    bool from_interrupt;
    const char* text;
  } expected[] = {
      {RoutineRole::kSourceHandler, 0, "eeieHandler", true,
       "the EEPROM write interrupt handler"},
      {RoutineRole::kSourceHandler, 1, "tmrHandler", true,
       "the TMR0 overflow interrupt handler"},
      {RoutineRole::kSourceHandler, 2, "inteHandler", true,
       "the RB0/INT interrupt handler"},
      {RoutineRole::kTimerHandler, 0, "tick", true, "timer 1's handler"},
      {RoutineRole::kTimerHandler, 2, "tock", true, "timer 3's handler"},
      {RoutineRole::kTask, 0, "poll", false, "task 1 of the task list"},
      {RoutineRole::kTask, 1, "tick", false, "task 2 of the task list"},
  };
  for (size_t i = 0; i < uses.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(uses[i].role, expected[i].role);
    EXPECT_EQ(uses[i].number, expected[i].number);
    EXPECT_EQ(uses[i].name, expected[i].name);
    EXPECT_EQ(uses[i].from_interrupt, expected[i].from_interrupt);
    EXPECT_EQ(RoleText(uses[i]), expected[i].text);
  }

  // Without an interrupt routine nothing is called from it; with the
  // prescaler on the watchdog no timer is in use.
  s.UseInterrupt = 0;
  // The source handlers and the tasks are still listed; for a source, UseInterrupt changes the
  // flag and not the entry.
  s.PSA = 1;
  for (const RoutineUse& use : RoutineUses(s)) {
    EXPECT_FALSE(use.from_interrupt) << use.name;
    EXPECT_NE(use.role, RoutineRole::kTimerHandler) << use.name;
  }
}

// The use and the language are passed in directly, so a row may name a routine that the settings
// do not hold, such as "C" or "int". The settings supply the chip, by default the PIC16C84, and
// decide whether the page is shown; here the pages are, so no steps come before "rename it".
TEST(NameFaultReason, NamesTheRoleTheNameTheRuleAndWhereToRenameIt) {
  ProjectSettings s;
  s.Language = kAsm;
  s.UseTask = 1;
  s.Tasks[0] = "Movlw";
  s.TimerHandler[1] = "Task 1";
  s.RBIE = 1;
  s.RBIE_Handler = "End";
  struct Case {
    RoutineUse use;
    OutputLanguage language;
    std::string reason;
  } cases[] = {
      {{RoutineRole::kTask, 0, "Movlw", false},
       kAsm,
       "Task 1 of the task list is named \"Movlw\", which the assembler reads "
       "as the instruction MOVLW whatever its case: rename it on the Tasks "
       "page."},
      {{RoutineRole::kTimerHandler, 1, "Task 1", true},
       kAsm,
       "Timer 2's handler is named \"Task 1\", which is not a routine name (a "
       "name starts with a letter or \"_\" and goes on with letters, digits "
       "and \"_\" only): rename it on the Timers page."},
      {{RoutineRole::kSourceHandler, 3, "End", true},
       kAsm,
       "The RB port change interrupt handler is named \"End\", which the "
       "assembler reads as the directive END whatever its case: rename it on "
       "the Interrupt handlers page."},
      {{RoutineRole::kSourceHandler, 3, "C", true},
       kC,
       "The RB port change interrupt handler is named \"C\", which is the "
       "PIC16C84 register or bit C of p16c84.inc: rename it on the Interrupt "
       "handlers page."},
      {{RoutineRole::kTask, 0, "int", false},
       kC,
       "Task 1 of the task list is named \"int\", which is the C keyword int: "
       "rename it on the Tasks page."},
      {{RoutineRole::kTask, 0, "VARSTART", false},
       kC,
       "Task 1 of the task list is named \"VARSTART\", which the generated "
       "file defines or uses itself: rename it on the Tasks page."},
      {{RoutineRole::kTask, 0, "__CODE_START", false},
       kAsm,
       "Task 1 of the task list is named \"__CODE_START\", which starts with "
       "\"__\", the prefix that the assembler and the C compiler keep for "
       "their own names: rename it on the Tasks page."},
      {{RoutineRole::kTask, 0, "tick", false}, kC, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The last row has a usable name, and the reason must then be empty.
    EXPECT_EQ(NameFaultReason(s, c.use, c.language), c.reason);
  }
}

TEST(NameFaultReason, NamesTheChosenChipAndItsIncludeFile) {
  ProjectSettings s;
  // Selects the PIC16F84A, from which the sentence takes both the chip's name and its include
  // file.
  s.Processor = 1;
  s.UseTask = 1;
  s.Tasks[0] = "RB0";
  EXPECT_EQ(NameFaultReason(s, {RoutineRole::kTask, 0, "RB0", false}, kAsm),
            "Task 1 of the task list is named \"RB0\", which is the PIC16F84A "
            "register or bit RB0 of p16f84a.inc: rename it on the Tasks page.");
  // The same use with only the chip changed: the PIC16C84 has no symbol RB0, so the complaint goes
  // away.
  s.Processor = 0;
  EXPECT_EQ(NameFaultReason(s, {RoutineRole::kTask, 0, "RB0", false}, kAsm),
            "");
}

// When the page that holds the name is hidden, the sentence must first say how to bring it up: the
// part from "tick" to "then" comes from StepsToShow, ahead of the usual "rename it". The
// from_interrupt flag is false as RoutineUses would set it here, but it does not affect the text.
TEST(NameFaultReason, LeadsToAHiddenPageFromTheStartPage) {
  ProjectSettings s;
  s.UseInterrupt = 0;  // the handler and timer pages are not shown
  s.EEIE = 1;
  s.EEIE_Handler = "a b";
  EXPECT_EQ(
      NameFaultReason(s, {RoutineRole::kSourceHandler, 0, "a b", false}, kC),
      "The EEPROM write interrupt handler is named \"a b\", which is not "
      "a routine name (a name starts with a letter or \"_\" and goes on "
      "with letters, digits and \"_\" only): tick \"Will you use "
      "interrupts\" on the Start page, then rename it on the Interrupt "
      "handlers page.");
}

}  // namespace
}  // namespace brisk
