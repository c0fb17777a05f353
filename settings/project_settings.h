#ifndef BRISK_SETTINGS_PROJECT_SETTINGS_H_
#define BRISK_SETTINGS_PROJECT_SETTINGS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_helpers.h"
#include "text/text_string.h"
#include "text/utf8.h"

namespace brisk {

inline constexpr int kTaskSlots = 64;  // slots of ProjectSettings::Tasks
// TSK00..TSK07 are written on every save; TSK08 and up only while the task
// list reaches them (or to empty a key that an earlier list left).
inline constexpr int kAlwaysSavedTasks = 8;
inline constexpr int kTimerCount = 3;   // software timers
inline constexpr size_t kNameMax = 63;  // longest handler, timer or task name
inline constexpr int32_t kPositionUnknown = 65535;

// The language of the generated file. Stored as a plain int so that any value
// can be held; everything but kAsm is generated as C.
enum class OutputLanguage : int32_t { kC = 1, kAsm = 2 };

struct LanguageChoice {
  const char* text;
  OutputLanguage value;
};

// The languages offered on the Start page, in display order.
inline constexpr std::array<LanguageChoice, 2> LanguageChoices = {{
    {"C (Tarn dialect)", OutputLanguage::kC},
    {"Asm (MPASM dialect)", OutputLanguage::kAsm},
}};

// Screen position of the top-left corner of the wizard pages, shared by all
// of them. left == kPositionUnknown means no page has been left yet.
struct PagePositionRecord {
  int32_t left = kPositionUnknown;
  int32_t top = kPositionUnknown;
};

// A number key of the settings file as written (see
// ProjectSettings::UnfitNumbers).
struct UnfitNumber {
  std::string key;
  std::string text;
};

// Every setting of the wizard. Flags are set when not zero; the pages store
// exactly 0 or 1. Names hold at most kNameMax characters (see CutToName),
// paths are kept whole. The start values here are the defaults that
// LoadSettings uses for missing keys.
struct ProjectSettings {
  // Task names; the task list is the leading run of non-empty slots.
  std::array<TextString, kTaskSlots> Tasks{};
  int16_t PortA = 0;  // bit n set: pin RAn is an input
  int16_t PortB = 0;  // bit n set: pin RBn is an input
  std::array<std::string, kTimerCount> TimerHandler{};  // empty: not used
  std::array<int32_t, kTimerCount> TimerPeriod{10000, 10000, 10000};  // 0.1 ms
  int32_t Clock = 4000;                                               // kHz
  int32_t PSA = 0;  // 0: prescaler serves TMR0, else the watchdog
  int16_t PS = 7;   // prescaler rate index, 0..7 from the pages
  std::string EEIE_Handler = "eeieHandler";
  std::string T0IE_Handler = "tmrHandler";
  std::string INTE_Handler = "inteHandler";
  std::string RBIE_Handler = "rbieHandler";
  int32_t GIE = 1;
  int32_t EEIE = 0;
  int32_t T0IE = 1;
  int32_t INTE = 0;
  int32_t RBIE = 0;
  int32_t INTEDG = 1;  // 1: rising edge
  int32_t T0CS = 0;    // 1: RA4/T0CKI pin
  int32_t T0SE = 0;    // 1: high-to-low
  int32_t SaveContext = 0;
  TextString OutputFile;
  int32_t UseInterrupt = 1;
  int32_t UseTask = 0;
  int32_t PullUp = 0;
  // The chip and its configuration word, set on the Processor page. A file
  // that never had these keys is written without them (see SaveSettings).
  int32_t Processor = 0;     // 0: PIC16C84, 1: PIC16F84A
  int32_t ConfigWord = 0;    // 1: the file writes the configuration word
  int32_t Oscillator = 1;    // 0: LP, 1: XT, 2: HS, 3: RC
  int32_t Watchdog = 0;      // 1: the watchdog timer runs
  int32_t PowerUpTimer = 1;  // 1: the power-up timer runs
  int32_t CodeProtect = 0;   // 1: the program memory is code protected
  // Not saved: live for one run only.
  std::string BrowseFileName;  // last full path chosen in the file chooser
  std::string Path;            // chooser folder, ending in '/'; key "Path"
  OutputLanguage Language = OutputLanguage::kC;
  PagePositionRecord PagePosition;
  // The value of the key "PS" as written in the file when the number it
  // stands for lies outside 0 to 7 (PS holds only its low 16 bits, which may
  // look valid); empty otherwise. Such a PS is refused by the generator,
  // written back as it was, and dropped when a page stores a rate.
  std::string PSText;
  // The number keys of the settings file (PortA, PortB, the timer periods,
  // Clock and the Processor page's keys) whose text stands for a number
  // that their field cannot hold: one outside 32 bits, a port outside its
  // register's bits (PortA 0 to 31, PortB 0 to 255), or a Processor page key
  // outside its choices (Oscillator 0 to 3, the others 0 or 1). Key and text
  // as written, in the order of the keys.
  // The field holds what the reading rules make of the text; the generator
  // refuses such a key, SaveSettings writes the text back as it was, and a
  // page that stores the field drops its entry (DropUnfitNumber).
  std::vector<UnfitNumber> UnfitNumbers;
  // Set when "Path" could not be written as the Start page was left; the
  // end of the run writes it again (or reports why it cannot).
  bool PathPending = false;
  // Set when the user chose to end the wizard without saving the settings
  // (while another program held the settings file): nothing is written to
  // it at the end of the run.
  bool ExitWithoutSaving = false;
};

// Whether PS is a prescaler rate index, 0 to 7, as the settings file
// wrote it.
inline bool PrescalerIndexValid(const ProjectSettings& settings) {
  return settings.PS >= 0 && settings.PS <= 7 && settings.PSText.empty();
}

// PS as the user wrote it: the settings file's text when that lies outside
// 0 to 7, the number otherwise.
inline std::string PrescalerIndexText(const ProjectSettings& settings) {
  return settings.PSText.empty() ? std::to_string(settings.PS)
                                 : settings.PSText;
}

// The text as written of number key `key` when it is one of
// settings.UnfitNumbers; nullptr otherwise.
inline const std::string* UnfitNumberText(const ProjectSettings& settings,
                                          std::string_view key) {
  for (const UnfitNumber& number : settings.UnfitNumbers) {
    if (number.key == key) return &number.text;
  }
  return nullptr;
}

// Forgets the text as written of `key`: a page has stored its field.
inline void DropUnfitNumber(ProjectSettings& settings, std::string_view key) {
  std::erase_if(settings.UnfitNumbers,
                [&](const UnfitNumber& number) { return number.key == key; });
}

// The task list: the names of Tasks from slot 0 up to the first empty slot.
// The slots after that one are not part of the list, whatever they hold.
inline std::vector<std::string_view> TaskList(const ProjectSettings& settings) {
  std::vector<std::string_view> tasks;
  for (const TextString& task : settings.Tasks) {
    if (task.Empty()) break;
    tasks.push_back(task.View());
  }
  return tasks;
}

// An interrupt source that has a handler routine of its own: its enable flag
// and the member holding its handler's name, the name and number of its
// enable bit in INTCON, what messages call it, and what the comment above
// the handler's stub calls the handler.
struct InterruptSource {
  int32_t ProjectSettings::*enable;
  std::string ProjectSettings::*handler;
  std::string_view bit_name;  // "EEIE"; also the settings key of `enable`
  int intcon_bit;             // 6: the enable is INTCON bit 6 (mask 0x40)
  std::string_view role;      // "EEPROM write interrupt"
  std::string_view label;     // "EEPROM Write Operation handler"

  int IntconMask() const { return 1 << intcon_bit; }
};

// The four sources, in the order of their INTCON enables and of the handler
// edits: EEPROM write complete, TMR0 overflow, RB0/INT, RB port change.
// The handlers page, the Finish summary, the stubs and the interrupt
// routine's blocks follow this order.
inline constexpr std::array<InterruptSource, 4> kInterruptSources = {{
    {&ProjectSettings::EEIE, &ProjectSettings::EEIE_Handler, "EEIE", 6,
     "EEPROM write interrupt", "EEPROM Write Operation handler"},
    {&ProjectSettings::T0IE, &ProjectSettings::T0IE_Handler, "T0IE", 5,
     "TMR0 overflow interrupt", "TMR0 Overflow handler"},
    {&ProjectSettings::INTE, &ProjectSettings::INTE_Handler, "INTE", 4,
     "RB0/INT interrupt", "RB0/INT Interrupt handler"},
    {&ProjectSettings::RBIE, &ProjectSettings::RBIE_Handler, "RBIE", 3,
     "RB port change interrupt", "RB Port Change handler"},
}};

// The sources one by one, for the rules that concern one of them.
inline constexpr const InterruptSource& kEepromWriteSource =
    kInterruptSources[0];
inline constexpr const InterruptSource& kTmr0Source = kInterruptSources[1];
inline constexpr const InterruptSource& kRb0IntSource = kInterruptSources[2];
inline constexpr const InterruptSource& kPortChangeSource =
    kInterruptSources[3];

// Whether `source` is TMR0's overflow, whose block also counts the software
// timers.
constexpr bool IsTmr0Source(const InterruptSource& source) {
  return &source == &kTmr0Source;
}

// What a 64-character name field keeps of `text`: at most its first
// kNameMax bytes (nothing after a NUL), cut where a UTF-8 character ends, so
// that a name typed with non-ASCII letters never ends in half a letter.
inline std::string CutToName(std::string_view text) {
  text = UpToNul(text);
  return std::string(text.substr(0, Utf8CutLength(text, kNameMax)));
}

}  // namespace brisk

#endif  // BRISK_SETTINGS_PROJECT_SETTINGS_H_
