#ifndef BRISK_RESOURCES_RESOURCE_IDS_H_
#define BRISK_RESOURCES_RESOURCE_IDS_H_

#include <array>
#include <cstddef>

// Every dialog number and every control number of the templates, by name.
// The pages, the application and the tests address dialogs and controls
// only through these names. The numbers are fixed: they are the ones the
// dialog procedures were written against, and resources_tests holds each
// name against its number.
//
// Where a page treats a run of controls alike (the pins of a port, the rates
// of the prescaler, the fields of the three timers), the run is one array in
// the order the page uses it. The runs that CheckRadioButton addresses as a
// range (first to last number) are contiguous.

namespace brisk {

// Dialog numbers.
inline constexpr int kStartDialog = 4790;
inline constexpr int kTasksDialog = 4817;
inline constexpr int kTaskNameDialog = 4861;
inline constexpr int kInterruptsDialog = 4770;
inline constexpr int kHandlersDialog = 4850;
inline constexpr int kTaskListDialog = 4860;
inline constexpr int kPrescalerDialog = 4825;
inline constexpr int kTimersDialog = 4867;
inline constexpr int kPortsDialog = 4800;
inline constexpr int kProcessorDialog = 4890;
inline constexpr int kFinishDialog = 4820;
inline constexpr int kAboutDialog = 4550;

// Common control numbers; they are also the results that end a page.
inline constexpr int kIdNone = -1;    // a control never addressed by code
inline constexpr int kIdOk = 1;       // "OK" or "&Finish"
inline constexpr int kIdCancel = 2;   // "Cancel", shown as "Exit" on pages
inline constexpr int kIdBack = 4795;  // "&Back"
inline constexpr int kIdNext = 4796;  // "&Next"

// Start page.
inline constexpr int kIdFileName = 4791;       // output file name
inline constexpr int kIdBrowseFile = 4844;     // "..." beside the file name
inline constexpr int kIdUseInterrupt = 4792;   // "Will you use interrupts"
inline constexpr int kIdUseTask = 4793;        // "...multiple task system"
inline constexpr int kIdPullUp = 4797;         // "Enable PORTB pull-ups"
inline constexpr int kIdLanguage = 4884;       // language combo box
inline constexpr int kIdLanguageLabel = 4885;  // "Generated language:"
inline constexpr int kIdAbout = 4798;          // "About"

// Tasks page and the Task Name dialog.
inline constexpr int kIdTaskListBox = 4818;  // the ordered task list
inline constexpr int kIdAddTask = 4704;
inline constexpr int kIdRemoveTask = 4705;
inline constexpr int kIdMoveUp = 4686;
inline constexpr int kIdMoveDown = 4687;
inline constexpr int kIdTaskName = 4856;  // edit of the Task Name dialog

// Task List picker: its sorted list box.
inline constexpr int kIdPickerListBox = 4855;

// Interrupts page.
inline constexpr int kIdGie = 4771;   // "Enable interrupts" (page-toggled)
inline constexpr int kIdEeie = 4772;  // "Flash Write Complete interrupt"
inline constexpr int kIdT0ie = 4773;  // "Timer Overflow interrupt" (toggled)
inline constexpr int kIdInte = 4774;  // "RB0/INT interrupt" (page-toggled)
inline constexpr int kIdRbie = 4775;  // "RB Port change interrupt"
inline constexpr int kIdFallingEdge = 4776;  // RB0/INT edge group
inline constexpr int kIdRisingEdge = 4777;
inline constexpr int kIdInternalClock = 4778;  // TMR0 clock source group
inline constexpr int kIdPinClock = 4779;
inline constexpr int kIdLowToHigh = 4780;  // TMR0 source edge group
inline constexpr int kIdHighToLow = 4781;
inline constexpr int kIdSaveContext = 4886;  // "Save Context"

// Interrupt handlers page, in the order EEPROM write, TMR0 overflow,
// RB0/INT, RB port change: the handler edits and their "..." buttons.
inline constexpr std::array<int, 4> kIdHandlerEdits = {4851, 4852, 4853, 4854};
inline constexpr std::array<int, 4> kIdHandlerPickers = {4862, 4863, 4864,
                                                         4865};

// Prescaler page: the assignment, then the rates by index (the PS bits).
inline constexpr int kIdToTmr0 = 4842;
inline constexpr int kIdToWatchdog = 4843;
inline constexpr std::array<int, 8> kIdWatchdogRates = {  // "1:1" .. "1:128"
    4826, 4827, 4828, 4829, 4830, 4831, 4832, 4833};
inline constexpr std::array<int, 8> kIdTmr0Rates = {  // "1:2" .. "1:256"
    4834, 4835, 4836, 4837, 4838, 4839, 4840, 4841};

// Timers page, by timer (1, 2, 3): period edit, its "sec" and "msec"
// radio buttons, handler edit and its "...". Then the clock rate edit.
inline constexpr std::array<int, 3> kIdTimerPeriods = {4868, 4869, 4870};
inline constexpr std::array<int, 3> kIdTimerSec = {4871, 4873, 4875};
inline constexpr std::array<int, 3> kIdTimerMsec = {4872, 4874, 4876};
inline constexpr std::array<int, 3> kIdTimerHandlers = {4877, 4878, 4879};
inline constexpr std::array<int, 3> kIdTimerPickers = {4880, 4881, 4882};
inline constexpr int kIdClock = 4883;

// Port configuration page: one check box per pin, by pin number.
inline constexpr std::array<int, 5> kIdPortAPins = {4801, 4802, 4803, 4804,
                                                    4805};
inline constexpr std::array<int, 8> kIdPortBPins = {4806, 4807, 4808, 4809,
                                                    4810, 4811, 4812, 4813};

// Processor page: the chip, whether the configuration word is written,
// and the word's parts: the oscillator by the value of the setting
// Oscillator (LP, XT, HS, RC), then the watchdog, the power-up timer and
// code protection.
inline constexpr int kIdProcessor = 4891;        // the chip's combo box
inline constexpr int kIdWriteConfigWord = 4892;  // "Write the configuration
                                                 // word"
inline constexpr std::array<int, 4> kIdOscillators = {4893, 4894, 4895, 4896};
inline constexpr int kIdWatchdogTimer = 4897;  // "Watchdog timer"
inline constexpr int kIdPowerUpTimer = 4898;   // "Power-up timer"
inline constexpr int kIdCodeProtect = 4899;    // "Code protection"

// Finish page: the read-only summary.
inline constexpr int kIdSummary = 4866;

// About box: the version line, set when the box opens.
inline constexpr int kIdVersionText = 4554;

// Position of `id` in the run `ids`; -1 when it is not one of them.
template <size_t N>
constexpr int IndexOfId(const std::array<int, N>& ids, int id) {
  for (size_t i = 0; i < N; ++i) {
    if (ids[i] == id) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace brisk

#endif  // BRISK_RESOURCES_RESOURCE_IDS_H_
