#ifndef BRISK_CODEGEN_C_TARGET_H_
#define BRISK_CODEGEN_C_TARGET_H_

#include "codegen/code_gen_target.h"

namespace brisk {

// The C dialect of the Tarn compiler for the PIC16C84 (set_tris_a,
// set_bit, clear_bit, OPTION_REG, the routine named `interrupt`). It holds
// no state: every operation depends on its arguments alone.
class C_CodeGenTarget final : public CodeGenTarget {
 public:
  // What starts a comment: Comment writes its indent, this, then the text.
  static constexpr std::string_view kCommentMarker = "//";

  void Reset() override;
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
  LineList TimerOverflowBlock(std::string_view tmr0_handler_name,
                              std::span<const SoftTimerPlan> plans) override;
  LineList FunctionStub(std::string_view name) override;
  LineList CallFunction(std::string_view name, int16_t indent) override;
  LineList SelectBank(int16_t bank) override;
  LineList LoopBegin() override;
  LineList LoopEnd() override;
};

}  // namespace brisk

#endif  // BRISK_CODEGEN_C_TARGET_H_
