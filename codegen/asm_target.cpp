#include "codegen/asm_target.h"

namespace brisk {
namespace {

// "brisk_TMR%02d_int_pr_l%02d" of the timer and the level.
std::string LevelLabel(int timer, int level) {
  return std::string(NumberedText("brisk_TMR", timer, "_int_pr_l").View()) +
         TwoDigits(level);
}

// Appends level `level` of the plan at position `timer` and, inside it, the
// levels below: a level whose counter is not yet 0 jumps to its label.
void CounterLevelBlock(const SoftTimerPlan& plan, int timer, int level,
                       LineFiller& lines) {
  if (plan.ReloadValue[level] == 0) return;
  const std::string& counter = plan.CounterName[level];
  const std::string label = LevelLabel(timer, level);
  lines.Put(Line({"\tdecf ", counter, ", F"}));
  lines.Put(Line({"\tbtfss STATUS, Z"}));
  lines.Put(Line({"\tgoto ", label}));
  lines.Put(Line({"\tmovlw D'", Decimal(plan.ReloadValue[level]), "'"}));
  lines.Put(Line({"\tmovwf ", counter}));
  if (level + 1 < kCounterLevels && plan.ReloadValue[level + 1] != 0) {
    CounterLevelBlock(plan, timer, level + 1, lines);
  } else {
    lines.Put(Line({"\tcall ", plan.HandlerName}));
  }
  lines.Put(Line({label}));
}

LineList Configure(int16_t value, std::string_view what, std::string_view reg) {
  LineList lines(2);
  lines.Set(0, Line({"\tmovlw D'", Decimal(value), "' ;Configure the ", what}));
  lines.Set(1, Line({"\tmovwf ", reg}));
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
  LineList lines =
      OneLine(Line({name, "\tequ VARSTART+", Hex(VariableCounter, 2)}));
  VariableCounter = static_cast<int16_t>(VariableCounter + 1);
  return lines;
}

LineList ASM_CodeGenTarget::AssignVariable(std::string_view name, int16_t value,
                                           int16_t /*indent*/) {
  LineList lines(2);
  lines.Set(0, Line({"\tmovlw ", Hex(value, 1)}));
  lines.Set(1, Line({"\tmovwf ", name}));
  return lines;
}

LineList ASM_CodeGenTarget::Comment(std::string_view text, int16_t /*indent*/) {
  return OneLine(Line({"\t;", text}));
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
  LineFiller lines((kind == 6 ? 5 : 3) + (has_handler ? 2 : 0));
  // Without a handler the flag is only cleared when set. With one, a clear
  // flag skips the bcf and the call through "goto $+3".
  const auto test_and_clear = [&](std::string_view reg_bit) {
    if (has_handler) {
      lines.Put(Line({"\tbtfss ", reg_bit}));
      lines.Put(Line({"\tgoto $+3"}));
      lines.Put(Line({"\tbcf ", reg_bit}));
      lines.Put(Line({"\tcall ", handler_name}));
    } else {
      lines.Put(Line({"\tbtfsc ", reg_bit}));
      lines.Put(Line({"\tbcf ", reg_bit}));
    }
  };
  switch (kind) {
    case 3:
      lines.Put(Line({"\t;RB Port Change processing"}));
      test_and_clear("INTCON, 0");
      break;
    case 4:
      lines.Put(Line({"\t;RB0/INT Interrupt processing"}));
      test_and_clear("INTCON, 1");
      break;
    case 6:
      // EECON1 lies in register bank 1.
      lines.Put(Line({"\t;EEPROM Write Operation processing"}));
      lines.Put(Line({"\tbsf STATUS, RP0"}));
      test_and_clear("EECON1, 4");
      lines.Put(Line({"\tbcf STATUS, RP0"}));
      break;
    default:
      lines.Put(Line({"\t***** ERROR *****"}));
      break;
  }
  return lines.Take();
}

LineList ASM_CodeGenTarget::TimerOverflowBlock(
    std::string_view tmr0_handler_name, std::span<const SoftTimerPlan> plans) {
  const bool has_handler = !NameEmpty(tmr0_handler_name);
  int size = has_handler ? 6 : 5;
  for (const SoftTimerPlan& plan : plans) {
    if (NameEmpty(plan.HandlerName)) continue;
    for (int16_t reload : plan.ReloadValue) size += reload != 0 ? 6 : 0;
    size += 1;
  }
  LineFiller lines(size);
  lines.Put(Line({"\t;TMR0 Overflow processing"}));
  lines.Put(Line({"\tbtfss INTCON, 2"}));
  lines.Put(Line({"\tgoto brisk_TMR_int_pr"}));
  lines.Put(Line({"\tbcf INTCON, 2"}));
  if (has_handler) lines.Put(Line({"\tcall ", tmr0_handler_name}));
  for (size_t j = 0; j < plans.size(); ++j) {
    // A skipped plan still uses up its number.
    if (!NameEmpty(plans[j].HandlerName)) {
      CounterLevelBlock(plans[j], static_cast<int>(j), 0, lines);
    }
  }
  lines.Put(Line({"brisk_TMR_int_pr"}));
  return lines.Take();
}

LineList ASM_CodeGenTarget::FunctionStub(std::string_view name) {
  // Only the label differs from one stub to the next.
  static const LineList kStub = LinesOf({"", "", "", "\treturn", ""});
  LineList lines = kStub;
  lines.Set(0, Line({name}));
  return lines;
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
