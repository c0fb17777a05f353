/*
 * Turns settings and a timer plan into what a simulation needs: assembler text, expected register
 * values and routines to time, with a sentence in limits for what cannot be shown.
 * PrepareSimulation keeps two sets of settings apart: the caller's give the processor, the clock
 * and the expected registers, while a copy, from which LeaveOutSources takes interrupt sources,
 * gives the text and the routines' roles. DefaultCycleCap later reads the planned cycles of the
 * routines that can be timed.
 */
#include "sim/simulation_subject.h"

#include <algorithm>

#include "codegen/generate_text.h"
#include "codegen/name_rules.h"

namespace brisk {
namespace {

// The roles of `name` in the file, as the wizard names them: "timer 1's
// handler and the TMR0 overflow interrupt handler".
std::string Roles(const std::vector<const RoutineUse*>& uses) {
  std::string text;
  for (size_t i = 0; i < uses.size(); ++i) {
    // Gives "A", "A and B" or "A, B and C".
    if (i > 0) text += i + 1 == uses.size() ? " and " : ", ";
    text += RoleText(*uses[i]);
  }
  return text;
}

// Why `name`'s calls cannot be timed, when it has more than one role.
std::string SharedName(const std::vector<RoutineUse>& uses,
                       std::string_view name) {
  std::vector<const RoutineUse*> roles;
  for (const RoutineUse& use : uses) {
    if (use.name == name) roles.push_back(&use);
  }
  // A breakpoint on the handler's label stops for each role alike, so only a name with a single
  // role can be timed; "" means that it can.
  if (roles.size() < 2) return "";
  return QuotedName(name) + " is " + Roles(roles) +
         ", so the simulation cannot tell its calls apart: it was not timed.";
}

// The sources that gpsim cannot model: cleared in `s`, their bits taken out
// of INTCON's comparison, one limit each, saying `why`.
void LeaveOutSources(ProjectSettings& s, ExpectedRegister& intcon,
                     std::vector<std::string>& limits) {
  auto leave_out = [&](const InterruptSource& source, std::string_view why) {
    // A reference to the field in s that the source points to, so clearing it changes the settings
    // the text is generated from.
    int32_t& enable = s.*source.enable;
    if (enable == 0) return;
    enable = 0;
    // Only the comparison is narrowed; the expected value keeps the user's bit. A mask of 0x40
    // turns 0xF8 into 0xB8.
    intcon.compared &= ~source.IntconMask();
    if (!intcon.left_out.empty()) intcon.left_out += " and ";
    intcon.left_out += source.bit_name;
    limits.push_back(CapitalizedFirst("the " + std::string(source.role)) +
                     " is left out of the simulated file, since " +
                     std::string(why) +
                     ": its block, its handler and INTCON's " +
                     std::string(source.bit_name) + " bit were not shown.");
  };
  leave_out(kEepromWriteSource,
            "gpsim 0.31 stops on an assertion once EEIE is set");
  leave_out(kPortChangeSource,
            "gpsim 0.31 raises RBIF only on a new mismatch, while the chip "
            "raises it again as long as one lasts");
}

ExpectedRegister Register(std::string_view name, std::string_view gpsim) {
  ExpectedRegister r;
  r.name = name;
  r.gpsim = gpsim;
  return r;
}

std::array<ExpectedRegister, 4> FinishSummaryRegisters(
    const ProjectSettings& s) {
  ExpectedRegister option = Register("OPTION_REG", "option_reg");
  option.value = OptionValue(s) & 0xFF;
  ExpectedRegister intcon = Register("INTCON", "intcon");
  intcon.value = IntconValue(s) & 0xFF;
  intcon.shown = intcon.compared = 0xF8;  // the flags are the summary's xxx
  ExpectedRegister trisa = Register("TRISA", "trisa");
  trisa.value = s.PortA & 0x1F;
  // Port A has five pins, so the upper three bits of TRISA are neither read nor compared.
  trisa.implemented = trisa.shown = trisa.compared = 0x1F;
  ExpectedRegister trisb = Register("TRISB", "trisb");
  trisb.value = s.PortB & 0xFF;
  // The order matters: PrepareSimulation takes INTCON as element 1.
  return {option, intcon, trisa, trisb};
}

}  // namespace

Result<PrepareStatus> PrepareSimulation(const ProjectSettings& settings,
                                        const TimerPlan& plan,
                                        SimulationSubject& subject) {
  ProjectSettings s = settings;
  s.Language = OutputLanguage::kAsm;
  std::string text;
  // The file of the settings as they are first, so that a refusal speaks
  // of what the user set.
  if (Result<GenerateStatus> generated = GenerateText(s, text);
      !generated.ok()) {
    return Result<PrepareStatus>::Fail(PrepareStatus::kInvalidSettings,
                                       generated.reason);
  }

  // Reset only after the settings were accepted, so this first refusal leaves the caller's subject
  // as it was.
  subject = SimulationSubject();
  subject.processor = SimulatedProcessor(settings);
  subject.clock_khz = settings.Clock;
  subject.config_word = SimulatedConfigWord(settings);
  // Taken from settings and not from s, because the expected values are those of the user's own
  // summary.
  subject.registers = FinishSummaryRegisters(settings);
  std::vector<std::string>& limits = subject.limits;
  if (!subject.processor.gpsim_limit.empty()) {
    limits.emplace_back(subject.processor.gpsim_limit);
  }

  LeaveOutSources(s, subject.registers[1], limits);
  // A name in left_out means that s has changed, so the text made above no longer fits it and is
  // generated again.
  if (!subject.registers[1].left_out.empty()) {
    if (Result<GenerateStatus> generated = GenerateText(s, text);
        !generated.ok()) {
      return Result<PrepareStatus>::Fail(PrepareStatus::kInvalidSettings,
                                         generated.reason);
    }
  }
  subject.text = std::move(text);

  const bool interrupt_routine = s.UseInterrupt != 0;
  if (interrupt_routine && s.*kRb0IntSource.enable != 0) {
    limits.push_back(
        "Nothing drives the RB0/INT pin in the simulation, so "
        "the " +
        std::string(kRb0IntSource.role) +
        " never came and its handler was not run.");
  }
  const std::string& tmr0_handler = s.*kTmr0Source.handler;
  if (interrupt_routine && s.*kTmr0Source.enable != 0 &&
      !tmr0_handler.empty()) {
    // With PSA set the prescaler belongs to the watchdog and TMR0 runs without one; otherwise the
    // low three bits of PS choose it.
    const int64_t overflow = OverflowCycles(
        s.PSA != 0 ? kNoPrescaler : static_cast<int16_t>(s.PS & 7));
    subject.routines.push_back(
        {0, std::string(UpToNul(tmr0_handler)), overflow, ""});
  }
  for (const TimerPlanEntry& e : plan.timers) {
    // A timer that cannot be counted has been refused above.
    if (!e.Countable()) continue;
    subject.routines.push_back({e.index, e.handler, e.achieved_cycles, ""});
  }

  // The roles come from s, the settings of the text that will run, after sources were left out.
  const std::vector<RoutineUse> uses = RoutineUses(s);
  // Without overflows no routine here would run, so one reason serves them all and shared names
  // need no check.
  if (s.T0CS != 0 && !subject.routines.empty()) {
    const std::string why =
        "TMR0 counts the RA4/T0CKI pin, which nothing drives in the "
        "simulation, so no TMR0 overflow came: the TMR0 handler and the "
        "software timers were not timed.";
    for (TimedRoutine& r : subject.routines) r.not_timed = why;
    limits.push_back(why);
  } else {
    for (TimedRoutine& r : subject.routines) {
      r.not_timed = SharedName(uses, r.handler);
      // Two timers that share a handler get the same sentence, which is to appear in limits only
      // once.
      const bool told =
          std::find(limits.begin(), limits.end(), r.not_timed) != limits.end();
      if (!r.not_timed.empty() && !told) limits.push_back(r.not_timed);
    }
  }
  return Result<PrepareStatus>::Ok();
}

int64_t DefaultCycleCap(const SimulationSubject& subject) {
  int64_t longest = 0;
  for (const TimedRoutine& r : subject.routines) {
    if (r.not_timed.empty()) longest = std::max(longest, r.planned_cycles);
  }
  // The period beyond the timed calls leaves room for the start-up. With nothing to time, longest
  // is 0 and the floor of 100,000 cycles remains for reaching the initialisation.
  return std::clamp<int64_t>(longest * (kCallsTimed + 1), 100'000,
                             kMaxDefaultCycles);
}

}  // namespace brisk
