#ifndef BRISK_CODEGEN_NAME_RULES_H_
#define BRISK_CODEGEN_NAME_RULES_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/chip.h"
#include "settings/project_settings.h"
#include "settings/wizard_pages.h"

namespace brisk {

// Why a routine name cannot be written into the generated file.
enum class NameFault {
  kNone,
  // Not a letter or "_" followed by letters, digits or "_".
  kNotIdentifier,
  // Asm: an instruction of the PIC16C84 or a pseudo-instruction of the
  // assembler (compared without regard to case, as the assembler does).
  kInstruction,
  // Asm: a directive or an operator of the assembler (any case).
  kDirective,
  // A symbol of the chip's include file (a register, a bit, a
  // configuration option), with its case.
  kRegister,
  // C: a keyword of the language.
  kKeyword,
  // A name the generated file defines or uses itself.
  kReserved,
  // Starts with "__": the assembler predefines such names and C keeps them
  // for the compiler.
  kToolPrefix,
};

// Checks `name` as the name of a routine in a file of `language` for
// `chip`: a label and call target in assembler, a function in C. kNone when
// it can be used.
NameFault CheckRoutineName(std::string_view name, OutputLanguage language,
                           const Chip& chip);

// The words that CheckRoutineName refuses in assembler besides the chip's
// symbols (Chip::symbols, refused with their case in both languages): the
// instructions and pseudo-instructions, and the directives and operators
// (in upper case, refused in any case).
std::span<const std::string_view> AssemblerInstructions();
std::span<const std::string_view> AssemblerDirectives();

// The word of the assembler, the language or the chip's include file that
// `name` clashes with, as it is usually written ("MOVLW", "END", "TMR0",
// "while"), for kInstruction, kDirective, kRegister and kKeyword; empty
// otherwise.
std::string_view ClashingWord(std::string_view name, OutputLanguage language,
                              const Chip& chip);

// The roles a routine can play in the generated file.
enum class RoutineRole {
  kSourceHandler,  // handler of an interrupt source
  kTimerHandler,   // handler of a software timer
  kTask,           // a task of the task loop
};

// One use of a routine name in the generated file.
struct RoutineUse {
  RoutineRole role;
  // kSourceHandler: 0 EEPROM write, 1 TMR0 overflow, 2 RB0/INT, 3 RB port
  // change; kTimerHandler: the timer 0 to 2; kTask: the task list slot.
  int number;
  std::string_view name;  // a view into the settings
  // True when the interrupt routine calls it; false for a task (called from
  // the main loop) and for a handler when no interrupt routine is written.
  bool from_interrupt;
};

// Every use of a routine name in the file generated from `settings`: the
// named handlers of the enabled sources, the named timers in use, then the
// tasks of the task list when UseTask is set, each in that order. A name
// with several roles appears once per role.
std::vector<RoutineUse> RoutineUses(const ProjectSettings& settings);

// The role of `use` as the wizard names it: "the EEPROM write interrupt
// handler", "the TMR0 overflow interrupt handler", "the RB0/INT interrupt
// handler", "the RB port change interrupt handler", "timer 2's handler",
// "task 3 of the task list" (timers and tasks counted from 1).
std::string RoleText(const RoutineUse& use);

// The page where a routine of `role` is named: Interrupt handlers, Timers
// or Tasks.
Page PageOfRole(RoutineRole role);

// `name` in double quotes, with a tab, a line end and every other byte
// that does not print written as \t, \r, \n or \xNN, so that a message
// shows exactly what was typed.
std::string QuotedName(std::string_view name);

// Why `name`, used as `use`, cannot be generated in `language` for the chip
// of `settings`: one sentence naming the role, the name and the rule, ending
// in what to do and where ("... rename it on the Tasks page."). Empty when
// CheckRoutineName gives kNone.
std::string NameFaultReason(const ProjectSettings& settings,
                            const RoutineUse& use, OutputLanguage language);

}  // namespace brisk

#endif  // BRISK_CODEGEN_NAME_RULES_H_
