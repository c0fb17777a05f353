#include "checks/checks.h"

#include <algorithm>

#include "codegen/code_gen_target.h"
#include "codegen/name_rules.h"
#include "codegen/page_route.h"
#include "codegen/refusals.h"
#include "codegen/stubs.h"
#include "codegen/timer_math.h"

namespace brisk {
namespace {

constexpr int32_t kRatedClock = 10000;  // kHz, the PIC16C84's maximum
constexpr size_t kMpasmLabelMax = 32;   // characters MPASM keeps of a label
constexpr int kPinRa4 = 4;
constexpr int kPinRb0 = 0;
constexpr int16_t kPinsRb4ToRb7 = 0xF0;

bool IsInput(int16_t port, int pin) { return ((port >> pin) & 1) != 0; }

std::string Quoted(std::string_view name) { return QuotedName(name); }

std::string Ms(double ms) { return TwoDecimals(ms) + " msec"; }

std::string Percent(double percent) {
  return SignedTwoDecimals(percent) + " %";
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  return text;
}

// Collects the findings of one run; the severities are sorted at the end.
class Checker {
 public:
  Checker(const ProjectSettings& s, OutputLanguage language, TimerPlan& plan)
      : s_(s),
        asm_(language == OutputLanguage::kAsm),
        plan_(plan),
        interrupts_(s.UseInterrupt != 0) {
    for (int k = 0; k < kTimerCount; ++k) {
      timers_in_use_ = timers_in_use_ || TimerInUse(s, k);
    }
  }

  std::vector<Finding> Run(OutputLanguage language) {
    for (Refusal& r : FindRefusals(s_, language)) {
      Add(r.code, Severity::kError, std::move(r.reason));
    }
    ExternalClock();
    InterruptPins();
    InterruptsNeverEnabled();
    Clock();
    ContextSaving();
    PortChange();
    PrescalerOnWatchdog();
    TimersWithoutInterrupts();
    Reentered();
    TimerErrors();
    LongLabels(language);
    OpenDrain();
    Watchdog();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) {
                       return a.severity < b.severity;
                     });
    return std::move(findings_);
  }

 private:
  void Add(std::string_view code, Severity severity, std::string message) {
    findings_.push_back({code, severity, std::move(message)});
  }

  std::string Steps(Page page) const { return StepsToShow(s_, page); }

  void ExternalClock() {
    if (s_.T0CS == 0) return;
    const std::string internal = Steps(Page::kInterrupts) +
                                 "choose \"Internal clock\" on the Interrupts "
                                 "page";
    if (!IsInput(s_.PortA, kPinRa4)) {
      Add("t0cki-pin-output", Severity::kWarning,
          "TMR0 counts transitions on the RA4/T0CKI pin, but RA4 is an "
          "output, so TMR0 counts only what the firmware itself drives onto "
          "it: tick \"A4 pin\" on the Port configuration page to make it an "
          "input, or " +
              internal + ".");
    }
    if (timers_in_use_) {
      Add("timers-on-external-clock", Severity::kWarning,
          "TMR0 counts transitions on the RA4/T0CKI pin, so the software "
          "timers' periods, worked out from the " +
              Decimal(s_.Clock) +
              " kHz clock, mean nothing and their handlers run after a number "
              "of pulses instead: " +
              internal + " if the periods are meant as times.");
    }
  }

  void InterruptPins() {
    if (!interrupts_) return;
    if (s_.INTE != 0 && !IsInput(s_.PortB, kPinRb0)) {
      Add("int-pin-output", Severity::kWarning,
          "The RB0/INT interrupt is enabled while RB0 is an output, so only "
          "the firmware's own writes to RB0 can trigger it: tick \"B0 pin\" "
          "on the Port configuration page to make it an input.");
    }
    if (s_.RBIE != 0 && (s_.PortB & kPinsRb4ToRb7) == 0) {
      Add("port-change-no-inputs", Severity::kWarning,
          "The RB port change interrupt is enabled while RB4 to RB7 are all "
          "outputs, and it sees changes on input pins only, so it never "
          "comes: tick at least one of \"B4 pin\" to \"B7 pin\" on the Port "
          "configuration page.");
    }
  }

  void InterruptsNeverEnabled() {
    if (!interrupts_ || s_.GIE != 0) return;
    Add("interrupts-never-enabled", Severity::kWarning,
        "An interrupt routine is written, but \"Enable interrupts\" (GIE) is "
        "clear, so interrupts are never enabled and it never runs: tick "
        "\"Enable interrupts\" on the Interrupts page.");
  }

  void Clock() {
    if (s_.Clock <= kRatedClock) return;
    Add("clock-above-rating", Severity::kWarning,
        "The clock rate of " + Decimal(s_.Clock) +
            " kHz is above 10000 kHz, the PIC16C84's rated maximum, so the "
            "chip may not run reliably: use an oscillator of at most 10000 "
            "kHz and " +
            Steps(Page::kTimers) + "enter its rate on the Timers page.");
  }

  void ContextSaving() {
    if (!asm_ || !interrupts_ || s_.SaveContext != 0) return;
    Add("context-not-saved", Severity::kWarning,
        "The interrupt routine does not save W and STATUS, so every "
        "interrupt changes them under the code it interrupts: tick \"Save "
        "Context\" on the Interrupts page.");
  }

  void PortChange() {
    if (!interrupts_ || s_.RBIE == 0) return;
    const std::string_view handler = UpToNul(s_.RBIE_Handler);
    if (handler.empty()) {
      Add("port-change-double-run", Severity::kWarning,
          "The RB port change interrupt has no handler, so nothing reads "
          "PORTB to end the change and the interrupt comes again at once, "
          "for ever: name a handler on the Interrupt handlers page that "
          "reads PORTB and then clears RBIF (INTCON bit 0).");
      return;
    }
    Add("port-change-double-run", Severity::kWarning,
        "The RB port change block clears RBIF before PORTB is read, so the "
        "change sets it again and " +
            Quoted(handler) +
            " runs a second time for each change: read PORTB in " +
            Quoted(handler) + " and clear RBIF (INTCON bit 0) after it.");
  }

  void PrescalerOnWatchdog() {
    if (!interrupts_ || s_.T0IE == 0 || s_.PSA == 0) return;
    std::string named;
    for (int k = 0; k < kTimerCount; ++k) {
      if (NameEmpty(s_.TimerHandler[k])) continue;
      if (!named.empty()) named += ", ";
      named += Quoted(UpToNul(s_.TimerHandler[k]));
    }
    if (named.empty()) return;
    Add("prescaler-on-watchdog", Severity::kWarning,
        "The prescaler serves the watchdog, so the software timers (" + named +
            ") get no counters and their handlers never run: choose "
            "\"Prescaler assigned to TMR0\" on the Prescaler page.");
  }

  void TimersWithoutInterrupts() {
    if (interrupts_ || !timers_in_use_) return;
    std::string named;
    for (int k = 0; k < kTimerCount; ++k) {
      if (!TimerInUse(s_, k)) continue;
      if (!named.empty()) named += ", ";
      named += Quoted(UpToNul(s_.TimerHandler[k]));
    }
    Add("timers-without-interrupts", Severity::kWarning,
        "The software timers (" + named +
            ") are counted in the TMR0 interrupt, but no interrupt routine is "
            "written, so their handlers never run: tick \"Will you use "
            "interrupts\" on the Start page, then keep the timers or clear "
            "their handler names on the Timers page.");
  }

  void Reentered() {
    const std::vector<RoutineUse> uses = RoutineUses(s_);
    NameSet reported;
    for (const RoutineUse& in_isr : uses) {
      if (!in_isr.from_interrupt) continue;
      for (const RoutineUse& task : uses) {
        if (task.role != RoutineRole::kTask || task.name != in_isr.name) {
          continue;
        }
        if (!reported.Insert(in_isr.name)) break;
        Add("routine-reentered", Severity::kWarning,
            Quoted(in_isr.name) + " is both " + RoleText(in_isr) + " and " +
                RoleText(task) +
                ", so an interrupt can call it while the main loop is inside "
                "it: give the two roles routines of their own.");
        break;
      }
    }
  }

  void TimerErrors() {
    for (size_t i = 0; i < plan_.timers.size(); ++i) {
      const TimerPlanEntry& e = plan_.timers[i];
      if (!e.Countable() || !ErrorAboveOnePercent(e, s_.Clock)) continue;
      std::string message =
          "Timer " + Decimal(e.index) + " (" + e.handler + ") runs every " +
          Ms(e.achieved_ms) + " instead of " + PeriodInWords(e.requested) +
          " (" + Percent(e.error_percent) +
          "), since it counts whole TMR0 "
          "overflows of " +
          Ms(static_cast<double>(e.overflow_cycles) * 4.0 / s_.Clock) + ": ";
      if (plan_.better_prescaler) {
        const TimerPlanEntry& better = plan_.better_timers[i];
        double largest = 0;
        for (const TimerPlanEntry& b : plan_.better_timers) {
          largest = std::max(largest, b.error_percent < 0 ? -b.error_percent
                                                          : b.error_percent);
        }
        message += Steps(Page::kPrescaler) + "choose the TMR0 rate " +
                   TmrRateText(*plan_.better_prescaler) +
                   " on the Prescaler page, which brings the largest timer "
                   "error down to " +
                   TwoDecimals(largest) +
                   " % (this timer: " + Ms(better.achieved_ms) + ", " +
                   Percent(better.error_percent) + ").";
      } else {
        message +=
            "no TMR0 rate does better for all timers in use, so choose a "
            "period that is a whole number of overflows on the Timers page "
            "if the error matters.";
      }
      Add("timer-error-high", Severity::kWarning, std::move(message));
    }
  }

  void LongLabels(OutputLanguage language) {
    if (language != OutputLanguage::kAsm) return;
    NameSet reported;
    for (const RoutineUse& use : RoutineUses(s_)) {
      if (use.name.size() <= kMpasmLabelMax || !reported.Insert(use.name)) {
        continue;
      }
      Page page = Page::kTasks;
      if (use.role == RoutineRole::kSourceHandler) page = Page::kHandlers;
      if (use.role == RoutineRole::kTimerHandler) page = Page::kTimers;
      Add("label-too-long", Severity::kWarning,
          Capitalized(RoleText(use)) + " is named " + Quoted(use.name) + ", " +
              Decimal(static_cast<int64_t>(use.name.size())) +
              " characters, more than the 32 that MPASM takes in a label "
              "(gpasm takes it): " +
              Steps(page) + "shorten it on the " + std::string(PageName(page)) +
              " page if you assemble with MPASM.");
    }
  }

  void OpenDrain() {
    // With TMR0 on RA4/T0CKI the warning above already speaks of the pin.
    if (IsInput(s_.PortA, kPinRa4) || s_.T0CS != 0) return;
    Add("ra4-open-drain", Severity::kNote,
        "RA4 is an output, and an open-drain one: it pulls low but drives "
        "high only through a pull-up resistor, so fit one if RA4 must drive "
        "high (\"A4 pin\" on the Port configuration page makes it an input).");
  }

  void Watchdog() {
    // The watchdog times out after about 18 ms, times the prescaler's rate
    // when the prescaler serves it.
    const bool prescaled = s_.PSA != 0 && PrescalerIndexValid(s_);
    const int64_t ms = prescaled ? int64_t{18} << s_.PS : 18;
    Add("watchdog-not-configured", Severity::kNote,
        "The file writes no configuration word and never clears the "
        "watchdog, and an erased PIC16C84 has the watchdog on, so it resets "
        "the chip about every " +
            Decimal(ms) +
            " msec: turn the watchdog off in the configuration word "
            "(_WDT_OFF), or clear it with CLRWDT in the main loop.");
  }

  const ProjectSettings& s_;
  const bool asm_;
  const TimerPlan& plan_;
  const bool interrupts_;
  bool timers_in_use_ = false;
  std::vector<Finding> findings_;
};

}  // namespace

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  return "note";
}

bool CheckReport::HasErrors() const {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::kError;
  });
}

bool CheckReport::HasWarnings() const {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::kWarning;
  });
}

CheckReport RunChecks(const ProjectSettings& settings,
                      OutputLanguage language) {
  CheckReport report;
  report.plan = PlanTimers(settings);
  report.findings = Checker(settings, language, report.plan).Run(language);
  return report;
}

}  // namespace brisk
