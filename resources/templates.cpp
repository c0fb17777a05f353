#include "resources/templates.h"

#include <array>

namespace brisk {
namespace {

using K = ControlKind;

constexpr unsigned kEditStyle = kBorder;
constexpr unsigned kListStyle =
    kBorder | kVScroll | kNotify | kNoIntegralHeight;

constexpr ControlTemplate kStartControls[] = {
    {K::kEditText, 4791, "", {44, 7, 134, 14}, kEditStyle},
    {K::kPushButton, 4844, "...", {182, 7, 16, 14}},
    {K::kAutoCheckBox, 4792, "Will you use interrupts", {7, 32, 85, 10}},
    {K::kAutoCheckBox,
     4793,
     "Will you use multiple task system",
     {7, 46, 118, 10}},
    {K::kAutoCheckBox, 4797, "Enable PORTB pull-ups", {7, 60, 91, 10}},
    {K::kComboBox, 4884, "", {7, 120, 92, 40}, kVScroll},
    {K::kLText, 4885, "Generated language:", {7, 106, 68, 8}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kLText, -1, "File name:", {7, 7, 33, 8}},
    {K::kPushButton, 4798, "About", {210, 75, 50, 14}},
};

constexpr ControlTemplate kTasksControls[] = {
    {K::kListBox, 4818, "", {7, 19, 138, 143}, kListStyle},
    {K::kPushButton, 4704, "Add...", {150, 20, 50, 14}},
    {K::kPushButton, 4705, "Remove", {150, 39, 50, 14}},
    {K::kPushButton, 4686, "Move up", {150, 74, 50, 14}},
    {K::kPushButton, 4687, "Move down", {151, 92, 50, 14}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kLText, -1, "Task list:", {7, 7, 29, 8}},
};

constexpr ControlTemplate kTaskNameControls[] = {
    {K::kEditText, 4856, "", {47, 7, 134, 14}, kEditStyle},
    {K::kDefPushButton, kIdOk, "OK", {191, 7, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {191, 27, 50, 14}},
    {K::kLText, -1, "Task name:", {7, 9, 38, 8}},
};

constexpr ControlTemplate kInterruptsControls[] = {
    {K::kCheckBox, 4771, "Enable interrupts", {18, 18, 69, 10}},
    {K::kAutoCheckBox,
     4772,
     "Flash Write Complete interrupt",
     {18, 33, 107, 10}},
    {K::kCheckBox, 4773, "Timer Overflow interrupt", {18, 46, 91, 10}},
    {K::kAutoRadioButton,
     4778,
     "Internal clock",
     {26, 58, 59, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     4779,
     "Transition on RA4/T0CKI pin",
     {26, 70, 107, 10}},
    {K::kAutoRadioButton,
     4780,
     "Increment on low-to-high transition",
     {34, 82, 123, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     4781,
     "Increment on high-to-low transition",
     {34, 94, 123, 10}},
    {K::kCheckBox, 4774, "RB0/INT interrupt", {18, 106, 73, 10}},
    {K::kAutoRadioButton,
     4776,
     "Interrupt on falling edge of RB0/INT pin",
     {26, 119, 141, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     4777,
     "Interrupt on rising edge of RB0/INT pin",
     {26, 132, 139, 10}},
    {K::kAutoCheckBox, 4775, "RB Port change interrupt", {18, 145, 94, 10}},
    {K::kAutoCheckBox, 4886, "Save Context", {189, 146, 59, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, -1, "Interrupts", {7, 7, 170, 157}},
};

constexpr ControlTemplate kHandlersControls[] = {
    {K::kEditText, 4851, "", {14, 32, 147, 14}, kEditStyle},
    {K::kPushButton, 4862, "...", {166, 32, 16, 14}},
    {K::kEditText, 4852, "", {14, 67, 147, 14}, kEditStyle},
    {K::kPushButton, 4863, "...", {166, 67, 16, 14}},
    {K::kEditText, 4853, "", {14, 102, 147, 14}, kEditStyle},
    {K::kPushButton, 4864, "...", {166, 102, 16, 14}},
    {K::kEditText, 4854, "", {14, 137, 147, 14}, kEditStyle},
    {K::kPushButton, 4865, "...", {166, 137, 16, 14}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, -1, "Interrupt handlers", {7, 7, 180, 157}},
    {K::kLText,
     -1,
     "Flash Write Complite interrupt handler:",
     {14, 20, 120, 8}},
    {K::kLText, -1, "Timer Overflow interrupt handler:", {14, 55, 103, 8}},
    {K::kLText, -1, "RB0/INT interrupt handler:", {14, 90, 85, 8}},
    {K::kLText, -1, "RB Port change interrupt handler:", {14, 125, 106, 8}},
};

constexpr ControlTemplate kTaskListControls[] = {
    {K::kDefPushButton, kIdOk, "OK", {191, 7, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {191, 27, 50, 14}},
    {K::kLText, -1, "Task list:", {7, 9, 29, 8}},
    {K::kListBox, 4855, "", {7, 20, 166, 100}, kListStyle | kSorted},
};

constexpr ControlTemplate kPrescalerControls[] = {
    {K::kAutoRadioButton,
     4842,
     "Prescaler assigned to TMR0",
     {19, 18, 105, 10},
     kFirstOfGroup},
    {K::kAutoRadioButton,
     4843,
     "Prescaler assigned to the Watchdog",
     {19, 30, 131, 10}},
    // Watchdog rate, 4826 to 4833.
    {K::kAutoRadioButton, 4826, "1:1", {27, 55, 26, 10}, kFirstOfGroup},
    {K::kAutoRadioButton, 4827, "1:2", {27, 66, 26, 10}},
    {K::kAutoRadioButton, 4828, "1:4", {27, 77, 26, 10}},
    {K::kAutoRadioButton, 4829, "1:8", {27, 88, 26, 10}},
    {K::kAutoRadioButton, 4830, "1:16", {27, 99, 30, 10}},
    {K::kAutoRadioButton, 4831, "1:32", {27, 110, 30, 10}},
    {K::kAutoRadioButton, 4832, "1:64", {27, 122, 30, 10}},
    {K::kAutoRadioButton, 4833, "1:128", {27, 133, 34, 10}},
    // TMR0 rate, 4834 to 4841.
    {K::kAutoRadioButton, 4834, "1:2", {101, 55, 26, 10}, kFirstOfGroup},
    {K::kAutoRadioButton, 4835, "1:4", {101, 67, 26, 10}},
    {K::kAutoRadioButton, 4836, "1:8", {101, 78, 26, 10}},
    {K::kAutoRadioButton, 4837, "1:16", {101, 89, 30, 10}},
    {K::kAutoRadioButton, 4838, "1:32", {101, 100, 30, 10}},
    {K::kAutoRadioButton, 4839, "1:64", {101, 111, 30, 10}},
    {K::kAutoRadioButton, 4840, "1:128", {101, 123, 34, 10}},
    {K::kAutoRadioButton, 4841, "1:256", {101, 134, 34, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, -1, "Watchdog rate", {19, 45, 65, 104}},
    {K::kGroupBox, -1, "TMR0 rate", {93, 45, 65, 104}},
    {K::kGroupBox, -1, "Prescaler", {7, 7, 163, 153}},
};

constexpr ControlTemplate kTimersControls[] = {
    {K::kEditText, 4868, "", {45, 17, 26, 14}, kEditStyle},
    {K::kAutoRadioButton, 4871, "sec", {78, 14, 27, 10}, kFirstOfGroup},
    {K::kAutoRadioButton, 4872, "msec", {78, 24, 33, 10}},
    {K::kEditText, 4877, "", {45, 38, 124, 14}, kEditStyle},
    {K::kPushButton, 4880, "...", {174, 38, 16, 14}},
    {K::kEditText, 4869, "", {45, 70, 26, 14}, kEditStyle},
    {K::kAutoRadioButton, 4873, "sec", {78, 67, 27, 10}, kFirstOfGroup},
    {K::kAutoRadioButton, 4874, "msec", {78, 77, 33, 10}},
    {K::kEditText, 4878, "", {45, 91, 124, 14}, kEditStyle},
    {K::kPushButton, 4881, "...", {174, 91, 16, 14}},
    {K::kEditText, 4870, "", {45, 122, 26, 14}, kEditStyle},
    {K::kAutoRadioButton, 4875, "sec", {77, 119, 27, 10}, kFirstOfGroup},
    {K::kAutoRadioButton, 4876, "msec", {77, 129, 33, 10}},
    {K::kEditText, 4879, "", {45, 143, 124, 14}, kEditStyle},
    {K::kEditText, 4883, "", {204, 143, 42, 14}, kEditStyle},
    {K::kPushButton, 4882, "...", {173, 143, 16, 14}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, -1, "Timer 1", {7, 7, 190, 51}},
    {K::kLText, -1, "Handler:", {13, 40, 28, 8}},
    {K::kLText, -1, "Period:", {15, 20, 23, 8}},
    {K::kGroupBox, -1, "Timer 3", {7, 111, 190, 51}},
    {K::kLText, -1, "Handler:", {13, 145, 28, 8}},
    {K::kLText, -1, "Period:", {15, 125, 23, 8}},
    {K::kGroupBox, -1, "Timer 2", {7, 59, 190, 51}},
    {K::kLText, -1, "Handler:", {13, 93, 28, 8}},
    {K::kLText, -1, "Period:", {15, 73, 23, 8}},
    {K::kLText, -1, "Clock rate:", {204, 132, 35, 8}},
    {K::kLText, -1, "kHz", {248, 146, 16, 8}},
};

constexpr ControlTemplate kPortsControls[] = {
    {K::kCheckBox, 4801, "A0 pin", {14, 20, 77, 10}},
    {K::kCheckBox, 4802, "A1 pin", {14, 33, 76, 10}},
    {K::kCheckBox, 4803, "A2 pin", {14, 46, 76, 10}},
    {K::kCheckBox, 4804, "A3 pin", {14, 59, 77, 10}},
    {K::kCheckBox, 4805, "A4 pin", {14, 72, 76, 10}},
    {K::kCheckBox, 4806, "B0 pin", {114, 21, 77, 10}},
    {K::kCheckBox, 4807, "B1 pin", {114, 33, 78, 10}},
    {K::kCheckBox, 4808, "B2 pin", {114, 46, 77, 10}},
    {K::kCheckBox, 4809, "B3 pin", {114, 59, 76, 10}},
    {K::kCheckBox, 4810, "B4 pin", {114, 72, 76, 10}},
    {K::kCheckBox, 4811, "B5 pin", {114, 85, 77, 10}},
    {K::kCheckBox, 4812, "B6 pin", {114, 98, 77, 10}},
    {K::kCheckBox, 4813, "B7 pin", {114, 111, 77, 10}},
    {K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
    {K::kGroupBox, -1, "Port A", {7, 7, 87, 155}},
    {K::kGroupBox, -1, "Port B", {108, 7, 87, 155}},
};

constexpr ControlTemplate kFinishControls[] = {
    {K::kEditText,
     4866,
     "",
     {7, 7, 194, 155},
     kMultiLine | kReadOnly | kBorder},
    {K::kDefPushButton, kIdOk, "&Finish", {210, 7, 50, 14}},
    {K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
    {K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
};

constexpr ControlTemplate kAboutControls[] = {
    // The text is set when the box opens.
    {K::kLText, 4554, "", {6, 8, 117, 8}},
    {K::kDefPushButton, kIdOk, "OK", {171, 6, 50, 14}},
};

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
constexpr DialogTemplate kFinish{
    kFinishDialog, "Finish", {0, 0, 267, 169}, kFinishControls};
constexpr DialogTemplate kAbout{kAboutDialog,
                                "About Tarn Code Generator",
                                {94, 52, 230, 124},
                                kAboutControls};

// Wizard pages in their sequence, then the small dialogs.
constexpr std::array<const DialogTemplate*, 11> kAll = {
    &kStart, &kTasks,  &kInterrupts, &kHandlers, &kPrescaler, &kTimers,
    &kPorts, &kFinish, &kTaskName,   &kTaskList, &kAbout,
};

}  // namespace

const DialogTemplate* FindTemplate(int id) {
  for (const DialogTemplate* t : kAll) {
    if (t->id == id) return t;
  }
  return nullptr;
}

std::span<const DialogTemplate* const> AllTemplates() { return kAll; }

}  // namespace brisk
