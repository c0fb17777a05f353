/*
 * Holds the dialogs as constant tables and looks them up by number. Each dialog is an array of
 * controls, a DialogTemplate that refers to the array through a span, and an entry in kAll.
 * FindTemplate and AllTemplates read kAll alone, so a dialog that is not entered there is not
 * found. ControlCaption builds on FindTemplate and passes the caption it finds through
 * ParseCaption to drop the marks. The tables are constexpr at namespace scope, so the pointers and
 * spans handed out stay valid for the whole run and nothing has to be set up first.
 */
#include "resources/templates.h"

#include <array>

#include "resources/caption.h"

namespace brisk {
namespace {

using K = ControlKind;

// For the one-line edits that take free text; the read-only summary on the Finish page spells out
// its own flags instead.
constexpr unsigned kEditStyle = kBorder;
// For the timer periods and the clock rate. With digits only, neither a sign nor a decimal point
// fits in, so these values are whole numbers in the unit shown beside them.
constexpr unsigned kNumberStyle = kBorder | kNumber;
// Shared by the two list boxes. kSorted is left out on purpose of the table: the Tasks page has
// "Move up" and "Move down", which a sorted list would defeat, and the picker adds the flag
// itself.
constexpr unsigned kListStyle =
    kBorder | kVScroll | kNotify | kNoIntegralHeight;

// Row order is the tab order, not the order on the screen: Tab goes from the file name to its
// "..." button and the check boxes, and reaches "About" last. Static texts are no tab stops, so
// "File name:" can stand near the end. A rectangle is x, y, width, height: "&Next" starts at 210
// and is 50 wide, so it ends at 260, 7 units inside the page width of 267. This page has no
// "&Back".
constexpr ControlTemplate kStartControls[] = {
    {K::kEditText, kIdFileName, "", {44, 7, 134, 14}, kEditStyle},
    {K::kPushButton, kIdBrowseFile, "...", {182, 7, 16, 14}},
    {K::kAutoCheckBox,
     kIdUseInterrupt,
     "Will you use interrupts",
     {7, 32, 85, 10}},
    {K::kAutoCheckBox,
     kIdUseTask,
     "Will you use multiple task system",
     {7, 46, 118, 10}},
    {K::kAutoCheckBox, kIdPullUp, "Enable PORTB pull-ups", {7, 60, 91, 10}},
    {K::kComboBox, kIdLanguage, "", {7, 120, 92, 40}, kVScroll},
    {K::kLText, kIdLanguageLabel, "Generated language:", {7, 106, 68, 8}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kLText, kIdNone, "File name:", {7, 7, 33, 8}},
    {K::kPushButton, kIdAbout, "About", {210, 75, 50, 14}},
};

// From here on the wizard pages keep Next, Back and Cancel at x 210 and y 7, 25 and 57, so the
// buttons stay put from page to page; the Finish page has "&Finish" in the place of Next. Move one
// of them and the same row in the other page tables has to follow.
constexpr ControlTemplate kTasksControls[] = {
    {K::kListBox, kIdTaskListBox, "", {7, 19, 138, 143}, kListStyle},
    {K::kPushButton, kIdAddTask, "Add...", {150, 20, 50, 14}},
    {K::kPushButton, kIdRemoveTask, "Remove", {150, 39, 50, 14}},
    {K::kPushButton, kIdMoveUp, "Move up", {150, 74, 50, 14}},
    {K::kPushButton, kIdMoveDown, "Move down", {151, 92, 50, 14}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kLText, kIdNone, "Task list:", {7, 7, 29, 8}},
};

// A small dialog ends with kIdOk or kIdCancel and has no Next or Back. kIdCancel is the same
// number as on the pages, which works because a control is looked up within its dialog.
constexpr ControlTemplate kTaskNameControls[] = {
    {K::kEditText, kIdTaskName, "", {47, 7, 134, 14}, kEditStyle},
    {K::kDefPushButton, kIdOk, "OK", {191, 7, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {191, 27, 50, 14}},
    {K::kLText, kIdNone, "Task name:", {7, 9, 38, 8}},
};

// Each kFirstOfGroup opens a radio group, which gives three pairs: the clock source, the clock
// edge and the RB0/INT edge. Without the flag on "Increment on low-to-high transition" the first
// two pairs would be one group, and choosing an edge would clear the clock source. The x positions
// 18, 26 and 34 show which choice belongs under which. The kCheckBox rows do not toggle
// themselves, so a click on them shows nothing until the page sets the state; the kAutoCheckBox
// rows do.
constexpr ControlTemplate kInterruptsControls[] = {
    {K::kCheckBox, kIdGie, "Enable interrupts", {18, 18, 69, 10}},
    {K::kAutoCheckBox,
     kIdEeie,
     "Flash Write Complete interrupt",
     {18, 33, 107, 10}},
    {K::kCheckBox, kIdT0ie, "Timer Overflow interrupt", {18, 46, 91, 10}},
    {K::kAutoRadioButton,
     kIdInternalClock,
     "Internal clock",
     {26, 58, 59, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     kIdPinClock,
     "Transition on RA4/T0CKI pin",
     {26, 70, 107, 10}},
    {K::kAutoRadioButton,
     kIdLowToHigh,
     "Increment on low-to-high transition",
     {34, 82, 123, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     kIdHighToLow,
     "Increment on high-to-low transition",
     {34, 94, 123, 10}},
    {K::kCheckBox, kIdInte, "RB0/INT interrupt", {18, 106, 73, 10}},
    {K::kAutoRadioButton,
     kIdFallingEdge,
     "Interrupt on falling edge of RB0/INT pin",
     {26, 119, 141, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     kIdRisingEdge,
     "Interrupt on rising edge of RB0/INT pin",
     {26, 132, 139, 10}},
    {K::kAutoCheckBox, kIdRbie, "RB Port change interrupt", {18, 145, 94, 10}},
    {K::kAutoCheckBox, kIdSaveContext, "Save Context", {189, 146, 59, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, kIdNone, "Interrupts", {7, 7, 170, 157}},
};

// An edit and its "..." button have the same index in their two arrays, so IndexOfId gives one
// position for both. The label above must name the interrupt of that index, in the order given in
// resource_ids.h. Handlers are 35 units apart, with the label 12 above its edit: index 1, the
// timer overflow, has its label at y 55 and its edit at 67.
constexpr ControlTemplate kHandlersControls[] = {
    {K::kEditText, kIdHandlerEdits[0], "", {14, 32, 147, 14}, kEditStyle},
    {K::kPushButton, kIdHandlerPickers[0], "...", {166, 32, 16, 14}},
    {K::kEditText, kIdHandlerEdits[1], "", {14, 67, 147, 14}, kEditStyle},
    {K::kPushButton, kIdHandlerPickers[1], "...", {166, 67, 16, 14}},
    {K::kEditText, kIdHandlerEdits[2], "", {14, 102, 147, 14}, kEditStyle},
    {K::kPushButton, kIdHandlerPickers[2], "...", {166, 102, 16, 14}},
    {K::kEditText, kIdHandlerEdits[3], "", {14, 137, 147, 14}, kEditStyle},
    {K::kPushButton, kIdHandlerPickers[3], "...", {166, 137, 16, 14}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, kIdNone, "Interrupt handlers", {7, 7, 180, 157}},
    {K::kLText,
     kIdNone,
     "Flash Write Complite interrupt handler:",
     {14, 20, 120, 8}},
    {K::kLText, kIdNone, "Timer Overflow interrupt handler:", {14, 55, 103, 8}},
    {K::kLText, kIdNone, "RB0/INT interrupt handler:", {14, 90, 85, 8}},
    {K::kLText,
     kIdNone,
     "RB Port change interrupt handler:",
     {14, 125, 106, 8}},
};

// The list box has a number of its own, not that of the Tasks page, and adds kSorted to the shared
// style. As the last row it comes after both buttons in the tab order.
constexpr ControlTemplate kTaskListControls[] = {
    {K::kDefPushButton, kIdOk, "OK", {191, 7, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {191, 27, 50, 14}},
    {K::kLText, kIdNone, "Task list:", {7, 9, 29, 8}},
    {K::kListBox,
     kIdPickerListBox,
     "",
     {7, 20, 166, 100},
     kListStyle | kSorted},
};

// Three radio groups, each opened by kFirstOfGroup: the assignment, the Watchdog rates and the
// TMR0 rates. The index of a rate carries its meaning: index i is 1:2^i for the Watchdog and
// 1:2^(i+1) for TMR0, so index 3 is "1:8" in one column and "1:16" in the other. A caption must
// therefore keep its index, whatever happens to its place on the screen.
constexpr ControlTemplate kPrescalerControls[] = {
    {K::kAutoRadioButton,
     kIdToTmr0,
     "Prescaler assigned to TMR0",
     {19, 18, 105, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     kIdToWatchdog,
     "Prescaler assigned to the Watchdog",
     {19, 30, 131, 10}},
    // Watchdog rate, by rate index.
    {K::kAutoRadioButton,
     kIdWatchdogRates[0],
     "1:1",
     {27, 55, 26, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton, kIdWatchdogRates[1], "1:2", {27, 66, 26, 10}},
    {K::kAutoRadioButton, kIdWatchdogRates[2], "1:4", {27, 77, 26, 10}},
    {K::kAutoRadioButton, kIdWatchdogRates[3], "1:8", {27, 88, 26, 10}},
    {K::kAutoRadioButton, kIdWatchdogRates[4], "1:16", {27, 99, 30, 10}},
    {K::kAutoRadioButton, kIdWatchdogRates[5], "1:32", {27, 110, 30, 10}},
    {K::kAutoRadioButton, kIdWatchdogRates[6], "1:64", {27, 122, 30, 10}},
    {K::kAutoRadioButton, kIdWatchdogRates[7], "1:128", {27, 133, 34, 10}},
    // TMR0 rate, by rate index.
    {K::kAutoRadioButton,
     kIdTmr0Rates[0],
     "1:2",
     {101, 55, 26, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton, kIdTmr0Rates[1], "1:4", {101, 67, 26, 10}},
    {K::kAutoRadioButton, kIdTmr0Rates[2], "1:8", {101, 78, 26, 10}},
    {K::kAutoRadioButton, kIdTmr0Rates[3], "1:16", {101, 89, 30, 10}},
    {K::kAutoRadioButton, kIdTmr0Rates[4], "1:32", {101, 100, 30, 10}},
    {K::kAutoRadioButton, kIdTmr0Rates[5], "1:64", {101, 111, 30, 10}},
    {K::kAutoRadioButton, kIdTmr0Rates[6], "1:128", {101, 123, 34, 10}},
    {K::kAutoRadioButton, kIdTmr0Rates[7], "1:256", {101, 134, 34, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, kIdNone, "Watchdog rate", {19, 45, 65, 104}},
    {K::kGroupBox, kIdNone, "TMR0 rate", {93, 45, 65, 104}},
    {K::kGroupBox, kIdNone, "Prescaler", {7, 7, 163, 153}},
};

// The kFirstOfGroup on each "sec" keeps the units of the three timers independent; without it, a
// choice for one timer could clear another's. The clock rate edit stands between the third handler
// edit and its "..." button, so Tab passes through it there. The group boxes and labels at the end
// run in the order 1, 3, 2, which does not matter to Tab as they are no tab stops.
constexpr ControlTemplate kTimersControls[] = {
    {K::kEditText, kIdTimerPeriods[0], "", {45, 17, 26, 14}, kNumberStyle},
    {K::kAutoRadioButton,
     kIdTimerSec[0],
     "sec",
     {78, 14, 27, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton, kIdTimerMsec[0], "msec", {78, 24, 33, 10}},
    {K::kEditText, kIdTimerHandlers[0], "", {45, 38, 124, 14}, kEditStyle},
    {K::kPushButton, kIdTimerPickers[0], "...", {174, 38, 16, 14}},
    {K::kEditText, kIdTimerPeriods[1], "", {45, 70, 26, 14}, kNumberStyle},
    {K::kAutoRadioButton,
     kIdTimerSec[1],
     "sec",
     {78, 67, 27, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton, kIdTimerMsec[1], "msec", {78, 77, 33, 10}},
    {K::kEditText, kIdTimerHandlers[1], "", {45, 91, 124, 14}, kEditStyle},
    {K::kPushButton, kIdTimerPickers[1], "...", {174, 91, 16, 14}},
    {K::kEditText, kIdTimerPeriods[2], "", {45, 122, 26, 14}, kNumberStyle},
    {K::kAutoRadioButton,
     kIdTimerSec[2],
     "sec",
     {77, 119, 27, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton, kIdTimerMsec[2], "msec", {77, 129, 33, 10}},
    {K::kEditText, kIdTimerHandlers[2], "", {45, 143, 124, 14}, kEditStyle},
    {K::kEditText, kIdClock, "", {204, 143, 42, 14}, kNumberStyle},
    {K::kPushButton, kIdTimerPickers[2], "...", {173, 143, 16, 14}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, kIdNone, "Timer 1", {7, 7, 190, 51}},
    {K::kLText, kIdNone, "Handler:", {13, 40, 28, 8}},
    {K::kLText, kIdNone, "Period:", {15, 20, 23, 8}},
    {K::kGroupBox, kIdNone, "Timer 3", {7, 111, 190, 51}},
    {K::kLText, kIdNone, "Handler:", {13, 145, 28, 8}},
    {K::kLText, kIdNone, "Period:", {15, 125, 23, 8}},
    {K::kGroupBox, kIdNone, "Timer 2", {7, 59, 190, 51}},
    {K::kLText, kIdNone, "Handler:", {13, 93, 28, 8}},
    {K::kLText, kIdNone, "Period:", {15, 73, 23, 8}},
    {K::kLText, kIdNone, "Clock rate:", {204, 132, 35, 8}},
    {K::kLText, kIdNone, "kHz", {248, 146, 16, 8}},
};

// The array index is the pin number: five pins for port A, eight for port B. Tab runs down port A
// first, then port B. All the boxes are kCheckBox, so the page has to set the new state after a
// click; the control does not do it.
constexpr ControlTemplate kPortsControls[] = {
    {K::kCheckBox, kIdPortAPins[0], "A0 pin", {14, 20, 77, 10}},
    {K::kCheckBox, kIdPortAPins[1], "A1 pin", {14, 33, 76, 10}},
    {K::kCheckBox, kIdPortAPins[2], "A2 pin", {14, 46, 76, 10}},
    {K::kCheckBox, kIdPortAPins[3], "A3 pin", {14, 59, 77, 10}},
    {K::kCheckBox, kIdPortAPins[4], "A4 pin", {14, 72, 76, 10}},
    {K::kCheckBox, kIdPortBPins[0], "B0 pin", {114, 21, 77, 10}},
    {K::kCheckBox, kIdPortBPins[1], "B1 pin", {114, 33, 78, 10}},
    {K::kCheckBox, kIdPortBPins[2], "B2 pin", {114, 46, 77, 10}},
    {K::kCheckBox, kIdPortBPins[3], "B3 pin", {114, 59, 76, 10}},
    {K::kCheckBox, kIdPortBPins[4], "B4 pin", {114, 72, 76, 10}},
    {K::kCheckBox, kIdPortBPins[5], "B5 pin", {114, 85, 77, 10}},
    {K::kCheckBox, kIdPortBPins[6], "B6 pin", {114, 98, 77, 10}},
    {K::kCheckBox, kIdPortBPins[7], "B7 pin", {114, 111, 77, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, kIdNone, "Port A", {7, 7, 87, 155}},
    {K::kGroupBox, kIdNone, "Port B", {108, 7, 87, 155}},
};

// The parts of the word are enabled only while "Write the configuration
// word" is ticked (the page sees to it).
constexpr ControlTemplate kProcessorControls[] = {
    {K::kLText, kIdNone, "&Processor:", {7, 9, 38, 8}},
    {K::kComboBox, kIdProcessor, "", {48, 7, 72, 40}, kVScroll},
    {K::kAutoCheckBox,
     kIdWriteConfigWord,
     "&Write the configuration word",
     {7, 24, 112, 10}},
    {K::kAutoRadioButton,
     kIdOscillators[0],
     "&LP (up to 200 kHz)",
     {14, 51, 90, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     kIdOscillators[1],
     "&XT (up to 4 MHz)",
     {14, 61, 90, 10}},
    {K::kAutoRadioButton,
     kIdOscillators[2],
     "&HS (above 4 MHz)",
     {14, 71, 90, 10}},
    {K::kAutoRadioButton, kIdOscillators[3], "&RC", {14, 81, 90, 10}},
    {K::kAutoCheckBox, kIdWatchdogTimer, "Watch&dog timer", {120, 51, 80, 10}},
    {K::kAutoCheckBox, kIdPowerUpTimer, "Power-&up timer", {120, 61, 80, 10}},
    {K::kAutoCheckBox, kIdCodeProtect, "&Code protection", {120, 71, 80, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, kIdNone, "Oscillator", {7, 40, 104, 56}},
};

// "&Finish" carries kIdOk, not kIdNext, so this page ends with a different result from the pages
// before it. The summary starts empty and takes no typing, yet it is a tab stop, since IsTabStop
// looks at the kind alone and not at kReadOnly.
constexpr ControlTemplate kFinishControls[] = {
    {K::kEditText,
     kIdSummary,
     "",
     {7, 7, 194, 155},
     kMultiLine | kReadOnly | kBorder},
    {K::kDefPushButton, kIdOk, "&Finish", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
};

// The version line is a static text with a number, unlike the labels with kIdNone, because code
// must address it to set its text.
constexpr ControlTemplate kAboutControls[] = {
    // The text is set when the box opens.
    {K::kLText, kIdVersionText, "", {6, 8, 117, 8}},
    {K::kDefPushButton, kIdOk, "OK", {171, 6, 50, 14}},
};

// The span takes its length from the array, so a control added to a table needs no count changed
// here. The nine wizard pages share the size 267 by 169; a page of another size would make the
// window change between steps.
constexpr DialogTemplate kStart{
    kStartDialog, "Start Gode Generator", {0, 0, 267, 169}, kStartControls};
constexpr DialogTemplate kTasks{
    kTasksDialog, "Tasks", {0, 0, 267, 169}, kTasksControls};
constexpr DialogTemplate kTaskName{
    kTaskNameDialog, "Task Name", {0, 0, 248, 49}, kTaskNameControls};
constexpr DialogTemplate kInterrupts{
    kInterruptsDialog, "Interrupts", {0, 0, 267, 169}, kInterruptsControls};
constexpr DialogTemplate kHandlers{
    kHandlersDialog, "Interrupt handlers", {0, 0, 267, 169}, kHandlersControls};
constexpr DialogTemplate kTaskList{
    kTaskListDialog, "Task List", {0, 0, 248, 127}, kTaskListControls};
constexpr DialogTemplate kPrescaler{
    kPrescalerDialog, "Prescaler", {0, 0, 267, 169}, kPrescalerControls};
constexpr DialogTemplate kTimers{
    kTimersDialog, "Timers", {0, 0, 267, 169}, kTimersControls};
constexpr DialogTemplate kPorts{
    kPortsDialog, "Port configuration", {0, 0, 267, 169}, kPortsControls};
constexpr DialogTemplate kProcessor{
    kProcessorDialog, "Processor", {0, 0, 267, 169}, kProcessorControls};
// The final `true` makes this the one resizable dialog; 267 by 169 is then its smallest size, not
// its fixed one.
constexpr DialogTemplate kFinish{
    kFinishDialog, "Finish", {0, 0, 267, 169}, kFinishControls, true};
// The only template with a position other than 0, 0.
constexpr DialogTemplate kAbout{kAboutDialog,
                                "About Tarn Code Generator",
                                {94, 52, 230, 124},
                                kAboutControls};

// Wizard pages in their sequence, then the small dialogs.
constexpr std::array<const DialogTemplate*, 12> kAll = {
    &kStart, &kTasks,     &kInterrupts, &kHandlers, &kPrescaler, &kTimers,
    &kPorts, &kProcessor, &kFinish,     &kTaskName, &kTaskList,  &kAbout,
};

}  // namespace

// Returns a pointer to static data, which the caller must not free, or null when no dialog has the
// number. The first match wins, so dialog numbers have to be unique in kAll.
const DialogTemplate* FindTemplate(int id) {
  for (const DialogTemplate* t : kAll) {
    if (t->id == id) return t;
  }
  return nullptr;
}

// A view of kAll itself, not a copy: callers see the wizard pages in sequence, then the small
// dialogs.
std::span<const DialogTemplate* const> AllTemplates() { return kAll; }

// The caption as the user reads it: kStartDialog with kIdNext finds "&Next" and gives "Next". The
// result is empty for an unknown dialog, an unknown control, kIdNone and a control whose caption
// is empty, so an empty string does not tell which of these it was.
std::string ControlCaption(int dialog_id, int control_id) {
  const DialogTemplate* dialog = FindTemplate(dialog_id);
  // kIdNone has to be turned away before the search, as many controls share it: on the Timers page
  // the loop would stop at the first one and answer "Timer 1".
  if (dialog == nullptr || control_id == kIdNone) return std::string();
  for (const ControlTemplate& control : dialog->controls) {
    // The first row with the number decides, so apart from kIdNone a number should occur once
    // within a dialog.
    if (control.id == control_id) return ParseCaption(control.caption).text;
  }
  return std::string();
}

}  // namespace brisk
