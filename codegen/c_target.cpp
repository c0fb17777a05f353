/*
 * Writes firmware for the PIC16C84 as C text, each operation turning its arguments into a
 * LineList. The Begin operations leave a brace open that the matching End closes, so a caller has
 * to use them in pairs. Inside the interrupt routine, InterruptSourceBlock and TimerOverflowBlock
 * test a flag, clear it and then call the handler if one is named. TimerOverflowBlock also counts
 * overflows for its plans, with nested counters written by CounterLevelBlock.
 */
#include "codegen/c_target.h"

namespace brisk {
namespace {

// Appends level `level` of `plan` and, inside it, the levels below; the
// handler is called from the innermost level in use.
void CounterLevelBlock(const SoftTimerPlan& plan, int level, LineList& lines) {
  // Only level 0 can stop here, since the recursion below tests the next reload value before it
  // goes down. Such a plan writes nothing, even if level 1 has a value.
  if (plan.ReloadValue[level] == 0) return;
  const std::string p = Tabs(level);
  const std::string& counter = plan.CounterName[level];
  lines.Add(Line({p, "\t\t", counter, "--;"}));
  lines.Add(Line({p, "\t\tif( ", counter, " == 0 )"}));
  lines.Add(Line({p, "\t\t{"}));
  // The reload stands before the inner level or the handler call, so the next count is already set
  // up when they run. With reload values 250 and 4, level 0 reaches zero every 250 overflows and
  // level 1 on every fourth of those: one call in 1000.
  lines.Add(Line(
      {p, "\t\t\t", counter, " = ", Decimal(plan.ReloadValue[level]), ";"}));
  // The level is tested first so that the index stays below kCounterLevels.
  if (level + 1 < kCounterLevels && plan.ReloadValue[level + 1] != 0) {
    CounterLevelBlock(plan, level + 1, lines);
  } else {
    lines.Add(Line({p, "\t\t\t", plan.HandlerName, "();"}));
  }
  lines.Add(Line({p, "\t\t}"}));
}

}  // namespace

void C_CodeGenTarget::Reset() {}

LineList C_CodeGenTarget::DeclareVariable(std::string_view name,
                                          int16_t indent) {
  return OneLine(Line({Tabs(indent), "char ", name, ";"}));
}

LineList C_CodeGenTarget::AssignVariable(std::string_view name, int16_t value,
                                         int16_t indent) {
  return OneLine(Line({Tabs(indent), name, " = ", Decimal(value), ";"}));
}

LineList C_CodeGenTarget::Comment(std::string_view text, int16_t indent) {
  return OneLine(Line({Tabs(indent), kCommentMarker, text}));
}

// C needs no origin and no jump to main, so program start and end are empty lists here, where the
// assembler target writes ORG, goto and END.
LineList C_CodeGenTarget::ProgramStart() { return LineList(); }

LineList C_CodeGenTarget::ProgramEnd() { return LineList(); }

LineList C_CodeGenTarget::InterruptBegin() {
  return LinesOf(
      {"//This is the interrupt handler", "void interrupt( void )", "{"});
}

LineList C_CodeGenTarget::InterruptEnd() { return LinesOf({"}", ""}); }

LineList C_CodeGenTarget::MainBegin() {
  return LinesOf({"//This is the main function which is called",
                  "//after processor power-up or reset", "void main( void )",
                  "{"});
}

LineList C_CodeGenTarget::MainEnd() { return LinesOf({"}", ""}); }

LineList C_CodeGenTarget::ConfigurePortA(int16_t value) {
  return OneLine(
      Line({"\tset_tris_a( ", Decimal(value), " ); //Configure the Port A"}));
}

LineList C_CodeGenTarget::ConfigurePortB(int16_t value) {
  return OneLine(
      Line({"\tset_tris_b( ", Decimal(value), " ); //Configure the Port B"}));
}

LineList C_CodeGenTarget::ConfigureIntcon(int16_t value) {
  return OneLine(Line(
      {"\tINTCON = ", Decimal(value), "; //Configure the INTCON register"}));
}

LineList C_CodeGenTarget::ConfigureOption(int16_t value) {
  return OneLine(Line({"\tOPTION_REG = ", Decimal(value),
                       "; //Configure the OPTION register"}));
}

LineList C_CodeGenTarget::InterruptSourceBlock(int16_t kind,
                                               std::string_view handler_name) {
  const bool has_handler = !NameEmpty(handler_name);
  LineList lines;
  // Holds lines by reference, so the call is added at the point where this is run; without a
  // handler it adds nothing.
  const auto handler_line = [&] {
    if (has_handler) lines.Add(Line({"\t\t", handler_name, "();"}));
  };
  switch (kind) {
    case 3:
    case 4: {
      const bool rb_change = kind == 3;
      lines.Add(Line({rb_change ? "\t//RB Port Change processing"
                                : "\t//RB0/INT Interrupt processing"}));
      // The test takes a mask but clear_bit takes a bit number: mask 1 is bit 0, mask 2 is bit 1.
      lines.Add(
          Line({rb_change ? "\tif( INTCON & 1 )" : "\tif( INTCON & 2 )"}));
      lines.Add(Line({"\t{"}));
      // The mismatch that sets RBIF lasts until PORTB is read: cleared
      // before the read, the flag would be set again at once.
      if (rb_change) {
        lines.Add(
            Line({"\t\tchar brisk_portb = PORTB; //End the mismatch "
                  "before the flag is cleared"}));
      }
      lines.Add(Line({rb_change ? "\t\tclear_bit( INTCON, 0 );"
                                : "\t\tclear_bit( INTCON, 1 );"}));
      // The flag is already clear when the handler starts, so an event that arrives while it runs
      // sets the flag again and is not lost.
      handler_line();
      lines.Add(Line({"\t}"}));
      break;
    }
    case 6:
      // EECON1 lies in register bank 1. The handler runs in bank 0, where
      // the rest of the firmware expects to be: in bank 1 its writes to
      // PORTA and PORTB would land in TRISA and TRISB.
      lines.Add(Line({"\t//EEPROM Write Operation processing"}));
      lines.Add(Line({"\tset_bit( STATUS, RP0 );"}));
      lines.Add(Line({"\tif( EECON1 & 16 )"}));
      lines.Add(Line({"\t{"}));
      // This has to come before the return to bank 0, because EECON1 is reached only while RP0 is
      // set. Bit 4 is the mask 16 tested above.
      lines.Add(Line({"\t\tclear_bit( EECON1, 4 );"}));
      if (has_handler) lines.Add(Line({"\t\tclear_bit( STATUS, RP0 );"}));
      handler_line();
      lines.Add(Line({"\t}"}));
      // Stands outside the braces so that bank 0 is selected again when the flag was clear or no
      // handler is named; after a handler it repeats the selection.
      lines.Add(Line({"\tclear_bit( STATUS, RP0 );"}));
      break;
    default:
      // This is not valid C, so a generated file with an unknown kind does not compile.
      lines.Add(Line({"\t***** ERROR *****"}));
      break;
  }
  return lines;
}

LineList C_CodeGenTarget::TimerOverflowBlock(
    std::string_view tmr0_handler_name, std::span<const SoftTimerPlan> plans) {
  const bool has_handler = !NameEmpty(tmr0_handler_name);
  LineList lines;
  lines.Add(Line({"\t//TMR0 Overflow processing"}));
  lines.Add(Line({"\tif( INTCON & 4 )"}));
  lines.Add(Line({"\t{"}));
  lines.Add(Line({"\t\tclear_bit( INTCON, 2 );"}));
  if (has_handler) lines.Add(Line({"\t\t", tmr0_handler_name, "();"}));
  for (const SoftTimerPlan& plan : plans) {
    // A plan without a handler is passed over before its reload values are looked at, so no
    // counter code is written for it.
    if (!NameEmpty(plan.HandlerName)) CounterLevelBlock(plan, 0, lines);
  }
  lines.Add(Line({"\t}"}));
  return lines;
}

LineList C_CodeGenTarget::FunctionStub(std::string_view name) {
  // This line is joined by hand and not by Line, so the name goes through UpToNul here.
  const std::string head = "void " + std::string(UpToNul(name)) + "( void )";
  return LinesOf({head, "{", "", "}", ""});
}

LineList C_CodeGenTarget::CallFunction(std::string_view name, int16_t indent) {
  return OneLine(Line({Tabs(indent), name, "();"}));
}

LineList C_CodeGenTarget::SelectBank(int16_t bank) {
  switch (bank) {
    case 0:
      return LinesOf(
          {"\tclear_bit( STATUS, RP0 ); //Select the Register bank 0"});
    case 1:
      return LinesOf(
          {"\tset_bit( STATUS, RP0 ); //Select the Register bank 1"});
    // RP0 is a single bit and can select only banks 0 and 1; other numbers, such as -1 or 2, give
    // a line that does not compile.
    default:
      return LinesOf({"\t*****invalid register bank number *****"});
  }
}

LineList C_CodeGenTarget::LoopBegin() {
  return LinesOf({"\t//Start endless loop", "\twhile( 1 )", "\t{"});
}

LineList C_CodeGenTarget::LoopEnd() { return LinesOf({"\t}"}); }

}  // namespace brisk
