// The one place where dialog and control numbers are written as numbers:
// every other file uses the names, so a wrong number in resource_ids.h would
// otherwise pass unseen.

#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "resources/templates.h"

namespace brisk {
namespace {

// One row of the tables below. `value` comes from the header and `number` is typed here by hand,
// so a constant changed in the header makes the two differ; `name` only serves the failure
// message.
struct Fixed {
  const char* name;
  int value;   // the value behind the name
  int number;  // the number it must be
};

// Writes the name once and uses it twice, as text and as value: FIXED(kIdOk, 1) becomes { "kIdOk",
// kIdOk, 1 }. An array element works too and shows in a message as "kIdHandlerEdits[0]".
#define FIXED(name, number) \
  { #name, name, number }

// Kept apart from the control numbers because the coverage test compares dialogs and controls as
// two separate sets. The order of the rows has no effect on either test.
const Fixed kDialogNumbers[] = {
    FIXED(kStartDialog, 4790),     FIXED(kTasksDialog, 4817),
    FIXED(kTaskNameDialog, 4861),  FIXED(kInterruptsDialog, 4770),
    FIXED(kHandlersDialog, 4850),  FIXED(kTaskListDialog, 4860),
    FIXED(kPrescalerDialog, 4825), FIXED(kTimersDialog, 4867),
    FIXED(kPortsDialog, 4800),     FIXED(kFinishDialog, 4820),
    FIXED(kProcessorDialog, 4890), FIXED(kAboutDialog, 4550),
};

// Runs are listed element by element, so that two swapped entries of an array show as well.
// kIdNone needs its row because the templates give that number to labels and group boxes: without
// it the set of template numbers would hold a -1 that no row covers. A number may stand in one row
// only, since the coverage test compares the count of rows with the count of distinct numbers.
const Fixed kControlNumbers[] = {
    FIXED(kIdNone, -1),
    FIXED(kIdOk, 1),
    FIXED(kIdCancel, 2),
    FIXED(kIdBack, 4795),
    FIXED(kIdNext, 4796),
    // Start
    FIXED(kIdFileName, 4791),
    FIXED(kIdBrowseFile, 4844),
    FIXED(kIdUseInterrupt, 4792),
    FIXED(kIdUseTask, 4793),
    FIXED(kIdPullUp, 4797),
    FIXED(kIdLanguage, 4884),
    FIXED(kIdLanguageLabel, 4885),
    FIXED(kIdAbout, 4798),
    // Tasks, Task Name, Task List
    FIXED(kIdTaskListBox, 4818),
    FIXED(kIdAddTask, 4704),
    FIXED(kIdRemoveTask, 4705),
    FIXED(kIdMoveUp, 4686),
    FIXED(kIdMoveDown, 4687),
    FIXED(kIdTaskName, 4856),
    FIXED(kIdPickerListBox, 4855),
    // Interrupts
    FIXED(kIdGie, 4771),
    FIXED(kIdEeie, 4772),
    FIXED(kIdT0ie, 4773),
    FIXED(kIdInte, 4774),
    FIXED(kIdRbie, 4775),
    FIXED(kIdFallingEdge, 4776),
    FIXED(kIdRisingEdge, 4777),
    FIXED(kIdInternalClock, 4778),
    FIXED(kIdPinClock, 4779),
    FIXED(kIdLowToHigh, 4780),
    FIXED(kIdHighToLow, 4781),
    FIXED(kIdSaveContext, 4886),
    // Interrupt handlers
    FIXED(kIdHandlerEdits[0], 4851),
    FIXED(kIdHandlerEdits[1], 4852),
    FIXED(kIdHandlerEdits[2], 4853),
    FIXED(kIdHandlerEdits[3], 4854),
    FIXED(kIdHandlerPickers[0], 4862),
    FIXED(kIdHandlerPickers[1], 4863),
    FIXED(kIdHandlerPickers[2], 4864),
    FIXED(kIdHandlerPickers[3], 4865),
    // Prescaler
    FIXED(kIdToTmr0, 4842),
    FIXED(kIdToWatchdog, 4843),
    FIXED(kIdWatchdogRates[0], 4826),
    FIXED(kIdWatchdogRates[1], 4827),
    FIXED(kIdWatchdogRates[2], 4828),
    FIXED(kIdWatchdogRates[3], 4829),
    FIXED(kIdWatchdogRates[4], 4830),
    FIXED(kIdWatchdogRates[5], 4831),
    FIXED(kIdWatchdogRates[6], 4832),
    FIXED(kIdWatchdogRates[7], 4833),
    FIXED(kIdTmr0Rates[0], 4834),
    FIXED(kIdTmr0Rates[1], 4835),
    FIXED(kIdTmr0Rates[2], 4836),
    FIXED(kIdTmr0Rates[3], 4837),
    FIXED(kIdTmr0Rates[4], 4838),
    FIXED(kIdTmr0Rates[5], 4839),
    FIXED(kIdTmr0Rates[6], 4840),
    FIXED(kIdTmr0Rates[7], 4841),
    // Timers
    FIXED(kIdTimerPeriods[0], 4868),
    FIXED(kIdTimerPeriods[1], 4869),
    FIXED(kIdTimerPeriods[2], 4870),
    FIXED(kIdTimerSec[0], 4871),
    FIXED(kIdTimerMsec[0], 4872),
    FIXED(kIdTimerSec[1], 4873),
    FIXED(kIdTimerMsec[1], 4874),
    FIXED(kIdTimerSec[2], 4875),
    FIXED(kIdTimerMsec[2], 4876),
    FIXED(kIdTimerHandlers[0], 4877),
    FIXED(kIdTimerHandlers[1], 4878),
    FIXED(kIdTimerHandlers[2], 4879),
    FIXED(kIdTimerPickers[0], 4880),
    FIXED(kIdTimerPickers[1], 4881),
    FIXED(kIdTimerPickers[2], 4882),
    FIXED(kIdClock, 4883),
    // Port configuration
    FIXED(kIdPortAPins[0], 4801),
    FIXED(kIdPortAPins[1], 4802),
    FIXED(kIdPortAPins[2], 4803),
    FIXED(kIdPortAPins[3], 4804),
    FIXED(kIdPortAPins[4], 4805),
    FIXED(kIdPortBPins[0], 4806),
    FIXED(kIdPortBPins[1], 4807),
    FIXED(kIdPortBPins[2], 4808),
    FIXED(kIdPortBPins[3], 4809),
    FIXED(kIdPortBPins[4], 4810),
    FIXED(kIdPortBPins[5], 4811),
    FIXED(kIdPortBPins[6], 4812),
    FIXED(kIdPortBPins[7], 4813),
    // Processor
    FIXED(kIdProcessor, 4891),
    FIXED(kIdWriteConfigWord, 4892),
    FIXED(kIdOscillators[0], 4893),
    FIXED(kIdOscillators[1], 4894),
    FIXED(kIdOscillators[2], 4895),
    FIXED(kIdOscillators[3], 4896),
    FIXED(kIdWatchdogTimer, 4897),
    FIXED(kIdPowerUpTimer, 4898),
    FIXED(kIdCodeProtect, 4899),
    // Finish, About
    FIXED(kIdSummary, 4866),
    FIXED(kIdVersionText, 4554),
};

#undef FIXED

// EXPECT rather than ASSERT, so that one run reports every wrong name and not just the first.
TEST(ResourceIds, EveryNameHasItsFixedNumber) {
  for (const Fixed& row : kDialogNumbers) {
    EXPECT_EQ(row.value, row.number) << row.name;
  }
  for (const Fixed& row : kControlNumbers) {
    EXPECT_EQ(row.value, row.number) << row.name;
  }
}

TEST(ResourceIds, TheNamesCoverEveryNumberOfTheTemplates) {
  // Every dialog and control number in a template has a name above, and
  // every named number is in some template: a control added or dropped
  // without its name shows here.
  std::set<int> dialogs;
  // A set, because controls such as kIdNext, kIdCancel and kIdNone occur in many templates and
  // must count once.
  std::set<int> controls;
  for (const DialogTemplate* t : AllTemplates()) {
    dialogs.insert(t->id);
    for (const ControlTemplate& c : t->controls) controls.insert(c.id);
  }
  std::set<int> named_dialogs;
  for (const Fixed& row : kDialogNumbers) named_dialogs.insert(row.number);
  std::set<int> named_controls;
  // Takes the hand-written `number`, not `value`; the test above is what ties the two together. If
  // a constant is wrong, both tests can fail for the same cause, so read the first one's message
  // first.
  for (const Fixed& row : kControlNumbers) named_controls.insert(row.number);
  EXPECT_EQ(dialogs, named_dialogs);
  EXPECT_EQ(controls, named_controls);
  // The set keeps one copy of a repeated number, so two rows with the same number make it one
  // smaller than the table.
  EXPECT_EQ(named_controls.size(), std::size(kControlNumbers))
      << "two names share a number";
}

}  // namespace
}  // namespace brisk
