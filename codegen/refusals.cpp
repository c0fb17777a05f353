/*
 * Collects the reasons why the settings cannot be turned into a file, each as a fixed code and a
 * sentence telling the user what to change and where. FindRefusals checks in a set order: numbers
 * that did not fit, the prescaler index, the clock and timers, then routine names. A failed early
 * check switches off the later ones that would compute with the bad value, so one mistake does not
 * bring a string of false reasons. The helpers before it build the sentences, with StepsToShow
 * supplying the way to a page.
 */
#include "codegen/refusals.h"

#include <optional>
#include <utility>

#include "codegen/code_gen_target.h"
#include "codegen/name_rules.h"
#include "codegen/period_text.h"
#include "codegen/stubs.h"
#include "codegen/timer_math.h"
#include "resources/resource_ids.h"
#include "settings/wizard_pages.h"

namespace brisk {
namespace {

// "timer 1 (secondTick)"; "Timer 1 (secondTick)" to start a sentence.
std::string TimerName(const ProjectSettings& s, int k, bool sentence_start) {
  // The arrays count timers from 0 and the messages from 1, so k = 0 is "timer 1".
  return (sentence_start ? "Timer " : "timer ") + Decimal(k + 1) + " (" +
         std::string(UpToNul(s.TimerHandler[k])) + ")";
}

// With no steps needed the advice begins "Choose a prescaler rate"; otherwise "choose" stays in
// lower case after the steps. Capitalizing the joined text covers both.
std::string PrescalerReason(const ProjectSettings& s) {
  std::string reason = "The prescaler rate index PS is " +
                       PrescalerIndexText(s) +
                       "; it must be 0 to 7 (the bits PS2 to PS0 of the "
                       "OPTION register). ";
  // The steps, if any, start the sentence.
  return reason + CapitalizedFirst(StepsToShow(s, Page::kPrescaler) +
                                   "choose a prescaler rate " +
                                   OnPage(Page::kPrescaler) +
                                   ", or correct PS in the settings file.");
}

// What a key of the Processor page may be, and what to do on the page to
// set it; nothing for the other keys.
struct ChoiceWords {
  std::string_view choices;
  std::string todo;
};
// Looks the key up in a fixed table; nullopt sends the caller on to the port, clock and timer
// keys. The returned `choices` views a string literal, so it stays valid after the call.
std::optional<ChoiceWords> ChoiceKeyWords(const ProjectSettings& s,
                                          std::string_view key) {
  // What the user does on the page: `verb`, then the caption of `control`,
  // or `words` where the control has no caption of its own.
  static constexpr struct {
    std::string_view key;
    std::string_view choices;
    std::string_view verb;
    int control;
    std::string_view words;
  } kChoiceKeys[] = {
      {"Processor", "0 (PIC16C84) or 1 (PIC16F84A)", "choose", kIdNone,
       "the processor"},
      {"ConfigWord", "0 (not written) or 1 (written)", "tick or untick",
       kIdWriteConfigWord, ""},
      {"Oscillator", "0 (LP), 1 (XT), 2 (HS) or 3 (RC)", "choose", kIdNone,
       "the oscillator"},
      {"Watchdog", "0 (off) or 1 (on)", "tick or untick", kIdWatchdogTimer, ""},
      {"PowerUpTimer", "0 (off) or 1 (on)", "tick or untick", kIdPowerUpTimer,
       ""},
      {"CodeProtect", "0 (off) or 1 (on)", "tick or untick", kIdCodeProtect,
       ""},
  };
  constexpr Page kPage = Page::kProcessor;
  for (const auto& choice : kChoiceKeys) {
    if (key != choice.key) continue;
    // The parts of the word can be changed only while it is to be written.
    const bool locked =
        key != "Processor" && key != "ConfigWord" && s.ConfigWord == 0;
    const std::string what = choice.control != kIdNone
                                 ? Caption(kPage, choice.control)
                                 : std::string(choice.words);
    // With ConfigWord 0, a key such as Watchdog gets the step that unlocks its control put before
    // its own. That is done here because StepsToShow has no condition for the Processor page.
    return ChoiceWords{
        choice.choices,
        (locked ? "tick " + Caption(kPage, kIdWriteConfigWord) + ", then "
                : std::string()) +
            std::string(choice.verb) + " " + what + " " + OnPage(kPage)};
  }
  return std::nullopt;
}

// Why the number key `number` of the settings file cannot be used: the key,
// its text as written, what it must be and where to set it.
std::string UnfitNumberReason(const ProjectSettings& s,
                              const UnfitNumber& number) {
  // Printable ASCII is shown as it stands; a single control or non-ASCII character sends the whole
  // text through QuotedName. Where char is signed, bytes from 0x80 up are negative and caught by
  // the first comparison.
  std::string written = number.text;
  for (const char c : number.text) {
    if (c < 0x20 || c > 0x7e) {
      written = QuotedName(number.text);
      break;
    }
  }
  std::string what;
  std::string todo;
  Page page = Page::kTimers;
  if (std::optional<ChoiceWords> choice = ChoiceKeyWords(s, number.key)) {
    what = "but it must be " + std::string(choice->choices);
    todo = std::move(choice->todo);
    page = Page::kProcessor;
  } else if (number.key == "PortA" || number.key == "PortB") {
    const bool a = number.key == "PortA";
    what = a ? "but it must be 0 to 31, one bit for each of the pins RA0 to RA4"
             : "but it must be 0 to 255, one bit for each of the pins RB0 to "
               "RB7";
    todo = "set the pins " + OnPage(Page::kPorts);
    page = Page::kPorts;
  } else if (number.key == "Clock") {
    what = "a number of kHz too large for its 32-bit field";
    todo = "enter the clock rate " + OnPage(Page::kTimers);
  } else {
    // What remains is taken as a timer's period key, with the timer's digit at index 4: "TMR02p"
    // gives k = 2, shown as timer 3. The size test keeps the index inside the key.
    const int k = number.key.size() > 4 ? number.key[4] - '0' : 0;
    what = "timer " + Decimal(k + 1) +
           "'s period in tenths of a millisecond, too large for its 32-bit "
           "field";
    todo =
        "enter timer " + Decimal(k + 1) + "'s period " + OnPage(Page::kTimers);
  }
  return "The settings file gives " + number.key + " as " + written + ", " +
         what + ": " + StepsToShow(s, page) + todo + ", or correct " +
         number.key + " in the settings file.";
}

// Called only from the timer loop, after PS and Clock have passed their checks, so the range is
// worked out from usable values.
std::string RangeClause(const ProjectSettings& s) {
  return "at " + Decimal(s.Clock) + " kHz with the TMR0 rate " +
         TmrRateText(s.PS) + " a timer can count periods from " +
         RangeText(CountablePeriods(s.Clock, s.PS));
}

}  // namespace

// The rate doubles with each index: 2 << 3 is 16, hence "1:16". The range test must come first
// because shifting by a negative amount is undefined; an index without a rate shows as "1:?".
std::string TmrRateText(int16_t ps) {
  if (ps < 0 || ps > 7) return "1:?";
  return "1:" + Decimal(int64_t{2} << ps);
}

std::vector<Refusal> FindRefusals(const ProjectSettings& settings) {
  return FindRefusals(settings, settings.Language);
}

std::vector<Refusal> FindRefusals(const ProjectSettings& s,
                                  OutputLanguage language) {
  std::vector<Refusal> refusals;
  for (const UnfitNumber& number : s.UnfitNumbers) {
    refusals.push_back(
        {"setting-number-invalid", UnfitNumberReason(s, number)});
  }
  const bool ps_valid = PrescalerIndexValid(s);
  if (!ps_valid)
    refusals.push_back({"prescaler-rate-invalid", PrescalerReason(s)});
  // The timers cannot be counted from a clock the file could not give.
  const bool clock_read = UnfitNumberText(s, "Clock") == nullptr;

  const std::string timers_steps = StepsToShow(s, Page::kTimers);
  bool clock_refused = false;
  for (int k = 0; k < kTimerCount && ps_valid && clock_read; ++k) {
    if (!TimerInUse(s, k)) continue;
    // Timer index 1 has the key "TMR01p". When its text did not fit, the field holds no period
    // from the file, and judging it would add a second, false reason.
    if (UnfitNumberText(s, "TMR0" + Decimal(k) + "p") != nullptr) continue;
    if (s.Clock <= 0) {
      // The clock is one setting shared by the timers: the first timer in use reports it and the
      // others are passed over.
      if (clock_refused) continue;
      clock_refused = true;
      refusals.push_back({"clock-not-set",
                          "The clock rate must be set: at " + Decimal(s.Clock) +
                              " kHz " + TimerName(s, k, false) +
                              " cannot be counted; " + timers_steps +
                              "enter the oscillator's clock rate in kHz " +
                              OnPage(Page::kTimers) + "."});
      continue;
    }
    const int64_t count = TimerCount(s, k);
    if (CountFits(count)) continue;
    const std::string period = PeriodInWords(s.TimerPeriod[k]);
    // The count has already failed CountFits, so one that is not below 1 is above the maximum.
    if (count < 1) {
      // A negative period also counts below 1, but is described by its sign instead of by
      // comparison with an overflow.
      const std::string what =
          s.TimerPeriod[k] < 0
              ? " has a negative period of " + period
              : " has a period of " + period +
                    ", shorter than one TMR0 overflow, so its handler would "
                    "never run";
      refusals.push_back({"timer-period-too-short",
                          TimerName(s, k, true) + what + "; " + RangeClause(s) +
                              ": " + timers_steps + "lengthen its period " +
                              OnPage(Page::kTimers) +
                              ", or clear its handler name."});
    } else {
      refusals.push_back(
          {"timer-period-too-long",
           TimerName(s, k, true) + " has a period of " + period +
               ", which needs " + Decimal(count) +
               " TMR0 overflows where its two 8-bit counters hold at most " +
               Decimal(kMaxOverflowCount) + "; " + RangeClause(s) + ": " +
               timers_steps + "shorten its period " + OnPage(Page::kTimers) +
               ", or clear its handler name."});
    }
  }

  NameSet checked;
  for (const RoutineUse& use : RoutineUses(s)) {
    // Inserting before the check means that a name used in several roles is examined once, good or
    // bad, and reported with its first use.
    if (!checked.Insert(use.name)) continue;
    const NameFault fault = CheckRoutineName(use.name, language, ChipOf(s));
    if (fault == NameFault::kNone) continue;
    // Indexed by the value of NameFault, so the entries must follow the order of its enumerators
    // and a new fault needs an entry here. The last two faults share one code.
    static constexpr std::string_view kCodes[] = {"",
                                                  "name-not-identifier",
                                                  "name-is-instruction",
                                                  "name-is-directive",
                                                  "name-is-register",
                                                  "name-is-keyword",
                                                  "name-is-reserved",
                                                  "name-is-reserved"};
    refusals.push_back(
        {kCodes[static_cast<int>(fault)], NameFaultReason(s, use, language)});
  }
  return refusals;
}

}  // namespace brisk
