#ifndef BRISK_CODEGEN_CODE_GEN_TARGET_H_
#define BRISK_CODEGEN_CODE_GEN_TARGET_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/text_helpers.h"
#include "text/text_string.h"

namespace brisk {

// The counter levels of one software timer: level 0 counts TMR0 overflows,
// level 1 counts the times level 0 runs out.
inline constexpr int kCounterLevels = 2;

// One software timer as the TMR0 overflow block writes it. A plan whose
// HandlerName is empty is not in use and writes nothing; a level whose
// ReloadValue is 0 is not in use, and level 1 is used only under level 0.
struct SoftTimerPlan {
  std::string HandlerName;  // routine called when the timer runs out
  std::array<std::string, kCounterLevels> CounterName{};  // level 0 first
  std::array<int16_t, kCounterLevels> ReloadValue{};      // level 0 first
};

// The language-specific wording of the generated source file. Every
// operation turns its arguments into lines and returns them as a new list;
// a target never touches a file or the settings. `indent` is a number of
// leading tabs (0 or less gives none). Reset must be called once before
// any other operation; after it the operations may be called in any order.
class CodeGenTarget {
 public:
  virtual ~CodeGenTarget() = default;

  // Starts a new file: the variable numbering begins again at 0.
  virtual void Reset() = 0;
  // The declaration of the 8-bit variable `name`.
  virtual LineList DeclareVariable(std::string_view name, int16_t indent) = 0;
  // Sets the variable `name` to `value`.
  virtual LineList AssignVariable(std::string_view name, int16_t value,
                                  int16_t indent) = 0;
  // One line holding `text` unchanged; the same in every language.
  LineList RawLine(std::string_view text) const;
  // A comment line holding `text`.
  virtual LineList Comment(std::string_view text, int16_t indent) = 0;
  // What the file needs before any code (the reset vector) and at its end.
  virtual LineList ProgramStart() = 0;
  virtual LineList ProgramEnd() = 0;
  // The frame of the interrupt service routine.
  virtual LineList InterruptBegin() = 0;
  virtual LineList InterruptEnd() = 0;
  // The frame of the main routine.
  virtual LineList MainBegin() = 0;
  virtual LineList MainEnd() = 0;
  // Writes `value` into TRISA, TRISB, INTCON and OPTION respectively.
  virtual LineList ConfigurePortA(int16_t value) = 0;
  virtual LineList ConfigurePortB(int16_t value) = 0;
  virtual LineList ConfigureIntcon(int16_t value) = 0;
  virtual LineList ConfigureOption(int16_t value) = 0;
  // Tests and clears one interrupt source's flag and calls `handler_name`
  // when it is not empty. `kind` is the source's enable bit in INTCON:
  // 3 RB port change, 4 RB0/INT, 6 EEPROM write; any other kind gives a
  // single error line. The EEPROM block selects bank 1 to reach EECON1 and
  // returns to bank 0 before it calls the handler. The port change block
  // reads PORTB before it clears RBIF, which ends the mismatch that set it.
  virtual LineList InterruptSourceBlock(int16_t kind,
                                        std::string_view handler_name) = 0;
  // The TMR0 overflow block: clears the flag, calls `tmr0_handler_name`
  // when it is not empty and counts down every plan in use, calling its
  // handler when it runs out.
  virtual LineList TimerOverflowBlock(std::string_view tmr0_handler_name,
                                      std::span<const SoftTimerPlan> plans) = 0;
  // An empty routine named `name`.
  virtual LineList FunctionStub(std::string_view name) = 0;
  // A call of the routine `name`.
  virtual LineList CallFunction(std::string_view name, int16_t indent) = 0;
  // Selects register bank 0 or 1; any other bank gives an error line.
  virtual LineList SelectBank(int16_t bank) = 0;
  // The frame of the endless loop at the end of the main routine.
  virtual LineList LoopBegin() = 0;
  virtual LineList LoopEnd() = 0;
};

// One output line: the pieces joined, each up to its first NUL as the text
// of a C string would end there, then CR LF.
TextString Line(std::initializer_list<std::string_view> pieces);

// True when `name` holds no text: it is empty or starts with NUL.
inline bool NameEmpty(std::string_view name) { return UpToNul(name).empty(); }

// A list of one line per text, each text followed by CR LF.
LineList LinesOf(std::initializer_list<std::string_view> texts);

// A list holding the one line `line`.
LineList OneLine(TextString line);

// `count` tab characters; none for 0 or less.
std::string Tabs(int count);

}  // namespace brisk

#endif  // BRISK_CODEGEN_CODE_GEN_TARGET_H_
