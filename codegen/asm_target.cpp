#include "codegen/asm_target.h"

namespace brisk {
namespace {

// "brisk_TMR%02d_int_pr_l%02d" of the timer and the level.
std::string LevelLabel(int timer, int level) {
  return "brisk_TMR" + TwoDigits(timer) + "_int_pr_l" + TwoDigits(level);
}

// Appends level `level` of the plan at position `timer` and, inside it, the
// levels below: a level whose counter is not yet 0 jumps to its label.
void CounterLevelBlock(const SoftTimerPlan& plan, int timer, int level,
                       LineList& lines) {
  if (plan.ReloadValue[level] == 0) return;
  const std::string& counter = plan.CounterName[level];
  const std::string label = LevelLabel(timer, level);
  lines.Add(Line({"\tdecf ", counter, ", F"}));
  lines.Add(Line({"\tbtfss STATUS, Z"}));
  lines.Add(Line({"\tgoto ", label}));
  lines.Add(Line({"\tmovlw D'", Decimal(plan.ReloadValue[level]), "'"}));
  lines.Add(Line({"\tmovwf ", counter}));
  if (level + 1 < kCounterLevels && plan.ReloadValue[level + 1] != 0) {
    CounterLevelBlock(plan, timer, level + 1, lines);
  } else {
    lines.Add(Line({"\tcall ", plan.HandlerName}));
  }
  lines.Add(Line({label}));
}

LineList Configure(int16_t value, std::string_view what, std::string_view reg) {
  LineList lines =
      OneLine(Line({"\tmovlw D'", Decimal(value), "' ;Configure the ", what}));
  lines.Add(Line({"\tmovwf ", reg}));
  return lines;
}

}  // namespace

std::string Hex(int16_t value, int min_digits) {
  // Widened with its sign to 32 bits, then read as unsigned.
  const auto bits = static_cast<uint32_t>(static_cast<int32_t>(value));
  return "0x" + HexDigits(bits, min_digits);
}

void ASM_CodeGenTarget::Reset() { VariableCounter = 0; }

LineList ASM_CodeGenTarget::DeclareVariable(std::string_view name,
                                            int16_t /*indent*/) {
  LineList lines = OneLine(
      Line({name, "\tequ ", kVariablesStart, "+", Hex(VariableCounter, 2)}));
  VariableCounter = static_cast<int16_t>(VariableCounter + 1);
  return lines;
}

LineList ASM_CodeGenTarget::AssignVariable(std::string_view name, int16_t value,
                                           int16_t /*indent*/) {
  LineList lines = OneLine(Line({"\tmovlw ", Hex(value, 1)}));
  lines.Add(Line({"\tmovwf ", name}));
  return lines;
}

LineList ASM_CodeGenTarget::Comment(std::string_view text, int16_t /*indent*/) {
  return OneLine(Line({"\t", kCommentMarker, text}));
}

LineList ASM_CodeGenTarget::ProgramStart() {
  return LinesOf({"\tORG 0", "\tgoto main"});
}

LineList ASM_CodeGenTarget::ProgramEnd() { return LinesOf({"\tEND"}); }

LineList ASM_CodeGenTarget::InterruptBegin() {
  return LinesOf({"\t;This is the interrupt handler", "\tORG 4"});
}

LineList ASM_CodeGenTarget::InterruptEnd() { return LinesOf({"\tretfie", ""}); }

LineList ASM_CodeGenTarget::MainBegin() {
  return LinesOf({"\t;This is the main function which is called",
                  "\t;after processor power-up or reset", "main"});
}

// The main code ends in the endless loop; nothing closes it.
LineList ASM_CodeGenTarget::MainEnd() { return LineList(); }

LineList ASM_CodeGenTarget::ConfigurePortA(int16_t value) {
  return Configure(value, "Port A", "TRISA");
}

LineList ASM_CodeGenTarget::ConfigurePortB(int16_t value) {
  return Configure(value, "Port B", "TRISB");
}

LineList ASM_CodeGenTarget::ConfigureIntcon(int16_t value) {
  return Configure(value, "INTCON register", "INTCON");
}

LineList ASM_CodeGenTarget::ConfigureOption(int16_t value) {
  return Configure(value, "OPTION register", "OPTION_REG");
}

LineList ASM_CodeGenTarget::InterruptSourceBlock(
    int16_t kind, std::string_view handler_name) {
  const bool has_handler = !NameEmpty(handler_name);
  LineList lines;
  // Without a handler the flag is only cleared when set. With one, a clear
  // flag skips the bcf and the call through "goto $+3".
  const auto test_and_clear = [&](std::string_view reg_bit) {
    if (has_handler) {
      lines.Add(Line({"\tbtfss ", reg_bit}));
      lines.Add(Line({"\tgoto $+3"}));
      lines.Add(Line({"\tbcf ", reg_bit}));
      lines.Add(Line({"\tcall ", handler_name}));
    } else {
      lines.Add(Line({"\tbtfsc ", reg_bit}));
      lines.Add(Line({"\tbcf ", reg_bit}));
    }
  };
  switch (kind) {
    case 3:
      // The mismatch that sets RBIF lasts until PORTB is read, so PORTB is
      // read first: cleared before, the flag would be set again at once.
      // A clear flag skips the read, the bcf and the call.
      lines.Add(Line({"\t;RB Port Change processing"}));
      lines.Add(Line({"\tbtfss INTCON, 0"}));
      lines.Add(Line({has_handler ? "\tgoto $+4" : "\tgoto $+3"}));
      lines.Add(Line({"\tmovf PORTB, W"}));
      lines.Add(Line({"\tbcf INTCON, 0"}));
      if (has_handler) lines.Add(Line({"\tcall ", handler_name}));
      break;
    case 4:
      lines.Add(Line({"\t;RB0/INT Interrupt processing"}));
      test_and_clear("INTCON, 1");
      break;
    case 6:
      // EECON1 lies in register bank 1. The handler runs in bank 0, where
      // the rest of the firmware expects to be: in bank 1 its writes to
      // PORTA and PORTB would land in TRISA and TRISB. A clear flag skips
      // the four lines after the goto and lands on the bank 0 selection.
      lines.Add(Line({"\t;EEPROM Write Operation processing"}));
      lines.Add(Line({"\tbsf STATUS, RP0"}));
      if (has_handler) {
        lines.Add(Line({"\tbtfss EECON1, 4"}));
        lines.Add(Line({"\tgoto $+4"}));
        lines.Add(Line({"\tbcf EECON1, 4"}));
        lines.Add(Line({"\tbcf STATUS, RP0"}));
        lines.Add(Line({"\tcall ", handler_name}));
      } else {
        test_and_clear("EECON1, 4");
      }
      lines.Add(Line({"\tbcf STATUS, RP0"}));
      break;
    default:
      lines.Add(Line({"\t***** ERROR *****"}));
      break;
  }
  return lines;
}

LineList ASM_CodeGenTarget::TimerOverflowBlock(
    std::string_view tmr0_handler_name, std::span<const SoftTimerPlan> plans) {
  const bool has_handler = !NameEmpty(tmr0_handler_name);
  LineList lines;
  lines.Add(Line({"\t;TMR0 Overflow processing"}));
  lines.Add(Line({"\tbtfss INTCON, 2"}));
  lines.Add(Line({"\tgoto brisk_TMR_int_pr"}));
  lines.Add(Line({"\tbcf INTCON, 2"}));
  if (has_handler) lines.Add(Line({"\tcall ", tmr0_handler_name}));
  for (size_t j = 0; j < plans.size(); ++j) {
    // A skipped plan still uses up its number.
    if (!NameEmpty(plans[j].HandlerName)) {
      CounterLevelBlock(plans[j], static_cast<int>(j), 0, lines);
    }
  }
  lines.Add(Line({"brisk_TMR_int_pr"}));
  return lines;
}

LineList ASM_CodeGenTarget::FunctionStub(std::string_view name) {
  return LinesOf({name, "", "", "\treturn", ""});
}

LineList ASM_CodeGenTarget::CallFunction(std::string_view name,
                                         int16_t /*indent*/) {
  return OneLine(Line({"\tcall ", name}));
}

LineList ASM_CodeGenTarget::SelectBank(int16_t bank) {
  switch (bank) {
    case 0:
      return LinesOf({"\tbcf STATUS, RP0 ;Select the Register bank 0"});
    case 1:
      return LinesOf({"\tbsf STATUS, RP0 ;Select the Register bank 1"});
    default:
      return LinesOf({"\t*****invalid register bank number *****"});
  }
}

LineList ASM_CodeGenTarget::LoopBegin() {
  return LinesOf({"", "\t;Start endless loop", "brisk_endless_loop"});
}

LineList ASM_CodeGenTarget::LoopEnd() {
  return LinesOf({"\tgoto brisk_endless_loop", ""});
}

}  // namespace brisk
