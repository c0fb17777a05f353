/*
 * Compares the C text of C_CodeGenTarget, line ends included, with text written out by hand. A
 * case holds a name, a lambda that runs an operation on a CodeGenTarget, the number of lines and
 * the joined text, and RunCases passes the table to the shared RunOpCases. Simple operations are
 * tried with odd names, indents and numbers; the two interrupt tests fix the order in which a flag
 * is tested, cleared and handled. Timer plans come from the Plan helper and vary in handler,
 * reload values and position.
 */
#include "codegen/c_target.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/expected_lines.h"

namespace brisk {
namespace {

// Ties RunOpCases to C_CodeGenTarget, so that the tables below need not mention the class. Each
// lambda works on the base class and reaches the dialect through its virtual operations.
void RunCases(const std::vector<OpCase>& cases) {
  RunOpCases<C_CodeGenTarget>(cases);
}

// Indents are counted in tabs, and a negative one gives none: Comment with -3 writes the same line
// as with 0. Numbers are signed decimal without change of range, so -32768 and 32767 come out in
// full. An empty name is not refused but leaves a gap, as in "char ;". ProgramStart and ProgramEnd
// must give 0 lines and empty text, which differs from one blank line.
TEST(CTarget, SimpleOperationsWriteTheirLines) {
  RunCases({
      {"declare", [](CodeGenTarget& t) { return t.DeclareVariable("x", 0); }, 1,
       Crlf({"char x;"})},
      {"declare indented",
       [](CodeGenTarget& t) { return t.DeclareVariable("x", 2); }, 1,
       Crlf({"\t\tchar x;"})},
      {"declare empty name",
       [](CodeGenTarget& t) { return t.DeclareVariable("", 0); }, 1,
       Crlf({"char ;"})},
      {"declare name cut at NUL",
       [](CodeGenTarget& t) {
         // The length 5 is given because a string_view made from the literal alone would stop at
         // the NUL. The view thus holds all five characters, and the cut to "ab" has to happen in
         // the code under test.
         return t.DeclareVariable(std::string_view("ab\0cd", 5), 0);
       },
       1, Crlf({"char ab;"})},
      {"declare a name longer than any line buffer",
       [](CodeGenTarget& t) {
         // With the tab, "char " and the semicolon the line has 307 characters, and it must come
         // out whole.
         return t.DeclareVariable(std::string(300, 'n'), 1);
       },
       1, Crlf({"\tchar " + std::string(300, 'n') + ";"})},
      {"assign negative",
       [](CodeGenTarget& t) { return t.AssignVariable("c", -5, 1); }, 1,
       Crlf({"\tc = -5;"})},
      {"assign zero",
       [](CodeGenTarget& t) { return t.AssignVariable("c", 0, 0); }, 1,
       Crlf({"c = 0;"})},
      {"assign extremes",
       [](CodeGenTarget& t) {
         // Both ends of the int16_t range go into one case: the second call's only line is added
         // to the first call's list, which makes the 2 lines expected.
         LineList l = t.AssignVariable("c", -32768, 0);
         l.Add(t.AssignVariable("d", 32767, 0)[0]);
         return l;
       },
       2, Crlf({"c = -32768;", "d = 32767;"})},
      {"raw line", [](CodeGenTarget& t) { return t.RawLine("\tmovwf STATUS"); },
       1, Crlf({"\tmovwf STATUS"})},
      {"comment indent 2",
       [](CodeGenTarget& t) { return t.Comment("text", 2); }, 1,
       Crlf({"\t\t//text"})},
      {"comment indent 0", [](CodeGenTarget& t) { return t.Comment("a", 0); },
       1, Crlf({"//a"})},
      {"comment negative indent",
       [](CodeGenTarget& t) { return t.Comment("a", -3); }, 1, Crlf({"//a"})},
      {"program start", [](CodeGenTarget& t) { return t.ProgramStart(); }, 0,
       ""},
      {"program end", [](CodeGenTarget& t) { return t.ProgramEnd(); }, 0, ""},
      {"interrupt begin", [](CodeGenTarget& t) { return t.InterruptBegin(); },
       3,
       Crlf(
           {"//This is the interrupt handler", "void interrupt( void )", "{"})},
      {"interrupt end", [](CodeGenTarget& t) { return t.InterruptEnd(); }, 2,
       Crlf({"}", ""})},
      {"main begin", [](CodeGenTarget& t) { return t.MainBegin(); }, 4,
       Crlf({"//This is the main function which is called",
             "//after processor power-up or reset", "void main( void )", "{"})},
      {"main end", [](CodeGenTarget& t) { return t.MainEnd(); }, 2,
       Crlf({"}", ""})},
      {"port A", [](CodeGenTarget& t) { return t.ConfigurePortA(31); }, 1,
       Crlf({"\tset_tris_a( 31 ); //Configure the Port A"})},
      {"port B", [](CodeGenTarget& t) { return t.ConfigurePortB(255); }, 1,
       Crlf({"\tset_tris_b( 255 ); //Configure the Port B"})},
      {"port B negative", [](CodeGenTarget& t) { return t.ConfigurePortB(-1); },
       1, Crlf({"\tset_tris_b( -1 ); //Configure the Port B"})},
      {"intcon", [](CodeGenTarget& t) { return t.ConfigureIntcon(160); }, 1,
       Crlf({"\tINTCON = 160; //Configure the INTCON register"})},
      {"option", [](CodeGenTarget& t) { return t.ConfigureOption(0); }, 1,
       Crlf({"\tOPTION_REG = 0; //Configure the OPTION register"})},
      {"stub", [](CodeGenTarget& t) { return t.FunctionStub("tick"); }, 5,
       Crlf({"void tick( void )", "{", "", "}", ""})},
      {"stub empty name", [](CodeGenTarget& t) { return t.FunctionStub(""); },
       5, Crlf({"void ( void )", "{", "", "}", ""})},
      {"call", [](CodeGenTarget& t) { return t.CallFunction("A", 2); }, 1,
       Crlf({"\t\tA();"})},
      {"call unindented",
       [](CodeGenTarget& t) { return t.CallFunction("A", 0); }, 1,
       Crlf({"A();"})},
      {"bank 0", [](CodeGenTarget& t) { return t.SelectBank(0); }, 1,
       Crlf({"\tclear_bit( STATUS, RP0 ); //Select the Register bank 0"})},
      {"bank 1", [](CodeGenTarget& t) { return t.SelectBank(1); }, 1,
       Crlf({"\tset_bit( STATUS, RP0 ); //Select the Register bank 1"})},
      {"bank 2", [](CodeGenTarget& t) { return t.SelectBank(2); }, 1,
       Crlf({"\t*****invalid register bank number *****"})},
      {"bank -1", [](CodeGenTarget& t) { return t.SelectBank(-1); }, 1,
       Crlf({"\t*****invalid register bank number *****"})},
      {"loop begin", [](CodeGenTarget& t) { return t.LoopBegin(); }, 3,
       Crlf({"\t//Start endless loop", "\twhile( 1 )", "\t{"})},
      {"loop end", [](CodeGenTarget& t) { return t.LoopEnd(); }, 1,
       Crlf({"\t}"})},
  });
}

// The flag is cleared after PORTB is read and before the handler is called, and a case without a
// handler still reads and clears. Masks and bit numbers must agree: 1 with bit 0, 2 with bit 1, 16
// with bit 4. The EEPROM case has 9 lines with a handler and 7 without, as the handler brings both
// its call and a return to bank 0 just before it. The last bank line is outside the braces, so it
// also runs when the flag is clear. For an unknown kind the handler name makes no difference.
TEST(CTarget, InterruptSourceBlockTestsClearsAndCallsHandler) {
  RunCases({
      {"RB change, handler: PORTB read before RBIF is cleared",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(3, "rb"); }, 7,
       Crlf({"\t//RB Port Change processing", "\tif( INTCON & 1 )", "\t{",
             "\t\tchar brisk_portb = PORTB; //End the mismatch before the "
             "flag is cleared",
             "\t\tclear_bit( INTCON, 0 );", "\t\trb();", "\t}"})},
      {"RB change, no handler: PORTB read all the same",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(3, ""); }, 6,
       Crlf({"\t//RB Port Change processing", "\tif( INTCON & 1 )", "\t{",
             "\t\tchar brisk_portb = PORTB; //End the mismatch before the "
             "flag is cleared",
             "\t\tclear_bit( INTCON, 0 );", "\t}"})},
      {"RB0/INT, handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(4, "ext"); }, 6,
       Crlf({"\t//RB0/INT Interrupt processing", "\tif( INTCON & 2 )", "\t{",
             "\t\tclear_bit( INTCON, 1 );", "\t\text();", "\t}"})},
      {"RB0/INT, no handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(4, ""); }, 5,
       Crlf({"\t//RB0/INT Interrupt processing", "\tif( INTCON & 2 )", "\t{",
             "\t\tclear_bit( INTCON, 1 );", "\t}"})},
      {"EEPROM, handler: called in bank 0",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(6, "ee"); }, 9,
       Crlf({"\t//EEPROM Write Operation processing",
             "\tset_bit( STATUS, RP0 );", "\tif( EECON1 & 16 )", "\t{",
             "\t\tclear_bit( EECON1, 4 );", "\t\tclear_bit( STATUS, RP0 );",
             "\t\tee();", "\t}", "\tclear_bit( STATUS, RP0 );"})},
      {"EEPROM, no handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(6, ""); }, 7,
       Crlf({"\t//EEPROM Write Operation processing",
             "\tset_bit( STATUS, RP0 );", "\tif( EECON1 & 16 )", "\t{",
             "\t\tclear_bit( EECON1, 4 );", "\t}",
             "\tclear_bit( STATUS, RP0 );"})},
      {"unknown kind with handler: the error line alone",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(5, "x"); }, 1,
       Crlf({"\t***** ERROR *****"})},
      {"unknown kind without handler",
       [](CodeGenTarget& t) { return t.InterruptSourceBlock(0, ""); }, 1,
       Crlf({"\t***** ERROR *****"})},
  });
}

// Each plan decrements its counter, tests it for zero, reloads it and then goes on to the next
// level or the handler. The TMR0 handler, if there is one, comes before the plans. A plan needs
// both a handler name and a nonzero reload value at level 0 to appear in the text.
TEST(CTarget, TimerOverflowBlockCountsEveryActivePlan) {
  // The first lines of every expected block. Bit 2 in clear_bit is the same flag as the mask 4 in
  // the test.
  const std::vector<std::string> head = {"\t//TMR0 Overflow processing",
                                         "\tif( INTCON & 4 )", "\t{",
                                         "\t\tclear_bit( INTCON, 2 );"};
  // Joins head, the lines of one case and the closing brace. These shared lines number 5, so a
  // case expects 5 plus its middle lines. head is captured by reference and outlives the calls,
  // which all happen while the table is built.
  const auto block = [&](std::initializer_list<std::string_view> middle) {
    std::string text;
    for (const std::string& line : head) text += line + "\r\n";
    text += Crlf(middle);
    return text + "\t}\r\n";
  };
  RunCases({
      {"no handler, no plan",
       [](CodeGenTarget& t) { return t.TimerOverflowBlock("", {}); }, 5,
       block({})},
      {"handler only",
       [](CodeGenTarget& t) { return t.TimerOverflowBlock("tmr", {}); }, 6,
       block({"\t\ttmr();"})},
      {"one level: handler called at level 0",
       [](CodeGenTarget& t) {
         // Plan gets the handler name and the reload values of levels 0 and 1; left out, the
         // position is 0, hence tmr_00_cntr. Level 1 is 0, so the handler is called directly
         // inside level 0, on every 100th overflow.
         const SoftTimerPlan plans[] = {Plan("tick", 100, 0)};
         return t.TimerOverflowBlock("", plans);
       },
       11,
       block({"\t\ttmr_00_cntr--;", "\t\tif( tmr_00_cntr == 0 )", "\t\t{",
              "\t\t\ttmr_00_cntr = 100;", "\t\t\ttick();", "\t\t}"})},
      {"two levels: level 0 reloads, then level 1 calls the handler",
       [](CodeGenTarget& t) {
         // Level 1 is nested in the braces of level 0, one tab deeper, and its counter has the
         // suffix L. It moves only when level 0 runs out, so tick is called every 250 * 4 = 1000
         // overflows. One line for tmr, 11 for the plan and the 5 shared ones make 17.
         const SoftTimerPlan plans[] = {Plan("tick", 250, 4)};
         return t.TimerOverflowBlock("tmr", plans);
       },
       17,
       block({"\t\ttmr();", "\t\ttmr_00_cntr--;", "\t\tif( tmr_00_cntr == 0 )",
              "\t\t{", "\t\t\ttmr_00_cntr = 250;", "\t\t\ttmr_00_cntrL--;",
              "\t\t\tif( tmr_00_cntrL == 0 )", "\t\t\t{",
              "\t\t\t\ttmr_00_cntrL = 4;", "\t\t\t\ttick();", "\t\t\t}",
              "\t\t}"})},
      {"level 0 unused: nothing for the plan",
       [](CodeGenTarget& t) {
         // A 0 at level 0 ends the plan before level 1 is looked at, so the 4 has no effect and
         // only the 5 shared lines remain.
         const SoftTimerPlan plans[] = {Plan("tick", 0, 4)};
         return t.TimerOverflowBlock("", plans);
       },
       5, block({})},
      {"plans without handler are skipped whatever their values",
       [](CodeGenTarget& t) {
         // Only the plan at position 1 has a handler. Its counter keeps the name tmr_01_cntr
         // although it is the first plan written, and the reload values of its neighbours, even 9
         // at both levels, leave no text.
         const SoftTimerPlan plans[] = {Plan("", 100, 0), Plan("b", 7, 0, 1),
                                        Plan("", 9, 9, 2)};
         return t.TimerOverflowBlock("", plans);
       },
       11,
       block({"\t\ttmr_01_cntr--;", "\t\tif( tmr_01_cntr == 0 )", "\t\t{",
              "\t\t\ttmr_01_cntr = 7;", "\t\t\tb();", "\t\t}"})},
      {"negative reload written in decimal",
       [](CodeGenTarget& t) {
         // A level is in use when its reload value is not 0, so -3 passes the test and is written
         // with its sign.
         const SoftTimerPlan plans[] = {Plan("x", -3, 0)};
         return t.TimerOverflowBlock("", plans);
       },
       11,
       block({"\t\ttmr_00_cntr--;", "\t\tif( tmr_00_cntr == 0 )", "\t\t{",
              "\t\t\ttmr_00_cntr = -3;", "\t\t\tx();", "\t\t}"})},
  });
}

}  // namespace
}  // namespace brisk
