/*
 * Pins the dialog templates to hand-written tables, so that a changed number, caption, position,
 * size or style shows up as a failed test. The table-driven tests fetch a template with
 * FindTemplate and compare it with an expected row, while the rule tests walk AllTemplates and
 * check what has to hold across dialogs, such as unique numbers, bounds and mnemonics. The header
 * test ties the two routes together by requiring that both yield the same dialogs. The tests share
 * no state and can run in any order. A deliberate change to a template usually needs a matching
 * change in several tables here, since count, number order, group marks and styles are checked
 * separately.
 */
#include "resources/templates.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace brisk {
namespace {

using K = ControlKind;

// Returns a reference into the template itself, not a copy. The dialog must exist and `index` must
// be below its control count: the EXPECT records a failure but does not leave the function,
// because the ASSERT macros only work in functions returning void.
const ControlTemplate& ControlAt(int dialog, int index) {
  const DialogTemplate* t = FindTemplate(dialog);
  EXPECT_NE(t, nullptr);
  return t->controls[index];
}

// Checks the header of each dialog and then, in the other direction, that no template exists
// without a row here. A new dialog therefore fails this test until it gets its row.
TEST(Templates, DialogHeadersMatchTheTables) {
  struct Row {
    int id;
    const char* caption;
    DialogRect rect;
    // Counts the unnumbered labels and group boxes too, so it equals the length of that dialog's
    // list in ControlNumbersInTemplateOrder. Task Name, for example, has 4: an edit, two buttons
    // and one label.
    int control_count;
  };
  // The nine dialogs of 267 by 169 are the same nine that PagesCarryTheButtonsTheSequencerReliesOn
  // checks for their buttons. The other three have sizes of their own, and About alone has an
  // origin other than 0, 0.
  const Row rows[] = {
      {kStartDialog, "Start Gode Generator", {0, 0, 267, 169}, 11},
      {kTasksDialog, "Tasks", {0, 0, 267, 169}, 9},
      {kTaskNameDialog, "Task Name", {0, 0, 248, 49}, 4},
      {kInterruptsDialog, "Interrupts", {0, 0, 267, 169}, 16},
      {kHandlersDialog, "Interrupt handlers", {0, 0, 267, 169}, 16},
      {kTaskListDialog, "Task List", {0, 0, 248, 127}, 4},
      {kPrescalerDialog, "Prescaler", {0, 0, 267, 169}, 24},
      {kTimersDialog, "Timers", {0, 0, 267, 169}, 30},
      {kPortsDialog, "Port configuration", {0, 0, 267, 169}, 18},
      {kProcessorDialog, "Processor", {0, 0, 267, 169}, 14},
      {kFinishDialog, "Finish", {0, 0, 267, 169}, 4},
      {kAboutDialog, "About Tarn Code Generator", {94, 52, 230, 124}, 2},
  };
  std::set<int> listed;
  for (const Row& row : rows) {
    // Adds the dialog number to a failure message from this pass. The trace ends with the loop
    // body, so it never sticks to a later row.
    SCOPED_TRACE(row.id);
    const DialogTemplate* t = FindTemplate(row.id);
    // ASSERT rather than EXPECT, because the lines below dereference `t`. It leaves the whole
    // test, so the rows after a missing dialog are not checked in that run.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, row.id);
    // STREQ compares the characters. EXPECT_EQ on two C strings would compare their addresses,
    // which may differ for equal texts.
    EXPECT_STREQ(t->caption, row.caption);
    EXPECT_EQ(t->rect.x, row.rect.x);
    EXPECT_EQ(t->rect.y, row.rect.y);
    EXPECT_EQ(t->rect.cx, row.rect.cx);
    EXPECT_EQ(t->rect.cy, row.rect.cy);
    EXPECT_EQ(static_cast<int>(t->controls.size()), row.control_count);
    listed.insert(row.id);
  }
  std::set<int> all;
  for (const DialogTemplate* t : AllTemplates()) all.insert(t->id);
  // Equal sets mean that FindTemplate and AllTemplates know the same dialogs: a template missing
  // from the list or one without a row makes them differ.
  EXPECT_EQ(all, listed);
  // The set comparison above cannot see a template that is listed twice, because a set keeps one
  // copy. The sizes can: 12 rows against a span of 13 would fail here.
  EXPECT_EQ(AllTemplates().size(), listed.size());
}

TEST(Templates, FindTemplateReturnsNullForUnknownNumbers) {
  // Besides 0 and a number far outside the range, these are control numbers. Looking them up shows
  // that a control number passed by mistake is not taken for a dialog.
  for (int id : {0, kIdNone, kIdOk, kIdCancel, kIdFileName, kIdNext, 99999}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(FindTemplate(id), nullptr);
  }
}

// Messages name controls by these words, so they must be the words shown:
// marks dropped, nothing for a control without a caption or not there.
TEST(Templates, ControlCaptionIsTheCaptionAsShown) {
  // The kIdNone case is the subtle one. The Start dialog does have a control with that number, the
  // label "File name:", yet the expected answer is empty: unnumbered controls share kIdNone, so it
  // cannot name a particular one.
  struct Case {
    int dialog, control;
    const char* shown;
  } cases[] = {
      {kStartDialog, kIdUseInterrupt, "Will you use interrupts"},
      {kProcessorDialog, kIdWatchdogTimer, "Watchdog timer"},
      {kProcessorDialog, kIdWriteConfigWord, "Write the configuration word"},
      {kTasksDialog, kIdNext, "Next"},
      {kStartDialog, kIdFileName, ""},       // an edit has no caption
      {kStartDialog, kIdWatchdogTimer, ""},  // not a control of the dialog
      {kStartDialog, kIdNone, ""},           // the unnumbered labels
      {99999, kIdOk, ""},                    // no such dialog
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dialog << " " << c.control);
    // ControlCaption returns a std::string, so EXPECT_EQ compares text here even though `shown` is
    // a C string. An empty result is an ordinary answer, so the three kinds of miss in the table
    // all look alike to a caller.
    EXPECT_EQ(ControlCaption(c.dialog, c.control), c.shown);
  }
}

// Checks single controls in full: kind, number, caption and rectangle at a given position. Most
// dialogs are sampled, while Processor is listed completely, so a control without a row is covered
// here only through the other tests, for instance by its number in ControlNumbersInTemplateOrder.
TEST(Templates, ControlsMatchTheTables) {
  struct Row {
    int dialog;
    // Inserting or removing a control shifts the position of those behind it, so the later rows of
    // that dialog have to be renumbered with it.
    int index;  // 0-based position in template order
    K kind;
    int id;
    const char* caption;
    DialogRect rect;
  };
  // The two rate columns of the Prescaler page are offset by one step: entry n of kIdWatchdogRates
  // reads 1:2^n, while entry n of kIdTmr0Rates reads 1:2^(n+1). Entry 3 is thus 1:8 in the first
  // and 1:16 in the second, and entry 7 is 1:128 against 1:256. Mixing up the two arrays would be
  // wrong by a factor of two in each row, which is why both columns are listed in full.
  const Row rows[] = {
      // Start
      {kStartDialog, 0, K::kEditText, kIdFileName, "", {44, 7, 134, 14}},
      {kStartDialog, 1, K::kPushButton, kIdBrowseFile, "...", {182, 7, 16, 14}},
      {kStartDialog,
       3,
       K::kAutoCheckBox,
       kIdUseTask,
       "Will you use multiple task system",
       {7, 46, 118, 10}},
      {kStartDialog, 5, K::kComboBox, kIdLanguage, "", {7, 120, 92, 40}},
      {kStartDialog,
       6,
       K::kLText,
       kIdLanguageLabel,
       "Generated language:",
       {7, 106, 68, 8}},
      {kStartDialog, 7, K::kDefPushButton, kIdNext, "&Next", {210, 7, 50, 14}},
      {kStartDialog, 8, K::kPushButton, kIdCancel, "Cancel", {210, 57, 50, 14}},
      {kStartDialog, 9, K::kLText, kIdNone, "File name:", {7, 7, 33, 8}},
      {kStartDialog, 10, K::kPushButton, kIdAbout, "About", {210, 75, 50, 14}},
      // Tasks
      {kTasksDialog, 0, K::kListBox, kIdTaskListBox, "", {7, 19, 138, 143}},
      {kTasksDialog,
       1,
       K::kPushButton,
       kIdAddTask,
       "Add...",
       {150, 20, 50, 14}},
      {kTasksDialog,
       4,
       K::kPushButton,
       kIdMoveDown,
       "Move down",
       {151, 92, 50, 14}},
      {kTasksDialog, 6, K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
      {kTasksDialog, 8, K::kLText, kIdNone, "Task list:", {7, 7, 29, 8}},
      // Task Name
      {kTaskNameDialog, 0, K::kEditText, kIdTaskName, "", {47, 7, 134, 14}},
      {kTaskNameDialog, 1, K::kDefPushButton, kIdOk, "OK", {191, 7, 50, 14}},
      {kTaskNameDialog, 3, K::kLText, kIdNone, "Task name:", {7, 9, 38, 8}},
      // Interrupts
      {kInterruptsDialog,
       0,
       K::kCheckBox,
       kIdGie,
       "Enable interrupts",
       {18, 18, 69, 10}},
      {kInterruptsDialog,
       1,
       K::kAutoCheckBox,
       kIdEeie,
       "Flash Write Complete interrupt",
       {18, 33, 107, 10}},
      {kInterruptsDialog,
       2,
       K::kCheckBox,
       kIdT0ie,
       "Timer Overflow interrupt",
       {18, 46, 91, 10}},
      {kInterruptsDialog,
       4,
       K::kAutoRadioButton,
       kIdPinClock,
       "Transition on RA4/T0CKI pin",
       {26, 70, 107, 10}},
      {kInterruptsDialog,
       6,
       K::kAutoRadioButton,
       kIdHighToLow,
       "Increment on high-to-low transition",
       {34, 94, 123, 10}},
      {kInterruptsDialog,
       7,
       K::kCheckBox,
       kIdInte,
       "RB0/INT interrupt",
       {18, 106, 73, 10}},
      {kInterruptsDialog,
       8,
       K::kAutoRadioButton,
       kIdFallingEdge,
       "Interrupt on falling edge of RB0/INT pin",
       {26, 119, 141, 10}},
      {kInterruptsDialog,
       10,
       K::kAutoCheckBox,
       kIdRbie,
       "RB Port change interrupt",
       {18, 145, 94, 10}},
      {kInterruptsDialog,
       11,
       K::kAutoCheckBox,
       kIdSaveContext,
       "Save Context",
       {189, 146, 59, 10}},
      {kInterruptsDialog,
       15,
       K::kGroupBox,
       kIdNone,
       "Interrupts",
       {7, 7, 170, 157}},
      // Interrupt handlers
      {kHandlersDialog,
       0,
       K::kEditText,
       kIdHandlerEdits[0],
       "",
       {14, 32, 147, 14}},
      {kHandlersDialog,
       5,
       K::kPushButton,
       kIdHandlerPickers[2],
       "...",
       {166, 102, 16, 14}},
      {kHandlersDialog,
       6,
       K::kEditText,
       kIdHandlerEdits[3],
       "",
       {14, 137, 147, 14}},
      {kHandlersDialog,
       11,
       K::kGroupBox,
       kIdNone,
       "Interrupt handlers",
       {7, 7, 180, 157}},
      {kHandlersDialog,
       12,
       K::kLText,
       kIdNone,
       "Flash Write Complite interrupt handler:",
       {14, 20, 120, 8}},
      {kHandlersDialog,
       15,
       K::kLText,
       kIdNone,
       "RB Port change interrupt handler:",
       {14, 125, 106, 8}},
      // Task List
      {kTaskListDialog, 0, K::kDefPushButton, kIdOk, "OK", {191, 7, 50, 14}},
      {kTaskListDialog, 2, K::kLText, kIdNone, "Task list:", {7, 9, 29, 8}},
      {kTaskListDialog,
       3,
       K::kListBox,
       kIdPickerListBox,
       "",
       {7, 20, 166, 100}},
      // Prescaler, both rate columns in full
      {kPrescalerDialog,
       0,
       K::kAutoRadioButton,
       kIdToTmr0,
       "Prescaler assigned to TMR0",
       {19, 18, 105, 10}},
      {kPrescalerDialog,
       1,
       K::kAutoRadioButton,
       kIdToWatchdog,
       "Prescaler assigned to the Watchdog",
       {19, 30, 131, 10}},
      {kPrescalerDialog,
       2,
       K::kAutoRadioButton,
       kIdWatchdogRates[0],
       "1:1",
       {27, 55, 26, 10}},
      {kPrescalerDialog,
       3,
       K::kAutoRadioButton,
       kIdWatchdogRates[1],
       "1:2",
       {27, 66, 26, 10}},
      {kPrescalerDialog,
       4,
       K::kAutoRadioButton,
       kIdWatchdogRates[2],
       "1:4",
       {27, 77, 26, 10}},
      {kPrescalerDialog,
       5,
       K::kAutoRadioButton,
       kIdWatchdogRates[3],
       "1:8",
       {27, 88, 26, 10}},
      {kPrescalerDialog,
       6,
       K::kAutoRadioButton,
       kIdWatchdogRates[4],
       "1:16",
       {27, 99, 30, 10}},
      {kPrescalerDialog,
       7,
       K::kAutoRadioButton,
       kIdWatchdogRates[5],
       "1:32",
       {27, 110, 30, 10}},
      {kPrescalerDialog,
       8,
       K::kAutoRadioButton,
       kIdWatchdogRates[6],
       "1:64",
       {27, 122, 30, 10}},
      {kPrescalerDialog,
       9,
       K::kAutoRadioButton,
       kIdWatchdogRates[7],
       "1:128",
       {27, 133, 34, 10}},
      {kPrescalerDialog,
       10,
       K::kAutoRadioButton,
       kIdTmr0Rates[0],
       "1:2",
       {101, 55, 26, 10}},
      {kPrescalerDialog,
       11,
       K::kAutoRadioButton,
       kIdTmr0Rates[1],
       "1:4",
       {101, 67, 26, 10}},
      {kPrescalerDialog,
       12,
       K::kAutoRadioButton,
       kIdTmr0Rates[2],
       "1:8",
       {101, 78, 26, 10}},
      {kPrescalerDialog,
       13,
       K::kAutoRadioButton,
       kIdTmr0Rates[3],
       "1:16",
       {101, 89, 30, 10}},
      {kPrescalerDialog,
       14,
       K::kAutoRadioButton,
       kIdTmr0Rates[4],
       "1:32",
       {101, 100, 30, 10}},
      {kPrescalerDialog,
       15,
       K::kAutoRadioButton,
       kIdTmr0Rates[5],
       "1:64",
       {101, 111, 30, 10}},
      {kPrescalerDialog,
       16,
       K::kAutoRadioButton,
       kIdTmr0Rates[6],
       "1:128",
       {101, 123, 34, 10}},
      {kPrescalerDialog,
       17,
       K::kAutoRadioButton,
       kIdTmr0Rates[7],
       "1:256",
       {101, 134, 34, 10}},
      {kPrescalerDialog,
       18,
       K::kDefPushButton,
       kIdNext,
       "&Next",
       {210, 7, 50, 14}},
      {kPrescalerDialog,
       21,
       K::kGroupBox,
       kIdNone,
       "Watchdog rate",
       {19, 45, 65, 104}},
      {kPrescalerDialog,
       22,
       K::kGroupBox,
       kIdNone,
       "TMR0 rate",
       {93, 45, 65, 104}},
      {kPrescalerDialog,
       23,
       K::kGroupBox,
       kIdNone,
       "Prescaler",
       {7, 7, 163, 153}},
      // Timers
      {kTimersDialog,
       0,
       K::kEditText,
       kIdTimerPeriods[0],
       "",
       {45, 17, 26, 14}},
      {kTimersDialog,
       2,
       K::kAutoRadioButton,
       kIdTimerMsec[0],
       "msec",
       {78, 24, 33, 10}},
      {kTimersDialog,
       4,
       K::kPushButton,
       kIdTimerPickers[0],
       "...",
       {174, 38, 16, 14}},
      {kTimersDialog,
       11,
       K::kAutoRadioButton,
       kIdTimerSec[2],
       "sec",
       {77, 119, 27, 10}},
      {kTimersDialog,
       13,
       K::kEditText,
       kIdTimerHandlers[2],
       "",
       {45, 143, 124, 14}},
      {kTimersDialog, 14, K::kEditText, kIdClock, "", {204, 143, 42, 14}},
      {kTimersDialog,
       15,
       K::kPushButton,
       kIdTimerPickers[2],
       "...",
       {173, 143, 16, 14}},
      {kTimersDialog, 22, K::kGroupBox, kIdNone, "Timer 3", {7, 111, 190, 51}},
      {kTimersDialog, 25, K::kGroupBox, kIdNone, "Timer 2", {7, 59, 190, 51}},
      {kTimersDialog, 27, K::kLText, kIdNone, "Period:", {15, 73, 23, 8}},
      {kTimersDialog, 28, K::kLText, kIdNone, "Clock rate:", {204, 132, 35, 8}},
      {kTimersDialog, 29, K::kLText, kIdNone, "kHz", {248, 146, 16, 8}},
      // Port configuration, every pin
      {kPortsDialog,
       0,
       K::kCheckBox,
       kIdPortAPins[0],
       "A0 pin",
       {14, 20, 77, 10}},
      {kPortsDialog,
       1,
       K::kCheckBox,
       kIdPortAPins[1],
       "A1 pin",
       {14, 33, 76, 10}},
      {kPortsDialog,
       2,
       K::kCheckBox,
       kIdPortAPins[2],
       "A2 pin",
       {14, 46, 76, 10}},
      {kPortsDialog,
       3,
       K::kCheckBox,
       kIdPortAPins[3],
       "A3 pin",
       {14, 59, 77, 10}},
      {kPortsDialog,
       4,
       K::kCheckBox,
       kIdPortAPins[4],
       "A4 pin",
       {14, 72, 76, 10}},
      {kPortsDialog,
       5,
       K::kCheckBox,
       kIdPortBPins[0],
       "B0 pin",
       {114, 21, 77, 10}},
      {kPortsDialog,
       6,
       K::kCheckBox,
       kIdPortBPins[1],
       "B1 pin",
       {114, 33, 78, 10}},
      {kPortsDialog,
       7,
       K::kCheckBox,
       kIdPortBPins[2],
       "B2 pin",
       {114, 46, 77, 10}},
      {kPortsDialog,
       8,
       K::kCheckBox,
       kIdPortBPins[3],
       "B3 pin",
       {114, 59, 76, 10}},
      {kPortsDialog,
       9,
       K::kCheckBox,
       kIdPortBPins[4],
       "B4 pin",
       {114, 72, 76, 10}},
      {kPortsDialog,
       10,
       K::kCheckBox,
       kIdPortBPins[5],
       "B5 pin",
       {114, 85, 77, 10}},
      {kPortsDialog,
       11,
       K::kCheckBox,
       kIdPortBPins[6],
       "B6 pin",
       {114, 98, 77, 10}},
      {kPortsDialog,
       12,
       K::kCheckBox,
       kIdPortBPins[7],
       "B7 pin",
       {114, 111, 77, 10}},
      {kPortsDialog,
       15,
       K::kPushButton,
       kIdCancel,
       "Cancel",
       {210, 57, 50, 14}},
      {kPortsDialog, 17, K::kGroupBox, kIdNone, "Port B", {108, 7, 87, 155}},
      // Finish
      // Processor, in full
      {kProcessorDialog, 0, K::kLText, kIdNone, "&Processor:", {7, 9, 38, 8}},
      {kProcessorDialog, 1, K::kComboBox, kIdProcessor, "", {48, 7, 72, 40}},
      {kProcessorDialog,
       2,
       K::kAutoCheckBox,
       kIdWriteConfigWord,
       "&Write the configuration word",
       {7, 24, 112, 10}},
      {kProcessorDialog,
       3,
       K::kAutoRadioButton,
       kIdOscillators[0],
       "&LP (up to 200 kHz)",
       {14, 51, 90, 10}},
      {kProcessorDialog,
       4,
       K::kAutoRadioButton,
       kIdOscillators[1],
       "&XT (up to 4 MHz)",
       {14, 61, 90, 10}},
      {kProcessorDialog,
       5,
       K::kAutoRadioButton,
       kIdOscillators[2],
       "&HS (above 4 MHz)",
       {14, 71, 90, 10}},
      {kProcessorDialog,
       6,
       K::kAutoRadioButton,
       kIdOscillators[3],
       "&RC",
       {14, 81, 90, 10}},
      {kProcessorDialog,
       7,
       K::kAutoCheckBox,
       kIdWatchdogTimer,
       "Watch&dog timer",
       {120, 51, 80, 10}},
      {kProcessorDialog,
       8,
       K::kAutoCheckBox,
       kIdPowerUpTimer,
       "Power-&up timer",
       {120, 61, 80, 10}},
      {kProcessorDialog,
       9,
       K::kAutoCheckBox,
       kIdCodeProtect,
       "&Code protection",
       {120, 71, 80, 10}},
      {kProcessorDialog,
       10,
       K::kDefPushButton,
       kIdNext,
       "&Next",
       {210, 7, 50, 14}},
      {kProcessorDialog,
       11,
       K::kPushButton,
       kIdBack,
       "&Back",
       {210, 25, 50, 14}},
      {kProcessorDialog,
       12,
       K::kPushButton,
       kIdCancel,
       "Cancel",
       {210, 57, 50, 14}},
      {kProcessorDialog,
       13,
       K::kGroupBox,
       kIdNone,
       "Oscillator",
       {7, 40, 104, 56}},
      {kFinishDialog, 0, K::kEditText, kIdSummary, "", {7, 7, 194, 155}},
      {kFinishDialog, 1, K::kDefPushButton, kIdOk, "&Finish", {210, 7, 50, 14}},
      {kFinishDialog, 2, K::kPushButton, kIdBack, "&Back", {210, 25, 50, 14}},
      // About
      {kAboutDialog, 0, K::kLText, kIdVersionText, "", {6, 8, 117, 8}},
      {kAboutDialog, 1, K::kDefPushButton, kIdOk, "OK", {171, 6, 50, 14}},
  };
  for (const Row& row : rows) {
    // The position is part of the trace because the number alone would not identify a row: several
    // controls of a dialog can carry kIdNone.
    SCOPED_TRACE(std::to_string(row.dialog) + " #" + std::to_string(row.index));
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    // Has to come before the subscript below, so that a template that became shorter ends the test
    // with a message instead of reading past its last control. The cast keeps both sides signed.
    ASSERT_LT(row.index, static_cast<int>(t->controls.size()));
    const ControlTemplate& c = t->controls[row.index];
    EXPECT_EQ(c.kind, row.kind);
    EXPECT_EQ(c.id, row.id);
    EXPECT_STREQ(c.caption, row.caption);
    EXPECT_EQ(c.rect.x, row.rect.x);
    EXPECT_EQ(c.rect.y, row.rect.y);
    EXPECT_EQ(c.rect.cx, row.rect.cx);
    EXPECT_EQ(c.rect.cy, row.rect.cy);
  }
}

// Compares the complete number sequence of each dialog, which also covers the controls that
// ControlsMatchTheTables leaves out.
TEST(Templates, ControlNumbersInTemplateOrder) {
  // The numbers of every dialog, in order; the order is the tab order.
  struct Row {
    int dialog;
    // kIdNone appears once for each unnumbered control, at its real position. Leaving one out
    // would shorten the list and fail the comparison.
    std::vector<int> ids;
  };
  // The order does not always follow the grouping one would expect. On the Timers page kIdClock
  // stands between the handler edit and the picker button of the third timer, and in the Task List
  // dialog the list box comes last, after both buttons and the label. Moving an entry here to look
  // tidier would demand a different tab order from the template.
  const Row rows[] = {
      {kStartDialog,
       {kIdFileName, kIdBrowseFile, kIdUseInterrupt, kIdUseTask, kIdPullUp,
        kIdLanguage, kIdLanguageLabel, kIdNext, kIdCancel, kIdNone, kIdAbout}},
      {kTasksDialog,
       {kIdTaskListBox, kIdAddTask, kIdRemoveTask, kIdMoveUp, kIdMoveDown,
        kIdNext, kIdBack, kIdCancel, kIdNone}},
      {kTaskNameDialog, {kIdTaskName, kIdOk, kIdCancel, kIdNone}},
      {kInterruptsDialog,
       {kIdGie, kIdEeie, kIdT0ie, kIdInternalClock, kIdPinClock, kIdLowToHigh,
        kIdHighToLow, kIdInte, kIdFallingEdge, kIdRisingEdge, kIdRbie,
        kIdSaveContext, kIdNext, kIdBack, kIdCancel, kIdNone}},
      {kHandlersDialog,
       {kIdHandlerEdits[0], kIdHandlerPickers[0], kIdHandlerEdits[1],
        kIdHandlerPickers[1], kIdHandlerEdits[2], kIdHandlerPickers[2],
        kIdHandlerEdits[3], kIdHandlerPickers[3], kIdNext, kIdBack, kIdCancel,
        kIdNone, kIdNone, kIdNone, kIdNone, kIdNone}},
      {kTaskListDialog, {kIdOk, kIdCancel, kIdNone, kIdPickerListBox}},
      {kPrescalerDialog,
       {kIdToTmr0,
        kIdToWatchdog,
        kIdWatchdogRates[0],
        kIdWatchdogRates[1],
        kIdWatchdogRates[2],
        kIdWatchdogRates[3],
        kIdWatchdogRates[4],
        kIdWatchdogRates[5],
        kIdWatchdogRates[6],
        kIdWatchdogRates[7],
        kIdTmr0Rates[0],
        kIdTmr0Rates[1],
        kIdTmr0Rates[2],
        kIdTmr0Rates[3],
        kIdTmr0Rates[4],
        kIdTmr0Rates[5],
        kIdTmr0Rates[6],
        kIdTmr0Rates[7],
        kIdNext,
        kIdBack,
        kIdCancel,
        kIdNone,
        kIdNone,
        kIdNone}},
      {kTimersDialog,
       {kIdTimerPeriods[0],
        kIdTimerSec[0],
        kIdTimerMsec[0],
        kIdTimerHandlers[0],
        kIdTimerPickers[0],
        kIdTimerPeriods[1],
        kIdTimerSec[1],
        kIdTimerMsec[1],
        kIdTimerHandlers[1],
        kIdTimerPickers[1],
        kIdTimerPeriods[2],
        kIdTimerSec[2],
        kIdTimerMsec[2],
        kIdTimerHandlers[2],
        kIdClock,
        kIdTimerPickers[2],
        kIdNext,
        kIdBack,
        kIdCancel,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone,
        kIdNone}},
      {kPortsDialog,
       {kIdPortAPins[0], kIdPortAPins[1], kIdPortAPins[2], kIdPortAPins[3],
        kIdPortAPins[4], kIdPortBPins[0], kIdPortBPins[1], kIdPortBPins[2],
        kIdPortBPins[3], kIdPortBPins[4], kIdPortBPins[5], kIdPortBPins[6],
        kIdPortBPins[7], kIdNext, kIdBack, kIdCancel, kIdNone, kIdNone}},
      {kProcessorDialog,
       {kIdNone, kIdProcessor, kIdWriteConfigWord, kIdOscillators[0],
        kIdOscillators[1], kIdOscillators[2], kIdOscillators[3],
        kIdWatchdogTimer, kIdPowerUpTimer, kIdCodeProtect, kIdNext, kIdBack,
        kIdCancel, kIdNone}},
      {kFinishDialog, {kIdSummary, kIdOk, kIdBack, kIdCancel}},
      {kAboutDialog, {kIdVersionText, kIdOk}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    std::vector<int> ids;
    for (const ControlTemplate& c : t->controls) ids.push_back(c.id);
    // Vector equality covers length and order together, so a missing, additional or swapped
    // control fails, and the message prints both lists.
    EXPECT_EQ(ids, row.ids);
  }
}

// The marks split a row of radio buttons into separate choices: a group runs from a marked button
// up to the next mark. On the Prescaler page the three marks give the assignment pair, the eight
// watchdog rates and the eight TMR0 rates. Without the mark on kIdTmr0Rates[0], the second column
// would belong to the same choice as the first.
TEST(Templates, RadioGroupsStartWhereTheTablesMarkThem) {
  // Every control marked first of group, per dialog; no other control is.
  struct Row {
    int dialog;
    // In template order, as the vectors are compared element by element. An empty list is a real
    // expectation: that dialog must not have a mark at all.
    std::vector<int> first_of_group;
  };
  const Row rows[] = {
      {kStartDialog, {}},
      {kTasksDialog, {}},
      {kTaskNameDialog, {}},
      {kInterruptsDialog, {kIdInternalClock, kIdLowToHigh, kIdFallingEdge}},
      {kHandlersDialog, {}},
      {kTaskListDialog, {}},
      {kPrescalerDialog, {kIdToTmr0, kIdWatchdogRates[0], kIdTmr0Rates[0]}},
      {kTimersDialog, {kIdTimerSec[0], kIdTimerSec[1], kIdTimerSec[2]}},
      {kPortsDialog, {}},
      {kProcessorDialog, {kIdOscillators[0]}},
      {kFinishDialog, {}},
      {kAboutDialog, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    std::vector<int> marked;
    for (const ControlTemplate& c : t->controls) {
      // Tests the single bit, because a style value may combine several. The full value is
      // compared in StylesOfListsCombosAndEdits.
      if ((c.style & kFirstOfGroup) != 0) marked.push_back(c.id);
    }
    EXPECT_EQ(marked, row.first_of_group);
  }
}

// Compares whole style values for chosen controls, so an additional bit fails just as a missing
// one does.
TEST(Templates, StylesOfListsCombosAndEdits) {
  // The value both list boxes share. The rows for the Tasks page and for the picker then differ in
  // kSorted alone, which would reorder the entries: harmless in a list to pick from, but wrong on
  // the Tasks page, where the user arranges the tasks with "Move up" and "Move down".
  constexpr unsigned kList = kBorder | kVScroll | kNotify | kNoIntegralHeight;
  struct Row {
    int dialog;
    int id;
    unsigned style;
  };
  // kIdPinClock is expected to have no style at all because it is the second button of its group;
  // the mark sits on kIdInternalClock before it. The same expectation for kIdGie and kIdBrowseFile
  // shows that plain check boxes and buttons carry no flags.
  const Row rows[] = {
      {kTasksDialog, kIdTaskListBox,
       kList},  // the Tasks page keeps insertion order
      {kTaskListDialog, kIdPickerListBox, kList | kSorted},
      {kStartDialog, kIdLanguage, kVScroll},
      {kProcessorDialog, kIdProcessor, kVScroll},
      {kFinishDialog, kIdSummary, kMultiLine | kReadOnly | kBorder},
      {kStartDialog, kIdFileName, kBorder},
      {kTaskNameDialog, kIdTaskName, kBorder},
      {kHandlersDialog, kIdHandlerEdits[0], kBorder},
      {kTimersDialog, kIdClock, kBorder | kNumber},  // digits only
      {kTimersDialog, kIdTimerPeriods[0], kBorder | kNumber},
      {kTimersDialog, kIdTimerPeriods[2], kBorder | kNumber},
      {kStartDialog, kIdBrowseFile, kStyleNone},
      {kInterruptsDialog, kIdGie, kStyleNone},
      {kInterruptsDialog, kIdPinClock, kStyleNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dialog) + "/" + std::to_string(row.id));
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    const ControlTemplate* found = nullptr;
    for (const ControlTemplate& c : t->controls) {
      // The loop runs on after a match, so the last control with the number would win. This makes
      // no difference for the rows above, since their numbers occur once per dialog, but a row
      // with kIdNone would pick an arbitrary label.
      if (c.id == row.id) found = &c;
    }
    // Stops before the dereference below when the dialog has lost the control, and reports that
    // case as such rather than as a wrong style.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->style, row.style);
  }
}

// States the style rules for the controls of all templates, where the test above pins chosen ones.
// A new edit without a border or a group mark on a check box fails here without any table being
// extended.
TEST(Templates, EveryEditHasABorderAndOnlyTheSummaryIsMultiLine) {
  for (const DialogTemplate* t : AllTemplates()) {
    for (const ControlTemplate& c : t->controls) {
      SCOPED_TRACE(std::to_string(t->id) + "/" + std::to_string(c.id));
      // Holds in one direction only: an edit needs a border, but a border does not make an edit,
      // since the list boxes have one too.
      if (c.kind == K::kEditText) {
        EXPECT_NE(c.style & kBorder, 0u);
      }
      const bool summary = t->id == kFinishDialog && c.id == kIdSummary;
      // Compares two truth values and so checks both directions: the summary must have at least
      // one of the two flags, and no other control may have either. That the summary has both is
      // settled by its row in the style table.
      EXPECT_EQ((c.style & (kMultiLine | kReadOnly)) != 0, summary);
      if ((c.style & kSorted) != 0) {
        EXPECT_EQ(c.id, kIdPickerListBox);
      }
      // A mark on another kind of control would begin a group at a place where no choice starts,
      // so it is limited to auto radio buttons.
      if ((c.style & kFirstOfGroup) != 0) {
        EXPECT_EQ(c.kind, K::kAutoRadioButton);
      }
    }
  }
}

// A control is addressed by dialog and number, as in ControlCaption, so a number used twice in one
// dialog would leave it open which control is meant.
TEST(Templates, AddressedNumbersAreUniqueWithinADialog) {
  for (const DialogTemplate* t : AllTemplates()) {
    SCOPED_TRACE(t->id);
    // Starts empty for each dialog, since the same number may appear in several: kIdNext and
    // kIdCancel recur from page to page.
    std::set<int> seen;
    for (const ControlTemplate& c : t->controls) {
      // Unnumbered controls repeat by design and are never addressed, so they are left out. The
      // Interrupt handlers page alone has five of them.
      if (c.id == -1) continue;
      // insert() returns a pair whose second part is false when the number was already in the set.
      // EXPECT lets the loop go on, so one run reports each repeated number.
      EXPECT_TRUE(seen.insert(c.id).second) << "duplicate " << c.id;
    }
  }
}

TEST(Templates, EveryControlLiesInsideItsDialog) {
  for (const DialogTemplate* t : AllTemplates()) {
    for (const ControlTemplate& c : t->controls) {
      SCOPED_TRACE(std::to_string(t->id) + "/" + c.caption + "/" +
                   std::to_string(c.id));
      EXPECT_GE(c.rect.x, 0);
      EXPECT_GE(c.rect.y, 0);
      EXPECT_GT(c.rect.cx, 0);
      EXPECT_GT(c.rect.cy, 0);
      // Control positions count from the dialog's own corner, so they are held against its size
      // and its x and y stay out of it. The OK button of About ends at 171 + 50 = 221, within the
      // width of 230, although the dialog itself starts at x = 94. Touching the edge is allowed.
      EXPECT_LE(c.rect.x + c.rect.cx, t->rect.cx);
      EXPECT_LE(c.rect.y + c.rect.cy, t->rect.cy);
      EXPECT_NE(c.caption, nullptr);
    }
  }
}

// A letter reaches one control: no two captions of a dialog mark the same
// mnemonic.
TEST(Templates, NoTwoCaptionsOfADialogShareAMnemonic) {
  for (const DialogTemplate* t : AllTemplates()) {
    SCOPED_TRACE(t->id);
    // Collected per dialog, because a letter only has to be unique among the controls on the
    // screen together. The Processor page is the tightest, with eleven: p, w, l, x, h, r, d, u, c,
    // n and b. "Cancel" has no mark there, so it does not clash with "&Code protection".
    std::set<char> letters;
    for (const ControlTemplate& c : t->controls) {
      const std::string caption = c.caption;
      // Written as i + 1 < size() because size() - 1 would wrap around to a huge value for an
      // empty caption, and edits have empty ones. The bound also keeps caption[i + 1] in range and
      // passes over an '&' at the very end, which marks no letter.
      for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // A doubled '&' stands for the character itself. Both have to be skipped, one here and one
        // by the loop: in "A&&B" the scan goes from index 1 to 3. Otherwise the second '&' would
        // be taken as marking B.
        if (caption[i + 1] == '&') {
          ++i;
          continue;
        }
        // Folded to lower case because a mnemonic works regardless of case, so "&Back" and a
        // "Tab&le" variant with 'B' would clash. The cast to unsigned char is required: tolower is
        // undefined for negative values other than EOF, which a plain char can hold.
        const char letter = static_cast<char>(
            std::tolower(static_cast<unsigned char>(caption[i + 1])));
        EXPECT_TRUE(letters.insert(letter).second)
            << "'" << letter << "' twice, again in " << caption;
        // One mnemonic per caption is counted. In "Watch&dog timer" the mark is at index 5, 'd' is
        // recorded from index 6, and the scan ends.
        break;
      }
    }
  }
}

// Covers the nine pages with navigation buttons. Task Name, Task List and About are left out, as
// they have neither Next nor Back.
TEST(Templates, PagesCarryTheButtonsTheSequencerReliesOn) {
  // Start has no Back; Finish has "&Finish" (1) instead of Next.
  struct Row {
    int dialog;
    bool next;
    bool back;
  };
  // A false is checked as strictly as a true: a Back button added to Start, or a Next button added
  // to Finish, fails the test.
  const Row rows[] = {
      {kStartDialog, true, false},     {kTasksDialog, true, true},
      {kInterruptsDialog, true, true}, {kHandlersDialog, true, true},
      {kPrescalerDialog, true, true},  {kTimersDialog, true, true},
      {kPortsDialog, true, true},      {kProcessorDialog, true, true},
      {kFinishDialog, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    bool next = false, back = false, cancel = false;
    int defaults = 0;
    for (const ControlTemplate& c : t->controls) {
      next |= c.id == kIdNext;
      back |= c.id == kIdBack;
      // Asks for the caption as well as the number, so a button that keeps kIdCancel but reads
      // differently does not count. The std::string makes this a comparison of text rather than of
      // pointers.
      cancel |= c.id == kIdCancel && std::string(c.caption) == "Cancel";
      // Adds 1 for each default button. The total must be exactly 1, so that Enter has one clear
      // target on a page: "&Next" on Start, "&Finish" on the last page.
      defaults += c.kind == K::kDefPushButton;
    }
    EXPECT_EQ(next, row.next);
    EXPECT_EQ(back, row.back);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(defaults, 1);
  }
  // The button that ends the sequence reports kIdOk, not kIdNext. Its place right behind the
  // summary is fixed here as well, since the lookup goes by position.
  EXPECT_EQ(ControlAt(kFinishDialog, 1).id, kIdOk);
}

}  // namespace
}  // namespace brisk
