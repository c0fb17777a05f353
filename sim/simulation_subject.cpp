#include "sim/simulation_subject.h"

#include <algorithm>

#include "codegen/generate_text.h"
#include "codegen/name_rules.h"

namespace brisk {
namespace {

int Bit(bool set, int value) { return set ? value : 0; }

// The roles of `name` in the file, as the wizard names them: "timer 1's
// handler and the TMR0 overflow interrupt handler".
std::string Roles(const std::vector<const RoutineUse*>& uses) {
  std::string text;
  for (size_t i = 0; i < uses.size(); ++i) {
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
  if (roles.size() < 2) return "";
  return QuotedName(name) + " is " + Roles(roles) +
         ", so the simulation cannot tell its calls apart: it was not timed.";
}

// The sources that gpsim cannot model: cleared in `s`, their bits taken out
// of INTCON's comparison, one limit each.
void LeaveOutSources(ProjectSettings& s, ExpectedRegister& intcon,
                     std::vector<std::string>& limits) {
  auto leave_out = [&](int32_t& enable, int bit, std::string_view name,
                       std::string sentence) {
    if (enable == 0) return;
    enable = 0;
    intcon.compared &= ~bit;
    if (!intcon.left_out.empty()) intcon.left_out += " and ";
    intcon.left_out += name;
    limits.push_back(std::move(sentence));
  };
  leave_out(s.EEIE, 0x40, "EEIE",
            "The EEPROM write interrupt is left out of the simulated file, "
            "since gpsim 0.31 stops on an assertion once EEIE is set: its "
            "block, its handler and INTCON's EEIE bit were not shown.");
  leave_out(s.RBIE, 0x08, "RBIE",
            "The RB port change interrupt is left out of the simulated file, "
            "since gpsim 0.31 raises RBIF only on a new mismatch, while the "
            "chip raises it again as long as one lasts: its block, its "
            "handler and INTCON's RBIE bit were not shown.");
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
  // RBPU is active low: pull-ups on is a 0.
  option.value = Bit(s.PullUp == 0, 0x80) + Bit(s.INTEDG != 0, 0x40) +
                 Bit(s.T0CS != 0, 0x20) + Bit(s.T0SE != 0, 0x10) +
                 Bit(s.PSA != 0, 0x08) + (s.PS & 7);
  ExpectedRegister intcon = Register("INTCON", "intcon");
  // Without an interrupt routine the file leaves GIE clear.
  intcon.value = Bit(s.GIE != 0 && s.UseInterrupt != 0, 0x80) +
                 Bit(s.EEIE != 0, 0x40) + Bit(s.T0IE != 0, 0x20) +
                 Bit(s.INTE != 0, 0x10) + Bit(s.RBIE != 0, 0x08);
  intcon.shown = intcon.compared = 0xF8;  // the flags are the summary's xxx
  ExpectedRegister trisa = Register("TRISA", "trisa");
  trisa.value = s.PortA & 0x1F;
  trisa.implemented = trisa.shown = trisa.compared = 0x1F;
  ExpectedRegister trisb = Register("TRISB", "trisb");
  trisb.value = s.PortB & 0xFF;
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

  subject = SimulationSubject();
  subject.processor = SimulatedProcessor(settings);
  subject.clock_khz = settings.Clock;
  subject.config_word = SimulatedConfigWord(settings);
  subject.registers = FinishSummaryRegisters(settings);
  std::vector<std::string>& limits = subject.limits;
  if (!subject.processor.gpsim_limit.empty()) {
    limits.emplace_back(subject.processor.gpsim_limit);
  }

  LeaveOutSources(s, subject.registers[1], limits);
  if (s.EEIE != settings.EEIE || s.RBIE != settings.RBIE) {
    if (Result<GenerateStatus> generated = GenerateText(s, text);
        !generated.ok()) {
      return Result<PrepareStatus>::Fail(PrepareStatus::kInvalidSettings,
                                         generated.reason);
    }
  }
  subject.text = std::move(text);

  const bool interrupt_routine = s.UseInterrupt != 0;
  if (interrupt_routine && s.INTE != 0) {
    limits.push_back(
        "Nothing drives the RB0/INT pin in the simulation, so the RB0/INT "
        "interrupt never came and its handler was not run.");
  }
  if (interrupt_routine && s.T0IE != 0 && !s.T0IE_Handler.empty()) {
    // Without the prescaler TMR0 counts every instruction cycle.
    const int64_t overflow =
        s.PSA != 0 ? 256 : int64_t{256} << ((s.PS & 7) + 1);
    subject.routines.push_back(
        {0, std::string(UpToNul(s.T0IE_Handler)), overflow, ""});
  }
  for (const TimerPlanEntry& e : plan.timers) {
    // A timer that cannot be counted has been refused above.
    if (!e.Countable()) continue;
    subject.routines.push_back({e.index, e.handler, e.achieved_cycles, ""});
  }

  const std::vector<RoutineUse> uses = RoutineUses(s);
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
  return std::clamp<int64_t>(longest * (kCallsTimed + 1), 100'000,
                             kMaxDefaultCycles);
}

double CyclesToMs(int64_t cycles, int32_t clock_khz) {
  if (clock_khz <= 0) return 0;
  return static_cast<double>(cycles) * 4.0 / clock_khz;
}

}  // namespace brisk
