#ifndef BRISK_CODEGEN_ASM_TARGET_H_
#define BRISK_CODEGEN_ASM_TARGET_H_

#include "codegen/code_gen_target.h"

namespace brisk {

// The MPASM dialect of PIC16C84 assembler. The register and bit names are
// those of the processor's include file, which the generated file includes.
// Variables are numbered from VARSTART in the order they are declared; the
// caller defines VARSTART. The labels "main", "brisk_endless_loop" and
// "brisk_TMR_int_pr" are fixed, so a file holds MainBegin, LoopBegin and
// TimerOverflowBlock once each.
class ASM_CodeGenTarget final : public CodeGenTarget {
 public:
  // What starts a comment: Comment writes a tab, this, then the text.
  static constexpr std::string_view kCommentMarker = ";";
  // The symbol that the variables are numbered from.
  static constexpr std::string_view kVariablesStart = "VARSTART";

  // Sets VariableCounter to 0.
  void Reset() override;
  // "name\tequ VARSTART+0x.." numbered by VariableCounter, which then goes
  // up by 1. The indents of this dialect are ignored.
  LineList DeclareVariable(std::string_view name, int16_t indent) override;
  LineList AssignVariable(std::string_view name, int16_t value,
                          int16_t indent) override;
  LineList Comment(std::string_view text, int16_t indent) override;
  LineList ProgramStart() override;
  LineList ProgramEnd() override;
  LineList InterruptBegin() override;
  LineList InterruptEnd() override;
  LineList MainBegin() override;
  LineList MainEnd() override;
  LineList ConfigurePortA(int16_t value) override;
  LineList ConfigurePortB(int16_t value) override;
  LineList ConfigureIntcon(int16_t value) override;
  LineList ConfigureOption(int16_t value) override;
  LineList InterruptSourceBlock(int16_t kind,
                                std::string_view handler_name) override;
  // Plan j's counter levels carry the labels "brisk_TMR%02d_int_pr_l%02d"
  // of j and the level, j being the plan's position in `plans`.
  LineList TimerOverflowBlock(std::string_view tmr0_handler_name,
                              std::span<const SoftTimerPlan> plans) override;
  LineList FunctionStub(std::string_view name) override;
  LineList CallFunction(std::string_view name, int16_t indent) override;
  LineList SelectBank(int16_t bank) override;
  LineList LoopBegin() override;
  LineList LoopEnd() override;

 private:
  int16_t VariableCounter = 0;  // variables declared since Reset
};

// `value` in lower-case hexadecimal after "0x", at least `min_digits`
// digits. A negative value is written as its 32-bit two's complement
// (-1 gives 0xffffffff), as a 32-bit "%lx" prints it: a value is widened
// to 32 bits before it is written.
std::string Hex(int16_t value, int min_digits);

}  // namespace brisk

#endif  // BRISK_CODEGEN_ASM_TARGET_H_
