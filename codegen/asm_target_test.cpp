/*
 * Pins down, character by character, the assembler text that ASM_CodeGenTarget produces. Table
 * cases pair a lambda that runs one operation on a CodeGenTarget with the line count and CRLF text
 * it must give, and RunCases hands them to the shared RunOpCases. Variable numbering depends on
 * earlier calls, so its test keeps one target across many declarations instead of using a table.
 * The interrupt tests fix instruction order and jump distances, on which the behaviour of the
 * generated program depends, and Hex is checked directly.
 */
#include "codegen/asm_target.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/expected_lines.h"

namespace brisk {
namespace {

// Fixes the target type, so the tables name only operations and results. The lambdas see a
// CodeGenTarget reference, so each case goes through the virtual interface.
void RunCases(const std::vector<OpCase>& cases) {
  RunOpCases<ASM_CodeGenTarget>(cases);
}

// AssignVariable writes its literal in hexadecimal with at least one digit (10 gives 0xa), while
// the Configure operations write signed decimal inside D'' (31 gives D'31', -1 gives D'-1'). Blank
// lines count as lines: InterruptEnd gives 2, retfie and an empty one, whereas MainEnd gives 0
// lines and empty text.
TEST(AsmTarget, SimpleOperationsWriteTheirLines) {
  // The nonzero indents must leave no trace in the text. MPASM expects a symbol defined with equ
  // to start in the first column, so tabs in front of x would break the declaration.
  RunCases({
      {"declare: first offset, indent ignored",
       [](CodeGenTarget& t) { return t.DeclareVariable("x", 3); }, 1,
       Crlf({"x\tequ VARSTART+0x00"})},
      {"assign 10 in hex, indent ignored",
       [](CodeGenTarget& t) { return t.AssignVariable("c", 10, 2); }, 2,
       Crlf({"\tmovlw 0xa", "\tmovwf c"})},
      {"assign 0", [](CodeGenTarget& t) { return t.AssignVariable("c", 0, 0); },
       2, Crlf({"\tmovlw 0x0", "\tmovwf c"})},
      {"assign 255",
       [](CodeGenTarget& t) { return t.AssignVariable("c", 255, 0); }, 2,
       Crlf({"\tmovlw 0xff", "\tmovwf c"})},
      {"assign -1 as the 32-bit platform printed it",
       [](CodeGenTarget& t) { return t.AssignVariable("c", -1, 0); }, 2,
       Crlf({"\tmovlw 0xffffffff", "\tmovwf c"})},
      {"assign -32768",
       [](CodeGenTarget& t) { return t.AssignVariable("c", -32768, 0); }, 2,
       Crlf({"\tmovlw 0xffff8000", "\tmovwf c"})},
      {"raw line", [](CodeGenTarget& t) { return t.RawLine("VARSTART\tequ"); },
       1, Crlf({"VARSTART\tequ"})},
      {"comment, indent ignored",
       [](CodeGenTarget& t) { return t.Comment("text", 2); }, 1,
       Crlf({"\t;text"})},
      {"program start", [](CodeGenTarget& t) { return t.ProgramStart(); }, 2,
       Crlf({"\tORG 0", "\tgoto main"})},
      {"program end", [](CodeGenTarget& t) { return t.ProgramEnd(); }, 1,
       Crlf({"\tEND"})},
      {"interrupt begin", [](CodeGenTarget& t) { return t.InterruptBegin(); },
       2, Crlf({"\t;This is the interrupt handler", "\tORG 4"})},
      {"interrupt end ends in a blank line",
       [](CodeGenTarget& t) { return t.InterruptEnd(); }, 2,
       Crlf({"\tretfie", ""})},
      {"main begin", [](CodeGenTarget& t) { return t.MainBegin(); }, 3,
       Crlf({"\t;This is the main function which is called",
             "\t;after processor power-up or reset", "main"})},
      {"main end writes nothing", [](CodeGenTarget& t) { return t.MainEnd(); },
       0, ""},
      {"port A", [](CodeGenTarget& t) { return t.ConfigurePortA(31); }, 2,
       Crlf({"\tmovlw D'31' ;Configure the Port A", "\tmovwf TRISA"})},
      {"port B", [](CodeGenTarget& t) { return t.ConfigurePortB(255); }, 2,
       Crlf({"\tmovlw D'255' ;Configure the Port B", "\tmovwf TRISB"})},
      {"intcon", [](CodeGenTarget& t) { return t.ConfigureIntcon(248); }, 2,
       Crlf({"\tmovlw D'248' ;Configure the INTCON register",
             "\tmovwf INTCON"})},
      {"option", [](CodeGenTarget& t) { return t.ConfigureOption(-1); }, 2,
       Crlf({"\tmovlw D'-1' ;Configure the OPTION register",
             "\tmovwf OPTION_REG"})},
      {"stub", [](CodeGenTarget& t) { return t.FunctionStub("tick"); }, 5,
       Crlf({"tick", "", "", "\treturn", ""})},
      {"call, indent ignored",
       [](CodeGenTarget& t) { return t.CallFunction("A", 2); }, 1,
       Crlf({"\tcall A"})},
      {"bank 0", [](CodeGenTarget& t) { return t.SelectBank(0); }, 1,
       Crlf({"\tbcf STATUS, RP0 ;Select the Register bank 0"})},
      {"bank 1", [](CodeGenTarget& t) { return t.SelectBank(1); }, 1,
       Crlf({"\tbsf STATUS, RP0 ;Select the Register bank 1"})},
      {"bank 7", [](CodeGenTarget& t) { return t.SelectBank(7); }, 1,
       Crlf({"\t*****invalid register bank number *****"})},
      {"loop begin starts with a blank line",
       [](CodeGenTarget& t) { return t.LoopBegin(); }, 3,
       Crlf({"", "\t;Start endless loop", "brisk_endless_loop"})},
      {"loop end", [](CodeGenTarget& t) { return t.LoopEnd(); }, 2,
       Crlf({"\tgoto brisk_endless_loop", ""})},
  });
}

// Numbering is carried from one DeclareVariable to the next, so the order of calls matters here:
// 17 declarations take the offsets 0x00 to 0x10.
TEST(AsmTarget, DeclarationsAreNumberedFromEachReset) {
  ASM_CodeGenTarget target;
  target.Reset();
  std::string text;
  // Seventeen names are just enough to pass both hexadecimal steps: offset 10 is written 0x0a, and
  // offset 16 is the first to change the upper digit, to 0x10.
  for (int i = 0; i < 17; ++i) {
    target.DeclareVariable("v" + std::to_string(i), 0).AppendTo(text);
  }
  EXPECT_TRUE(
      text.starts_with(Crlf({"v0\tequ VARSTART+0x00", "v1\tequ VARSTART+0x01",
                             "v2\tequ VARSTART+0x02"})))
      << text;
  // The search text spans a line end, so it also shows that v10 follows v9 directly.
  EXPECT_NE(text.find("v9\tequ VARSTART+0x09\r\nv10\tequ VARSTART+0x0a\r\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("v16\tequ VARSTART+0x10\r\n"));

  // Other operations leave the numbering alone; Reset starts it again.
  target.AssignVariable("v", 1, 0);
  target.Comment("c", 0);
  // v16 took offset 16, so w gets 17, written 0x11. A higher number would mean that AssignVariable
  // or Comment had moved the counter.
  EXPECT_EQ(target.DeclareVariable("w", 0).Joined(),
            "w\tequ VARSTART+0x11\r\n");
  // The counter stands at 18 by now; if Reset left it alone, z would get 0x12.
  target.Reset();
  EXPECT_EQ(target.DeclareVariable("z", 0).Joined(),
            "z\tequ VARSTART+0x00\r\n");
}

// btfss skips the next instruction when the bit is set, so a raised flag passes over the goto and
// a clear one takes it. $ is the address of the goto itself, so the distance is the number of
// instructions to pass plus one: movf, bcf and call need $+4, and without the call it is $+3. A
// lone bcf is guarded by btfsc with no goto. In the EEPROM case $+4 lands on the last bcf STATUS,
// RP0, so bank 0 is selected again on both paths.
TEST(AsmTarget, InterruptSourceBlockSkipsTheCallWhenTheFlagIsClear) {
  RunCases({
      {"RB change, handler: PORTB read before RBIF is cleared",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(3, "rb"); }, 6,
       Crlf({"\t;RB Port Change processing", "\tbtfss INTCON, 0", "\tgoto $+4",
             "\tmovf PORTB, W", "\tbcf INTCON, 0", "\tcall rb"})},
      {"RB change, no handler: PORTB read all the same",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(3, ""); }, 5,
       Crlf({"\t;RB Port Change processing", "\tbtfss INTCON, 0", "\tgoto $+3",
             "\tmovf PORTB, W", "\tbcf INTCON, 0"})},
      {"RB0/INT, handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(4, "ext"); }, 5,
       Crlf({"\t;RB0/INT Interrupt processing", "\tbtfss INTCON, 1",
             "\tgoto $+3", "\tbcf INTCON, 1", "\tcall ext"})},
      {"RB0/INT, no handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(4, ""); }, 3,
       Crlf({"\t;RB0/INT Interrupt processing", "\tbtfsc INTCON, 1",
             "\tbcf INTCON, 1"})},
      {"EEPROM, handler: bank 1 for the test, bank 0 for the call",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(6, "ee"); }, 8,
       Crlf({"\t;EEPROM Write Operation processing", "\tbsf STATUS, RP0",
             "\tbtfss EECON1, 4", "\tgoto $+4", "\tbcf EECON1, 4",
             "\tbcf STATUS, RP0", "\tcall ee", "\tbcf STATUS, RP0"})},
      {"EEPROM, no handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(6, ""); }, 5,
       Crlf({"\t;EEPROM Write Operation processing", "\tbsf STATUS, RP0",
             "\tbtfsc EECON1, 4", "\tbcf EECON1, 4", "\tbcf STATUS, RP0"})},
      {"unknown kind: the error line alone",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(5, "x"); }, 1,
       Crlf({"\t***** ERROR *****"})},
  });
}

// decf sets Z when a counter reaches zero, and btfss then skips the goto, so reload and call run
// only at the end of a full count. Labels and counter names both carry the plan's position, which
// has to stay the same when an earlier plan is skipped.
TEST(AsmTarget, TimerOverflowBlockLabelsLevelsByPlanPosition) {
  // Puts a case's own lines between the five that these blocks share, so each expected count is 5
  // plus the middle lines. The closing label is where the first goto lands when the overflow flag
  // is clear.
  const auto block = [](std::initializer_list<std::string_view> middle) {
    return Crlf({"\t;TMR0 Overflow processing", "\tbtfss INTCON, 2",
                 "\tgoto brisk_TMR_int_pr", "\tbcf INTCON, 2"}) +
           Crlf(middle) + Crlf({"brisk_TMR_int_pr"});
  };
  RunCases({
      {"no handler, no plan",
       [](CodeGenTarget& t) { return t.TimerOverflowBlock("", {}); }, 5,
       block({})},
      {"handler only",
       [](CodeGenTarget& t) { return t.TimerOverflowBlock("tmr", {}); }, 6,
       block({"\tcall tmr"})},
      {"plans 0 and 2 active keep their numbers",
       [](CodeGenTarget& t) {
         // The middle plan has a reload value of 9 but no handler, and writes nothing. The call to
         // tmr and seven lines for each of the other two plans make 15, and 5 more give 20.
         const SoftTimerPlan plans[] = {Plan("a", 15, 0, 0), Plan("", 9, 0, 1),
                                        Plan("c", 200, 0, 2)};
         return t.TimerOverflowBlock("tmr", plans);
       },
       20,
       block({"\tcall tmr", "\tdecf tmr_00_cntr, F", "\tbtfss STATUS, Z",
              "\tgoto brisk_TMR00_int_pr_l00", "\tmovlw D'15'",
              "\tmovwf tmr_00_cntr", "\tcall a", "brisk_TMR00_int_pr_l00",
              "\tdecf tmr_02_cntr, F", "\tbtfss STATUS, Z",
              "\tgoto brisk_TMR02_int_pr_l00", "\tmovlw D'200'",
              "\tmovwf tmr_02_cntr", "\tcall c", "brisk_TMR02_int_pr_l00"})},
      {"two levels at position 1: inner label first",
       [](CodeGenTarget& t) {
         // Level 0 runs out every 250 overflows and level 1 on every fourth of those, so tick is
         // called once in 1000. The jump out of level 0 must pass all of level 1, which is why l00
         // stands after l01.
         const SoftTimerPlan plans[] = {Plan("", 0, 0, 0),
                                        Plan("tick", 250, 4, 1)};
         return t.TimerOverflowBlock("", plans);
       },
       18,
       block({"\tdecf tmr_01_cntr, F", "\tbtfss STATUS, Z",
              "\tgoto brisk_TMR01_int_pr_l00", "\tmovlw D'250'",
              "\tmovwf tmr_01_cntr", "\tdecf tmr_01_cntrL, F",
              "\tbtfss STATUS, Z", "\tgoto brisk_TMR01_int_pr_l01",
              "\tmovlw D'4'", "\tmovwf tmr_01_cntrL", "\tcall tick",
              "brisk_TMR01_int_pr_l01", "brisk_TMR01_int_pr_l00"})},
      {"level 0 unused: nothing for the plan",
       [](CodeGenTarget& t) {
         // Level 0 decides for the whole plan: with 0 there, the 4 at level 1 has no effect and
         // tick is not called.
         const SoftTimerPlan plans[] = {Plan("tick", 0, 4, 0)};
         return t.TimerOverflowBlock("", plans);
       },
       5, block({})},
  });
}

// The sign is extended before writing, so -256, 0xff00 in 16 bits, gives 0xffffff00. min_digits
// pads short values (10 becomes 0x0a) but cuts none: 4096 with a minimum of 2 keeps its four
// digits.
TEST(AsmTarget, HexFormatsLikeThe32BitPlatform) {
  struct Case {
    int16_t value;
    int min_digits;
    const char* text;
  } cases[] = {
      {0, 2, "0x00"},        {10, 2, "0x0a"},         {16, 2, "0x10"},
      {255, 1, "0xff"},      {4096, 2, "0x1000"},     {32767, 1, "0x7fff"},
      {-1, 2, "0xffffffff"}, {-256, 1, "0xffffff00"},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a failure, so the trace is what tells which value
    // failed.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Hex(c.value, c.min_digits), c.text);
  }
}

}  // namespace
}  // namespace brisk
