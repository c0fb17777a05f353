// The keyboard focus and the keys of a Dialog: what every front end's keys
// end up doing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "testing/test_dialog.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// A TestDialog that walks its focus with a key.
struct Open : TestDialog {
  using TestDialog::TestDialog;
  // The focus after each of `steps` presses of `key`, starting with where
  // it is now.
  std::vector<int> Walk(DialogKey key, int steps) {
    std::vector<int> ids{FocusId()};
    for (int i = 1; i < steps; ++i) {
      EXPECT_TRUE(dialog.UserKey(key));
      ids.push_back(FocusId());
    }
    return ids;
  }
};

TEST(DialogFocus, OpensOnTheFirstTabStopAndTabsInTemplateOrder) {
  Open start(kStartDialog);
  EXPECT_EQ(start.Walk(DialogKey::kTab, 10),
            (std::vector<int>{kIdFileName, kIdBrowseFile, kIdUseInterrupt,
                              kIdUseTask, kIdPullUp, kIdLanguage, kIdNext,
                              kIdCancel, kIdAbout, kIdFileName}));
  EXPECT_EQ(start.Walk(DialogKey::kShiftTab, 3),
            (std::vector<int>{kIdFileName, kIdAbout, kIdCancel}));

  // A radio group is one stop, entered at its selected button.
  Open timers(kTimersDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdTimerSec[1], kIdTimerMsec[1], kIdTimerMsec[1]);
  });
  EXPECT_EQ(
      timers.Walk(DialogKey::kTab, 17),
      (std::vector<int>{kIdTimerPeriods[0], kIdTimerSec[0], kIdTimerHandlers[0],
                        kIdTimerPickers[0], kIdTimerPeriods[1], kIdTimerMsec[1],
                        kIdTimerHandlers[1], kIdTimerPickers[1],
                        kIdTimerPeriods[2], kIdTimerSec[2], kIdTimerHandlers[2],
                        kIdClock, kIdTimerPickers[2], kIdNext, kIdBack,
                        kIdCancel, kIdTimerPeriods[0]}));
  EXPECT_TRUE(start.proc.commands.empty());
  EXPECT_TRUE(timers.proc.commands.empty());
}

TEST(DialogFocus, OpensPastWhatTheProcedureDisabledAndOnNothingWithoutStops) {
  Open tasks(kTasksDialog,
             [](Dialog& d) { d.EnableItem(kIdTaskListBox, false); });
  EXPECT_EQ(tasks.FocusId(), kIdAddTask);

  constexpr ControlTemplate kLabels[] = {
      {ControlKind::kLText, -1, "a", {0, 0, 10, 10}},
      {ControlKind::kGroupBox, -1, "b", {0, 0, 10, 10}},
  };
  const DialogTemplate labels{9003, "Labels", {0, 0, 50, 50}, kLabels};
  Open none(labels, nullptr);
  EXPECT_EQ(none.dialog.Focus(), -1);
  EXPECT_TRUE(none.dialog.UserKey(DialogKey::kTab));
  EXPECT_EQ(none.dialog.Focus(), -1);
  EXPECT_FALSE(none.dialog.TakesKey(DialogKey::kSpace));
}

TEST(DialogFocus, LeavesAControlThatTheCommandDisabled) {
  Open f(kInterruptsDialog, [](Dialog& d) {
    for (int id : {kIdEeie, kIdInternalClock, kIdPinClock})
      d.EnableItem(id, false);
  });
  EXPECT_EQ(f.Walk(DialogKey::kTab, 7),
            (std::vector<int>{kIdGie, kIdT0ie, kIdLowToHigh, kIdInte,
                              kIdFallingEdge, kIdRbie, kIdSaveContext}));

  // The procedure disables the focused control: the focus moves on, as
  // from the keyboard.
  f.proc.on_command = [](Dialog& d, int id) {
    if (id == kIdRbie) d.EnableItem(kIdRbie, false);
  };
  f.Focus(kIdRbie);
  const uint64_t moves = f.dialog.FocusMoves();
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kSpace));
  EXPECT_EQ(f.FocusId(), kIdSaveContext);
  EXPECT_GT(f.dialog.FocusMoves(), moves);

  // Disabled and enabled again within one command: the focus stays.
  f.proc.on_command = [](Dialog& d, int id) {
    d.EnableItem(id, false);
    d.EnableItem(id, true);
  };
  f.Focus(kIdInte);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kSpace));
  EXPECT_EQ(f.FocusId(), kIdInte);

  // The last tab stop goes: nothing has the focus until one comes back.
  constexpr ControlTemplate kOne[] = {
      {ControlKind::kPushButton, 10, "Once", {0, 0, 40, 14}},
      {ControlKind::kLText, -1, "text", {0, 20, 40, 8}},
  };
  const DialogTemplate one{9004, "One", {0, 0, 50, 50}, kOne};
  Open once(one, nullptr);
  once.proc.on_command = [](Dialog& d, int) { d.EnableItem(10, false); };
  EXPECT_EQ(once.FocusId(), 10);
  EXPECT_TRUE(once.dialog.UserKey(DialogKey::kSpace));
  EXPECT_EQ(once.dialog.Focus(), -1);
  once.proc.on_command = [](Dialog& d, int) { d.EnableItem(10, true); };
  once.dialog.UserEnter(-1);  // no default button: command 1
  EXPECT_EQ(once.FocusId(), 10);
}

TEST(DialogFocus, AClickFocusesEnabledTabStopsOnly) {
  Open f(kStartDialog, [](Dialog& d) { d.EnableItem(kIdPullUp, false); });
  const uint64_t moves = f.dialog.FocusMoves();
  const uint64_t revision = f.dialog.Revision();
  f.dialog.UserFocus(f.dialog.IndexOf(kIdUseInterrupt));
  EXPECT_EQ(f.FocusId(), kIdUseInterrupt);
  EXPECT_GT(f.dialog.Revision(), revision) << "the focus is drawn";
  // Not a move of the dialog's: an edit clicked into keeps its cursor.
  EXPECT_EQ(f.dialog.FocusMoves(), moves);
  f.dialog.UserFocus(f.dialog.IndexOf(kIdPullUp));         // disabled
  f.dialog.UserFocus(f.dialog.IndexOf(kIdLanguageLabel));  // a label
  f.dialog.UserFocus(-1);
  f.dialog.UserFocus(f.dialog.ControlCount());
  EXPECT_EQ(f.FocusId(), kIdUseInterrupt);
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(DialogFocus, EveryMoveOfTheDialogsCountsAlsoOntoTheSameControl) {
  // The About box has one tab stop: Tab comes back to it, and an edit there
  // would be entered again (its text selected) just the same.
  Open about(kAboutDialog);
  const uint64_t opened = about.dialog.FocusMoves();
  EXPECT_GT(opened, 0u) << "opening puts the focus";
  EXPECT_TRUE(about.dialog.UserKey(DialogKey::kTab));
  EXPECT_EQ(about.FocusId(), kIdOk);
  EXPECT_EQ(about.dialog.FocusMoves(), opened + 1);
}

TEST(DialogKeys, SpaceEnterAndEscapeBecomeClicksAndCommands) {
  struct Case {
    int focus;
    DialogKey key;
    bool taken;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {kIdUseInterrupt, DialogKey::kSpace, true, {kIdUseInterrupt}},
      {kIdBrowseFile, DialogKey::kSpace, true, {kIdBrowseFile}},
      {kIdAbout, DialogKey::kSpace, true, {kIdAbout}},
      // Enter presses a focused push button, else the default button.
      {kIdAbout, DialogKey::kEnter, true, {kIdAbout}},
      {kIdFileName, DialogKey::kEnter, true, {kIdNext}},
      {kIdUseInterrupt, DialogKey::kEnter, true, {kIdNext}},
      {kIdLanguage, DialogKey::kEnter, true, {kIdNext}},
      {kIdFileName, DialogKey::kEscape, true, {kIdCancel}},
      {kIdUseInterrupt, DialogKey::kEscape, true, {kIdCancel}},
      // Space in an edit or a combo box is text, not a click.
      {kIdFileName, DialogKey::kSpace, false, {}},
      {kIdLanguage, DialogKey::kSpace, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "focus " << c.focus << " key " << static_cast<int>(c.key));
    Open f(kStartDialog);
    f.Focus(c.focus);
    EXPECT_EQ(f.dialog.TakesKey(c.key), c.taken);
    EXPECT_EQ(f.dialog.UserKey(c.key), c.taken);
    EXPECT_EQ(f.proc.commands, c.commands);
  }
}

TEST(DialogKeys, CheckBoxesToggleOnlyWhenAutomatic) {
  Open f(kInterruptsDialog);
  f.Focus(kIdGie);  // CHECKBOX: the page decides
  f.dialog.UserKey(DialogKey::kSpace);
  EXPECT_FALSE(f.dialog.IsButtonChecked(kIdGie));
  f.Focus(kIdEeie);  // AUTOCHECKBOX
  f.dialog.UserKey(DialogKey::kSpace);
  EXPECT_TRUE(f.dialog.IsButtonChecked(kIdEeie));
  f.dialog.UserKey(DialogKey::kSpace);
  EXPECT_FALSE(f.dialog.IsButtonChecked(kIdEeie));
  EXPECT_EQ(f.proc.commands, (std::vector<int>{kIdGie, kIdEeie, kIdEeie}));
}

TEST(DialogKeys, AnArrowSelectsTheRadioButtonItLandsOn) {
  Open f(kInterruptsDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdInternalClock);
    d.CheckRadioButton(kIdLowToHigh, kIdHighToLow, kIdLowToHigh);
  });
  f.Focus(kIdInternalClock);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kDown));
  EXPECT_EQ(f.FocusId(), kIdPinClock);
  EXPECT_TRUE(f.dialog.IsButtonChecked(kIdPinClock));
  EXPECT_FALSE(f.dialog.IsButtonChecked(kIdInternalClock));
  // The group ends at the next first-of-group: the arrows wrap inside it.
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kRight));
  EXPECT_EQ(f.FocusId(), kIdInternalClock);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kUp));
  EXPECT_EQ(f.FocusId(), kIdPinClock);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kLeft));
  EXPECT_EQ(f.FocusId(), kIdInternalClock);
  EXPECT_TRUE(
      f.dialog.IsButtonChecked(kIdLowToHigh));  // the other group is left be
  EXPECT_EQ(f.proc.commands, (std::vector<int>{kIdPinClock, kIdInternalClock,
                                               kIdPinClock, kIdInternalClock}));

  // On a check box or a button the arrows move the focus, like Tab.
  f.Focus(kIdEeie);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kDown));
  EXPECT_EQ(f.FocusId(), kIdT0ie);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kLeft));
  EXPECT_EQ(f.FocusId(), kIdEeie);
  f.Focus(kIdBack);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kRight));
  EXPECT_EQ(f.FocusId(), 2);
  EXPECT_EQ(f.proc.commands.size(), 4u);
}

TEST(DialogKeys, ArrowsSkipDisabledRadioButtonsAndStayWithoutAnother) {
  Open f(kPrescalerDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdTmr0Rates[0], kIdTmr0Rates[7], kIdTmr0Rates[0]);
    d.EnableItem(kIdTmr0Rates[1], false);
  });
  f.Focus(kIdTmr0Rates[0]);
  f.dialog.UserKey(DialogKey::kDown);
  EXPECT_EQ(f.FocusId(), kIdTmr0Rates[2]);
  EXPECT_TRUE(f.dialog.IsButtonChecked(kIdTmr0Rates[2]));
  f.dialog.UserKey(DialogKey::kUp);
  EXPECT_EQ(f.FocusId(), kIdTmr0Rates[0]);
  EXPECT_EQ(f.proc.commands,
            (std::vector<int>{kIdTmr0Rates[2], kIdTmr0Rates[0]}));

  // The only enabled button of its group: taken, nothing happens.
  for (int id = kIdTmr0Rates[1]; id <= kIdTmr0Rates[7]; ++id)
    f.dialog.EnableItem(id, false);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kDown));
  EXPECT_EQ(f.FocusId(), kIdTmr0Rates[0]);
  EXPECT_EQ(f.proc.commands.size(), 2u);
}

TEST(DialogKeys, ArrowsInEditsListsAndComboBoxesAreTheirOwn) {
  Open start(kStartDialog);
  Open tasks(kTasksDialog);
  const struct {
    Open* open;
    int focus;
  } cases[] = {
      {&start, kIdFileName}, {&start, kIdLanguage}, {&tasks, kIdTaskListBox}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    c.open->Focus(c.focus);
    for (DialogKey key : {DialogKey::kUp, DialogKey::kDown, DialogKey::kLeft,
                          DialogKey::kRight}) {
      EXPECT_FALSE(c.open->dialog.UserKey(key));
      EXPECT_EQ(c.open->FocusId(), c.focus);
    }
    // These are the dialog's wherever the focus is.
    EXPECT_TRUE(c.open->dialog.TakesKey(DialogKey::kTab));
    EXPECT_TRUE(c.open->dialog.TakesKey(DialogKey::kShiftTab));
    EXPECT_TRUE(c.open->dialog.TakesKey(DialogKey::kEnter));
    EXPECT_TRUE(c.open->dialog.TakesKey(DialogKey::kEscape));
  }
}

TEST(DialogKeys, AnEndedDialogTakesNoKey) {
  Open f(kStartDialog);
  f.Focus(kIdUseInterrupt);
  f.dialog.End(2);
  for (DialogKey key : {DialogKey::kTab, DialogKey::kSpace, DialogKey::kEnter,
                        DialogKey::kEscape, DialogKey::kDown}) {
    EXPECT_FALSE(f.dialog.TakesKey(key));
    EXPECT_FALSE(f.dialog.UserKey(key));
  }
  EXPECT_FALSE(f.dialog.UserMnemonic('n'));
  EXPECT_EQ(f.FocusId(), kIdUseInterrupt);
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(DialogMnemonics, PressButtonsWhereverTheFocusIs) {
  struct Case {
    int dialog;
    char letter;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {kTasksDialog, 'n', {kIdNext}},  {kTasksDialog, 'N', {kIdNext}},
      {kTasksDialog, 'b', {kIdBack}},  {kFinishDialog, 'f', {kIdOk}},
      {kFinishDialog, 'B', {kIdBack}}, {kStartDialog, 'n', {kIdNext}},
      {kStartDialog, 'b', {}},  // no Back on the first page
      {kStartDialog, 'x', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dialog << " Alt+" << c.letter);
    Open f(c.dialog);
    const int focus = f.FocusId();
    EXPECT_EQ(f.dialog.UserMnemonic(c.letter), !c.commands.empty());
    EXPECT_EQ(f.proc.commands, c.commands);
    EXPECT_EQ(f.FocusId(), focus) << "a push button leaves the focus be";
  }
  // A disabled button's letter does nothing.
  Open tasks(kTasksDialog, [](Dialog& d) { d.EnableItem(kIdNext, false); });
  EXPECT_FALSE(tasks.dialog.UserMnemonic('n'));
  EXPECT_TRUE(tasks.proc.commands.empty());
}

// A dialog of our own to reach the mnemonic cases the templates lack.
constexpr ControlTemplate kMnemonicControls[] = {
    {ControlKind::kLText, -1, "&Label:", {4, 4, 30, 8}},
    {ControlKind::kEditText, 10, "", {40, 4, 60, 14}, kBorder},
    {ControlKind::kAutoCheckBox, 11, "&Wide", {4, 24, 60, 10}},
    {ControlKind::kAutoRadioButton, 12, "&One", {4, 40, 60, 10}, kFirstOfGroup},
    {ControlKind::kAutoRadioButton, 13, "&Two", {4, 52, 60, 10}},
    {ControlKind::kGroupBox, -1, "&Group", {0, 70, 100, 30}},
    {ControlKind::kCheckBox, 14, "&Plain", {4, 80, 60, 10}},
    {ControlKind::kDefPushButton, 1, "OK", {120, 4, 50, 14}},
};
constexpr DialogTemplate kMnemonicDialog{
    9000, "Mnemonics", {0, 0, 180, 110}, kMnemonicControls};

TEST(DialogMnemonics, FocusAndClickChecksAndLeadOnFromLabels) {
  Open f(kMnemonicDialog, nullptr);
  f.Focus(1);
  EXPECT_TRUE(f.dialog.UserMnemonic('w'));
  EXPECT_EQ(f.FocusId(), 11);
  EXPECT_TRUE(f.dialog.IsButtonChecked(11));
  EXPECT_TRUE(f.dialog.UserMnemonic('T'));
  EXPECT_EQ(f.FocusId(), 13);
  EXPECT_TRUE(f.dialog.IsButtonChecked(13));
  EXPECT_FALSE(f.dialog.IsButtonChecked(12));
  // A plain check box is focused and clicked; the page decides its state.
  EXPECT_TRUE(f.dialog.UserMnemonic('p'));
  EXPECT_EQ(f.FocusId(), 14);
  EXPECT_FALSE(f.dialog.IsButtonChecked(14));
  // A label's or frame's letter leads to the control after it.
  const uint64_t moves = f.dialog.FocusMoves();
  EXPECT_TRUE(f.dialog.UserMnemonic('l'));
  EXPECT_EQ(f.FocusId(), 10);
  EXPECT_GT(f.dialog.FocusMoves(), moves) << "the edit is entered";
  EXPECT_TRUE(f.dialog.UserMnemonic('g'));
  EXPECT_EQ(f.FocusId(), 14);
  EXPECT_EQ(f.proc.commands, (std::vector<int>{11, 13, 14}));
}

// A letter typed without Alt is a mnemonic only where the procedure asked
// for it, and only while the focus is on a control that takes no text.
TEST(DialogMnemonics, PlainLettersCountOnlyWhereTheProcedureSaysSo) {
  Open page(kMnemonicDialog, nullptr);
  page.Focus(1);
  EXPECT_FALSE(page.dialog.TakesLetter('w'));
  EXPECT_FALSE(page.dialog.UserLetter('w'));
  EXPECT_FALSE(page.dialog.IsButtonChecked(11));

  Open box(kMnemonicDialog, [](Dialog& d) { d.SetPlainMnemonics(true); });
  box.Focus(1);  // on the OK button
  EXPECT_TRUE(box.dialog.TakesLetter('W'));
  EXPECT_FALSE(box.dialog.TakesLetter('x')) << "no caption marks it";
  EXPECT_TRUE(box.dialog.UserLetter('W'));
  EXPECT_EQ(box.FocusId(), 11);
  EXPECT_TRUE(box.dialog.IsButtonChecked(11));
  // In the edit a letter is text.
  box.Focus(10);
  EXPECT_FALSE(box.dialog.TakesLetter('p'));
  EXPECT_FALSE(box.dialog.UserLetter('p'));
  EXPECT_EQ(box.proc.commands, std::vector<int>{11});
}

// A procedure may open its dialog with the focus elsewhere than on the
// first tab stop, e.g. on a box's default button.
TEST(DialogFocus, TheProcedureCanPutTheFocusOnAControlWhenItOpens) {
  Open f(kMnemonicDialog, [](Dialog& d) { d.SetFocusItem(1); });
  EXPECT_EQ(f.FocusId(), 1);
  EXPECT_EQ(f.dialog.EnterTarget(), f.dialog.IndexOf(1));
  // A control that takes no focus, or a disabled one, is ignored.
  Open label(kMnemonicDialog, [](Dialog& d) {
    d.EnableItem(14, false);
    d.SetFocusItem(14);
    d.SetFocusItem(-1);
  });
  EXPECT_EQ(label.FocusId(), 10);
  const uint64_t moves = f.dialog.FocusMoves();
  f.dialog.SetFocusItem(13);
  EXPECT_EQ(f.FocusId(), 13);
  EXPECT_GT(f.dialog.FocusMoves(), moves);
}

}  // namespace
}  // namespace brisk

namespace brisk {
namespace {

// The default look and what Enter presses follow the focus: a push button
// while it has the focus, the default button otherwise.
TEST(DialogDefaultButton, GoesWithTheFocusedPushButtonAndBack) {
  struct Case {
    int focus;
    int look;   // DefaultLook, as a control number
    int enter;  // EnterTarget, as a control number
  };
  const Case cases[] = {
      {kIdFileName, kIdNext, kIdNext},
      {kIdBrowseFile, kIdBrowseFile, kIdBrowseFile},
      {kIdUseTask, kIdNext, kIdNext},
      {kIdLanguage, kIdNext, kIdNext},
      {kIdNext, kIdNext, kIdNext},
      {kIdCancel, kIdCancel, kIdCancel},
      {kIdAbout, kIdAbout, kIdAbout},
  };
  TestDialog f(kStartDialog, [](Dialog& d) { d.AddString(kIdLanguage, "C"); });
  const auto id = [&f](int index) {
    return index < 0 ? -1 : f.dialog.Control(index).tmpl->id;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    f.Focus(c.focus);
    EXPECT_EQ(id(f.dialog.DefaultLook()), c.look);
    EXPECT_EQ(id(f.dialog.EnterTarget()), c.enter);
    // EnterTarget is what Enter does.
    f.proc.commands.clear();
    f.proc.on_command = nullptr;
    f.dialog.UserKey(DialogKey::kEnter);
    EXPECT_EQ(f.proc.commands, (std::vector<int>{c.enter}));
  }
}

TEST(DialogDefaultButton, EnterPressesNothingWhileTheDefaultIsDisabled) {
  TestDialog f(kTaskNameDialog, [](Dialog& d) { d.EnableItem(kIdOk, false); });
  EXPECT_EQ(f.FocusId(), kIdTaskName);
  EXPECT_EQ(f.dialog.EnterTarget(), -1);
  EXPECT_EQ(f.dialog.DefaultLook(), f.dialog.IndexOf(kIdOk));
  f.dialog.UserKey(DialogKey::kEnter);
  EXPECT_TRUE(f.proc.commands.empty());
  f.Focus(kIdCancel);
  EXPECT_EQ(f.dialog.EnterTarget(), f.dialog.IndexOf(kIdCancel));
}

TEST(DialogFocus, EnteringAnEditByKeySelectsItsTextThatIsAnEditsToChange) {
  struct Case {
    int dialog;
    int control;
    bool selects;
  };
  const Case cases[] = {
      {kTaskNameDialog, kIdTaskName, true},
      {kStartDialog, kIdFileName, true},
      {kStartDialog, kIdLanguage, true},  // the combo box's edit field
      {kStartDialog, kIdUseTask, false},
      {kFinishDialog, kIdSummary, false},  // multi-line and read-only
      {kTasksDialog, kIdTaskListBox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    TestDialog f(c.dialog);
    EXPECT_EQ(f.dialog.SelectsTextOnEntry(f.dialog.IndexOf(c.control)),
              c.selects);
  }
}

// The language box's list, as Alt+Down or F4 open it in the terminal.
struct Languages : TestDialog {
  Languages()
      : TestDialog(kStartDialog, [](Dialog& d) {
          for (const char* row :
               {"C (Tarn dialect)", "Asm (MPASM dialect)", "Third"}) {
            d.AddString(kIdLanguage, row);
          }
          d.SetCurSel(kIdLanguage, 0);
        }) {
    Focus(kIdLanguage);
  }
  int combo() const { return dialog.IndexOf(kIdLanguage); }
};

TEST(DialogDropDown, OpensOnlyOnAComboBoxWithRows) {
  Languages f;
  EXPECT_TRUE(f.dialog.TakesKey(DialogKey::kDropDown));
  f.Focus(kIdFileName);
  EXPECT_FALSE(f.dialog.UserKey(DialogKey::kDropDown));
  EXPECT_EQ(f.dialog.DroppedList(), -1);
  TestDialog empty(kStartDialog);
  empty.Focus(kIdLanguage);
  EXPECT_FALSE(empty.dialog.UserKey(DialogKey::kDropDown));
  f.Focus(kIdLanguage);
  f.dialog.EnableItem(kIdLanguage, false);
  EXPECT_FALSE(f.dialog.TakesKey(DialogKey::kDropDown));
}

TEST(DialogDropDown, TheKeysWorkTheOpenList) {
  struct Case {
    const char* what;
    std::vector<DialogKey> keys;  // after the list opened on row 0
    int highlight;                // -1 also when closed
    bool open;
    int selection;
    int focus;  // control number
  };
  using K = DialogKey;
  const Case cases[] = {
      {"opens on the selected row", {}, 0, true, 0, kIdLanguage},
      {"Down moves the highlight only",
       {K::kDown, K::kDown},
       2,
       true,
       0,
       kIdLanguage},
      {"at the end it stays",
       {K::kDown, K::kDown, K::kDown},
       2,
       true,
       0,
       kIdLanguage},
      {"Up at the top stays", {K::kUp}, 0, true, 0, kIdLanguage},
      {"Enter takes it", {K::kDown, K::kEnter}, -1, false, 1, kIdLanguage},
      {"so does Alt+Down again",
       {K::kDown, K::kDropDown},
       -1,
       false,
       1,
       kIdLanguage},
      {"Escape changes nothing",
       {K::kDown, K::kEscape},
       -1,
       false,
       0,
       kIdLanguage},
      {"Tab takes it and moves on", {K::kDown, K::kTab}, -1, false, 1, kIdNext},
      {"Space and Left are not the list's",
       {K::kSpace, K::kLeft},
       0,
       true,
       0,
       kIdLanguage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Languages f;
    ASSERT_TRUE(f.dialog.UserKey(K::kDropDown));
    for (DialogKey key : c.keys) f.dialog.UserKey(key);
    EXPECT_EQ(f.dialog.DroppedList() >= 0, c.open);
    EXPECT_EQ(f.dialog.DropHighlight(), c.highlight);
    EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), c.selection);
    EXPECT_EQ(f.FocusId(), c.focus);
    // Neither Enter nor Escape reached the page while the list was open.
    EXPECT_TRUE(f.proc.commands.empty());
    EXPECT_FALSE(f.dialog.Ended());
  }
}

TEST(DialogDropDown, TypedTextMatchingNoRowHighlightsNone) {
  Languages f;
  f.dialog.UserEdit(f.combo(), "Pascal");
  EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), -1);
  f.dialog.UserKey(DialogKey::kDropDown);
  EXPECT_EQ(f.dialog.DropHighlight(), -1);
  // Enter with nothing highlighted keeps what was typed.
  f.dialog.UserKey(DialogKey::kEnter);
  EXPECT_EQ(f.dialog.GetItemText(kIdLanguage), "Pascal");
  EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), -1);
  // Typing into the field while the list is open follows the rows.
  f.dialog.UserKey(DialogKey::kDropDown);
  f.dialog.UserEdit(f.combo(), "Third");
  EXPECT_EQ(f.dialog.DropHighlight(), 2);
  f.dialog.UserKey(DialogKey::kDown);
  EXPECT_EQ(f.dialog.DropHighlight(), 2);
  f.dialog.UserHighlight(1);
  f.dialog.UserHighlight(7);  // no such row
  EXPECT_EQ(f.dialog.DropHighlight(), 1);
}

TEST(DialogDropDown, AnythingThatMovesTheFocusClosesItWithoutAChoice) {
  struct Case {
    const char* what;
    std::function<void(Languages&)> act;
    int selection;
  };
  const Case cases[] = {
      {"a mnemonic", [](Languages& f) { f.dialog.UserMnemonic('n'); }, 0},
      {"a click elsewhere",
       [](Languages& f) { f.dialog.UserFocus(f.dialog.IndexOf(kIdUseTask)); },
       0},
      {"a click on a row",
       [](Languages& f) { f.dialog.UserSelect(f.combo(), 2); }, 2},
      {"the close box", [](Languages& f) { f.dialog.UserEscape(); }, 0},
      {"the box disabled by the page",
       [](Languages& f) {
         f.proc.on_command = [](Dialog& d, int) {
           d.EnableItem(kIdLanguage, false);
         };
         f.dialog.UserClick(f.dialog.IndexOf(kIdUseTask));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Languages f;
    f.dialog.UserKey(DialogKey::kDropDown);
    f.dialog.UserKey(DialogKey::kDown);
    c.act(f);
    EXPECT_EQ(f.dialog.DroppedList(), -1);
    EXPECT_EQ(f.dialog.DropHighlight(), -1);
    EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), c.selection);
  }
}

}  // namespace
}  // namespace brisk
