/*
 * Turns one set of project settings into a list of findings and the timer plan that some of them
 * quote. RunChecks computes the plan first and hands it to a short-lived Checker, whose
 * constructor derives a few facts, such as whether an interrupt routine is written, that its
 * checks then share. Run takes over the refusals as errors, calls each check in a fixed order and
 * sorts the result by severity. A check returns early when its condition does not hold, and
 * otherwise adds a message that says what goes wrong and which wizard control changes it.
 */
#include "checks/checks.h"

#include <algorithm>

#include "codegen/chip.h"
#include "codegen/code_gen_target.h"
#include "codegen/generate_text.h"
#include "codegen/name_rules.h"
#include "codegen/period_text.h"
#include "codegen/refusals.h"
#include "codegen/stubs.h"
#include "codegen/timer_math.h"
#include "resources/resource_ids.h"
#include "settings/wizard_pages.h"

namespace brisk {
namespace {

constexpr size_t kMpasmLabelMax = 32;  // characters MPASM keeps of a label
constexpr int kPinRa4 = 4;
constexpr int kPinRb0 = 0;
// Mask for bits 4 to 7 of the port B setting. ANDed with it, 0x0F gives 0 (all four pins are
// outputs) and 0x1F gives 0x10 (RB4 is an input).
constexpr int16_t kPinsRb4ToRb7 = 0xF0;

// A set bit means input, as in the chip's TRIS registers: with port 0x10, pin 4 is an input and
// pins 0 to 3 are outputs.
bool IsInput(int16_t port, int pin) { return ((port >> pin) & 1) != 0; }

std::string Quoted(std::string_view name) { return QuotedName(name); }

std::string Ms(double ms) { return TwoDecimals(ms) + " msec"; }

// Keeps the sign, since the messages show whether a timer runs late or early; the size of an error
// alone goes through TwoDecimals instead.
std::string Percent(double percent) {
  return SignedTwoDecimals(percent) + " %";
}

// Collects the findings of one run; the severities are sorted at the end.
class Checker {
 public:
  // Keeps references to the settings and the plan, so both must outlive the Checker. The language
  // is a parameter of its own and decides asm_, whatever s.Language holds.
  Checker(const ProjectSettings& s, OutputLanguage language, TimerPlan& plan)
      : s_(s),
        asm_(language == OutputLanguage::kAsm),
        plan_(plan),
        interrupts_(s.UseInterrupt != 0),
        chip_(ChipOf(s)),
        word_(s.ConfigWord != 0) {
    // One timer in use is enough; once the flag is true, the remaining slots are no longer asked.
    for (int k = 0; k < kTimerCount; ++k) {
      timers_in_use_ = timers_in_use_ || TimerInUse(s, k);
    }
  }

  // Good for one call per Checker, because the findings are moved out at the end. The order of the
  // calls below is also the order in which findings of equal severity are shown.
  std::vector<Finding> Run(OutputLanguage language) {
    // Each refusal becomes an error under its own code. The list is a temporary of this loop, so
    // the reasons can be moved out of it instead of copied.
    for (Refusal& r : FindRefusals(s_, language)) {
      Add(r.code, Severity::kError, std::move(r.reason));
    }
    ExternalClock();
    InterruptPins();
    InterruptsNeverEnabled();
    Clock();
    ContextSaving();
    PrescalerOnWatchdog();
    TimersWithoutInterrupts();
    TimersNeedT0ie();
    Reentered();
    TimerErrors();
    LongLabels(language);
    OpenDrain();
    MainWithoutLoop();
    HandlersNeverCalled();
    Oscillator();
    Watchdog();
    CodeProtection();
    WordInC();
    // The sort has to be stable: a plain std::sort could shuffle findings of one severity, and the
    // list would no longer follow the order of the checks above.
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

  // Callers put the result straight in front of a verb such as "choose" or "enter" and add no
  // space, so the text must bring its own separator.
  std::string Steps(Page page) const { return StepsToShow(s_, page); }

  // TMR0 counts the RA4/T0CKI pin, while RA4 is an output, and something
  // uses TMR0: its interrupt is taken, or a software timer counts it.
  bool T0ckiPinOutput() const {
    // T0IE counts only together with an interrupt routine, since without one nothing takes the
    // TMR0 interrupt. ExternalClock and OpenDrain both ask this method, which keeps them from both
    // reporting the same pin.
    const bool tmr0_used = (interrupts_ && s_.T0IE != 0) || timers_in_use_;
    return s_.T0CS != 0 && tmr0_used && !IsInput(s_.PortA, kPinRa4);
  }

  // The quoted names of the timers that `in_use` picks, "a", "b".
  template <typename Pick>
  std::string TimerNames(Pick in_use) const {
    // Stays empty when no slot is picked; PrescalerOnWatchdog and TimersNeedT0ie rely on that to
    // tell that there is nothing to report.
    std::string named;
    for (int k = 0; k < kTimerCount; ++k) {
      if (!in_use(k)) continue;
      if (!named.empty()) named += ", ";
      named += Quoted(UpToNul(s_.TimerHandler[k]));
    }
    return named;
  }

  // Adds up to two findings, as the two conditions are independent: with timers in use and RA4 an
  // output both appear, with RA4 an input only the one about the periods.
  void ExternalClock() {
    if (s_.T0CS == 0) return;
    // Shared by both messages as the way back to the instruction clock. It starts in lower case
    // because it continues a sentence in each.
    const std::string internal =
        Steps(Page::kInterrupts) + "choose " +
        CaptionOnPage(Page::kInterrupts, kIdInternalClock);
    if (T0ckiPinOutput()) {
      Add("t0cki-pin-output", Severity::kWarning,
          "TMR0 counts transitions on the RA4/T0CKI pin, but RA4 is an "
          "output, so TMR0 counts only what the firmware itself drives onto "
          "it: tick " +
              CaptionOnPage(Page::kPorts, kIdPortAPins[kPinRa4]) +
              " to make it an input, or " + internal + ".");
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
          "The " + std::string(kRb0IntSource.role) +
              " is enabled while RB0 is an output, so only the firmware's own "
              "writes to RB0 can trigger it: tick " +
              CaptionOnPage(Page::kPorts, kIdPortBPins[kPinRb0]) +
              " to make it an input.");
    }
    // Warns only if all four pins are outputs, because a single input among them can already raise
    // the interrupt. A port B setting of 0x80 passes, 0x01 does not.
    if (s_.RBIE != 0 && (s_.PortB & kPinsRb4ToRb7) == 0) {
      Add("port-change-no-inputs", Severity::kWarning,
          "The " + std::string(kPortChangeSource.role) +
              " is enabled while RB4 to RB7 are all outputs, and it sees "
              "changes on input pins only, so it never comes: tick at least "
              "one of " +
              Caption(Page::kPorts, kIdPortBPins[4]) + " to " +
              CaptionOnPage(Page::kPorts, kIdPortBPins[7]) + ".");
    }
  }

  // Silent without an interrupt routine: GIE then has nothing to enable, and the checks for timers
  // and handlers without interrupts speak up instead.
  void InterruptsNeverEnabled() {
    if (!interrupts_ || s_.GIE != 0) return;
    Add("interrupts-never-enabled", Severity::kWarning,
        "An interrupt routine is written, but " +
            Caption(Page::kInterrupts, kIdGie) +
            " (GIE) is clear, so interrupts are never enabled and it never "
            "runs: tick " +
            CaptionOnPage(Page::kInterrupts, kIdGie) + ".");
  }

  // A clock exactly at the rated maximum passes. The message always suggests a slower oscillator,
  // and another chip only where that would help.
  void Clock() {
    if (s_.Clock <= chip_.rated_clock) return;
    const std::string rated = Decimal(chip_.rated_clock) + " kHz";
    // The PIC16F84A takes the PIC16C84's place and runs faster.
    const Chip& faster = Chips()[1];
    // The faster chip is offered only if it is not the one chosen already and its own rating
    // covers the clock; otherwise the text is empty and the sentence simply ends. The choice is
    // recognised by address, so ChipOf must return an element of Chips(), not a copy.
    const std::string other_chip =
        &chip_ != &faster && s_.Clock <= faster.rated_clock
            ? ", or choose the " + std::string(faster.name) + ", rated to " +
                  Decimal(faster.rated_clock) + " kHz, " +
                  OnPage(Page::kProcessor)
            : "";
    Add("clock-above-rating", Severity::kWarning,
        "The clock rate of " + Decimal(s_.Clock) + " kHz is above " + rated +
            ", the " + std::string(chip_.name) +
            "'s rated maximum, so the chip may not run reliably: use an "
            "oscillator of at most " +
            rated + " and " + Steps(Page::kTimers) + "enter its rate " +
            OnPage(Page::kTimers) + other_chip + ".");
  }

  // Applies to assembler output only; for C the check stays silent whatever SaveContext holds.
  void ContextSaving() {
    if (!asm_ || !interrupts_ || s_.SaveContext != 0) return;
    Add("context-not-saved", Severity::kWarning,
        "The interrupt routine does not save W and STATUS, so every "
        "interrupt changes them under the code it interrupts, and its "
        "handlers run in whatever register bank that code was in (in bank 1 "
        "a write to PORTB lands in TRISB): tick " +
            CaptionOnPage(Page::kInterrupts, kIdSaveContext) + ".");
  }

  // Needs T0IE set while TimersNeedT0ie needs it clear, so at most one of the two reports the
  // named timers.
  void PrescalerOnWatchdog() {
    if (!interrupts_ || s_.T0IE == 0 || s_.PSA == 0) return;
    // Picks by handler name alone and not by TimerInUse, so every timer the user named is listed.
    const std::string named =
        TimerNames([&](int k) { return !NameEmpty(s_.TimerHandler[k]); });
    if (named.empty()) return;
    Add("prescaler-on-watchdog", Severity::kWarning,
        "The prescaler serves the watchdog, so the software timers (" + named +
            ") get no counters and their handlers never run: choose " +
            CaptionOnPage(Page::kPrescaler, kIdToTmr0) + ".");
  }

  // Lists the timers by the same test, TimerInUse, that set timers_in_use_, so past the first line
  // at least one slot is picked and the brackets in the message are never left without a name.
  void TimersWithoutInterrupts() {
    if (interrupts_ || !timers_in_use_) return;
    const std::string named =
        TimerNames([&](int k) { return TimerInUse(s_, k); });
    Add("timers-without-interrupts", Severity::kWarning,
        "The software timers (" + named +
            ") are counted in the TMR0 interrupt, but no interrupt routine is "
            "written, so their handlers never run: tick " +
            CaptionOnPage(Page::kStart, kIdUseInterrupt) +
            ", then keep the timers or clear their handler names " +
            OnPage(Page::kTimers) + ".");
  }

  // Does not look at interrupts_: a named timer is reported for a clear T0IE even if no interrupt
  // routine is written, and ticking T0IE is needed in that case too.
  void TimersNeedT0ie() {
    if (s_.T0IE != 0) return;
    const std::string named =
        TimerNames([&](int k) { return !NameEmpty(s_.TimerHandler[k]); });
    if (named.empty()) return;
    // With T0IE clear the Timers page is hidden: the steps always start with
    // ticking it.
    Add("timers-need-t0ie", Severity::kWarning,
        "The software timers (" + named + ") are counted in the " +
            std::string(kTmr0Source.role) + ", but " +
            Caption(Page::kInterrupts, kIdT0ie) + " (" +
            std::string(kTmr0Source.bit_name) +
            ") is clear, so the file holds no timer at all: " +
            Steps(Page::kTimers) +
            "keep the timers or clear their handler names " +
            OnPage(Page::kTimers) + ".");
  }

  // Pairs each routine called from the interrupt with a task of the same name. Only that
  // combination counts: two interrupt roles sharing a routine, or two task slots naming the same
  // one, are no finding here.
  void Reentered() {
    const std::vector<RoutineUse> uses = RoutineUses(s_);
    NameSet reported;
    for (const RoutineUse& in_isr : uses) {
      if (!in_isr.from_interrupt) continue;
      for (const RoutineUse& task : uses) {
        if (task.role != RoutineRole::kTask || task.name != in_isr.name) {
          continue;
        }
        // Insert returns false for a name already in the set. A routine that handles two interrupt
        // sources and is also a task is thus reported once, with the first interrupt role found.
        if (!reported.Insert(in_isr.name)) break;
        Add("routine-reentered", Severity::kWarning,
            Quoted(in_isr.name) + " is both " + RoleText(in_isr) + " and " +
                RoleText(task) +
                ", so an interrupt can call it while the main loop is inside "
                "it: give the two roles routines of their own.");
        // The first matching task slot is enough, so a task listed several times does not repeat
        // the finding.
        break;
      }
    }
  }

  // Reports each timer on its own, but the advice is common to all: the timers share the one TMR0
  // prescaler, so a rate is suggested only if the plan found a better one for the whole set.
  void TimerErrors() {
    for (size_t i = 0; i < plan_.timers.size(); ++i) {
      const TimerPlanEntry& e = plan_.timers[i];
      // Timers that cannot be counted are passed over, and so are those whose error is within one
      // percent.
      if (!e.Countable() || !ErrorAboveOnePercent(e, s_.Clock)) continue;
      const std::string timer =
          "Timer " + Decimal(e.index) + " (" + e.handler + ") ";
      const std::string off = " instead of " + PeriodInWords(e.requested) +
                              " (" + Percent(e.error_percent) + ")";
      const std::string overflow = Ms(CyclesToMs(e.overflow_cycles, s_.Clock));
      const std::string whole_period =
          Steps(Page::kTimers) +
          "choose a period that is a whole number of overflows " +
          OnPage(Page::kTimers) + " if the error matters.";
      // The plan's figures assume the instruction clock. With TMR0 on the pin the message
      // therefore says "would run" and leaves out any prescaler rate, even if the plan holds one.
      if (s_.T0CS != 0) {
        Add("timer-error-high", Severity::kWarning,
            timer + "would run every " + Ms(e.achieved_ms) + off +
                " on the instruction clock, since it counts whole TMR0 "
                "overflows of " +
                overflow +
                " there, but TMR0 counts the RA4/T0CKI pin, so no TMR0 rate "
                "is suggested: " +
                whole_period);
        continue;
      }
      std::string message = timer + "runs every " + Ms(e.achieved_ms) + off +
                            ", since it counts whole TMR0 overflows of " +
                            overflow + ": ";
      if (plan_.better_prescaler) {
        // Uses the index of the outer loop, so better_timers must list the same timers in the same
        // order as timers, or the message would quote another timer's figures.
        const TimerPlanEntry& better = plan_.better_timers[i];
        double largest = 0;
        for (const TimerPlanEntry& b : plan_.better_timers) {
          // Compares sizes without the sign, so that a timer running early counts as much as one
          // running late: errors of -0.80, 0.16 and 0.40 give 0.80.
          largest = std::max(largest, b.error_percent < 0 ? -b.error_percent
                                                          : b.error_percent);
        }
        message += Steps(Page::kPrescaler) + "choose the TMR0 rate " +
                   TmrRateText(*plan_.better_prescaler) + " " +
                   OnPage(Page::kPrescaler) +
                   ", which brings the largest timer error down to " +
                   TwoDecimals(largest) +
                   " % (this timer: " + Ms(better.achieved_ms) + ", " +
                   Percent(better.error_percent) + ").";
      } else {
        message += "no TMR0 rate does better for all timers in use, so " +
                   whole_period;
      }
      Add("timer-error-high", Severity::kWarning, std::move(message));
    }
  }

  void LongLabels(OutputLanguage language) {
    if (language != OutputLanguage::kAsm) return;
    NameSet reported;
    for (const RoutineUse& use : RoutineUses(s_)) {
      // A name of 32 characters passes and one of 33 is reported. The length is tested first, so
      // only long names enter the set, and a name used in several roles is reported once, under
      // the first of them.
      if (use.name.size() <= kMpasmLabelMax || !reported.Insert(use.name)) {
        continue;
      }
      // The page follows the role, so the advice leads to where this name was entered.
      const Page page = PageOfRole(use.role);
      Add("label-too-long", Severity::kWarning,
          CapitalizedFirst(RoleText(use)) + " is named " + Quoted(use.name) +
              ", " + Decimal(static_cast<int64_t>(use.name.size())) +
              " characters, more than the 32 that MPASM takes in a label "
              "(gpasm takes it): " +
              Steps(page) + "shorten it " + OnPage(page) +
              " if you assemble with MPASM.");
    }
  }

  // RA4 is the only port A pin treated this way, because its output can pull low but not drive
  // high. It is a note, since the settings do not tell whether the circuit has a pull-up.
  void OpenDrain() {
    // The T0CKI warning already speaks of the pin.
    if (IsInput(s_.PortA, kPinRa4) || T0ckiPinOutput()) return;
    Add("ra4-open-drain", Severity::kNote,
        "RA4 is an output, and an open-drain one: it pulls low but drives "
        "high only through a pull-up resistor, so fit one if RA4 must drive "
        "high (" +
            CaptionOnPage(Page::kPorts, kIdPortAPins[kPinRa4]) +
            " makes it an input).");
  }

  // The checks read the settings and cannot see a loop the user wrote, so
  // this is a note.
  void MainWithoutLoop() {
    if (WritesTaskLoop(s_)) return;
    // Ends both messages below. Its "it" refers to the endless loop that each of them has just
    // asked for.
    const std::string tasks = Steps(Page::kTasks) + "name tasks " +
                              OnPage(Page::kTasks) + ", which writes it.";
    if (asm_) {
      Add("main-without-loop", Severity::kNote,
          "No task list is set, so the generated main code has no loop and "
          "runs on past the reminder comment into the code after it (the "
          "first routine, whose return pops an empty stack, or the end of "
          "the program): write an endless loop (a label and a goto to it) "
          "where the file says \"Don't forget to insert your code here!!!\", "
          "or " +
              tasks);
    } else {
      Add("main-without-loop", Severity::kNote,
          "No task list is set, so the generated main function has no loop "
          "and returns past the reminder comment to whatever the compiler "
          "puts after main: write an endless loop (while( 1 ) { }) where the "
          "file says \"Don't forget to insert your code here!!!\", or " +
              tasks);
    }
  }

  void HandlersNeverCalled() {
    if (interrupts_) return;
    // A handler that is also a task is called from the main loop.
    const NameSet tasks(s_.UseTask != 0 ? TaskList(s_)
                                        : std::vector<std::string_view>());
    std::string named;
    int count = 0;
    NameSet reported;
    for (const RoutineUse& use : RoutineUses(s_)) {
      // Timer handlers are left out, as TimersWithoutInterrupts covers those. Insert stands last
      // in the condition because it changes the set: only names that are really going to be listed
      // are entered.
      if (use.role != RoutineRole::kSourceHandler || tasks.Contains(use.name) ||
          !reported.Insert(use.name)) {
        continue;
      }
      if (count++ > 0) named += ", ";
      named += RoleText(use) + " " + Quoted(use.name);
    }
    if (count == 0) return;
    // All handlers share one finding, so the wording switches between singular and plural in three
    // places.
    const bool one = count == 1;
    Add("handlers-never-called", Severity::kNote,
        std::string("The file writes ") +
            (one ? "an empty routine for " : "empty routines for ") + named +
            ", but no interrupt routine, so nothing calls " +
            (one ? "it" : "them") + ": tick " +
            CaptionOnPage(Page::kStart, kIdUseInterrupt) + " if " +
            (one ? "it is" : "they are") + " to run.");
  }

  // The oscillator setting of the word must fit the crystal: LP is for
  // crystals up to 200 kHz, XT up to 4 MHz, HS above. RC has no crystal.
  void Oscillator() {
    // Without a configuration word the oscillator setting does not reach the file, and a clock
    // that is zero, negative or unfit gives nothing to compare the crystal ranges with.
    if (!word_ || s_.Clock <= 0 || UnfitNumberText(s_, "Clock") != nullptr) {
      return;
    }
    std::string_view name;
    std::string range;
    // A rate equal to a limit still fits. A setting that matches none of the three tests, RC among
    // them, ends in the plain return.
    if (s_.Oscillator == kOscillatorLp && s_.Clock > kLpHighestClock) {
      name = "LP";
      range = "up to " + Decimal(kLpHighestClock) + " kHz";
    } else if (s_.Oscillator == kOscillatorXt && s_.Clock > kXtHighestClock) {
      name = "XT";
      range = "up to " + Decimal(kXtHighestClock) + " kHz";
    } else if (s_.Oscillator == kOscillatorHs && s_.Clock < kHsLowestClock) {
      name = "HS";
      range = "of " + Decimal(kHsLowestClock) + " kHz and above";
    } else {
      return;
    }
    Add("oscillator-mismatch", Severity::kWarning,
        "The configuration word selects the " + std::string(name) +
            " oscillator, which is for crystals " + range +
            ", but the clock rate is " + Decimal(s_.Clock) +
            " kHz, so the oscillator may not start or may not run at its "
            "crystal's rate: choose " +
            CaptionOnPage(Page::kProcessor,
                          kIdOscillators[FittingOscillator(s_.Clock)]) +
            ", or " + Steps(Page::kTimers) + "enter the crystal's rate " +
            OnPage(Page::kTimers) + ".");
  }

  // The watchdog times out after about 18 ms, times the prescaler's rate
  // when the prescaler serves it. An erased chip's configuration word also
  // selects the RC oscillator.
  void Watchdog() {
    // The validity test also guards the shift below, which would be undefined for a negative or
    // too large PS. With an invalid PS the unprescaled 18 msec is quoted.
    const bool prescaled = s_.PSA != 0 && PrescalerIndexValid(s_);
    const std::string period =
        Decimal(prescaled ? int64_t{18} << s_.PS : 18) + " msec";
    // Both branches use the same code with different severities, so the code alone does not tell
    // which case was met. A word that is written with the watchdog off gives no finding.
    if (!word_) {
      Add("watchdog-not-configured", Severity::kWarning,
          "The file writes no configuration word, and an erased " +
              std::string(chip_.name) +
              " has the watchdog on and the RC oscillator selected: the "
              "watchdog, which the file never clears, resets the chip about "
              "every " +
              period +
              ", so a software timer longer than that never runs, and the "
              "chip runs at whatever rate its RC network gives: tick " +
              CaptionOnPage(Page::kProcessor, kIdWriteConfigWord) +
              " and choose your oscillator there, leaving " +
              Caption(Page::kProcessor, kIdWatchdogTimer) +
              " unticked (or ticked, for a main loop that clears it with "
              "CLRWDT).");
    } else if (s_.Watchdog != 0) {
      // The checks cannot see a CLRWDT the user wrote, so this is a note.
      Add("watchdog-not-configured", Severity::kNote,
          "The configuration word turns the watchdog on, and the file never "
          "clears it, so it resets the chip about every " +
              period +
              " unless the firmware clears it more often: put a CLRWDT in "
              "the main loop, or untick " +
              CaptionOnPage(Page::kProcessor, kIdWatchdogTimer) + ".");
    }
  }

  void CodeProtection() {
    // Without a configuration word in the file the CodeProtect setting has no effect, so there is
    // nothing to point out.
    if (!word_ || s_.CodeProtect == 0) return;
    Add("code-protected", Severity::kNote,
        "The configuration word turns code protection on, so the program "
        "cannot be read back from the chip, only erased and written anew: "
        "untick " +
            CaptionOnPage(Page::kProcessor, kIdCodeProtect) +
            " while the firmware is still being developed.");
  }

  // An assembler file sets the word itself; a C file only names it.
  void WordInC() {
    if (!word_ || asm_) return;
    Add("config-word-comment", Severity::kNote,
        "The C dialect has no standard way to set the configuration word, "
        "so the file gives it as a comment only (" +
            ConfigWordHex(ConfigWordValue(s_)) + " for the " +
            std::string(chip_.name) +
            "): set that word with your compiler's or your programmer's "
            "configuration option, or the chip keeps its erased word, with "
            "the watchdog on and the RC oscillator.");
  }

  const ProjectSettings& s_;
  // Follows the language passed to RunChecks, not s_.Language.
  const bool asm_;
  // Refers to the plan inside the report that RunChecks is building, so it must be complete before
  // the checks run.
  const TimerPlan& plan_;
  const bool interrupts_;
  // A reference and not a copy, because Clock compares its address with an entry of Chips().
  const Chip& chip_;
  const bool word_;  // the file writes the configuration word
  // Set once in the constructor: at least one slot passes TimerInUse.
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
  // Reached only by a value outside the enumeration. The switch has no default, so compilers that
  // warn about unhandled enumerators can point here when a severity is added.
  return "note";
}

bool CheckReport::HasErrors() const {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::kError;
  });
}

// Looks for warnings only: a report that holds nothing but errors gives false, so a caller
// interested in either must ask HasErrors as well.
bool CheckReport::HasWarnings() const {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::kWarning;
  });
}

CheckReport RunChecks(const ProjectSettings& settings,
                      OutputLanguage language) {
  CheckReport report;
  // Must come before the Checker is made, since that keeps a reference to this member and reads it
  // while running. The Checker is gone by the end of the next statement, so moving the report out
  // afterwards leaves no reference behind.
  report.plan = PlanTimers(settings);
  report.findings = Checker(settings, language, report.plan).Run(language);
  return report;
}

}  // namespace brisk
