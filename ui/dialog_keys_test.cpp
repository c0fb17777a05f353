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

using testing::TestDialog;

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
            (std::vector<int>{4791, 4844, 4792, 4793, 4797, 4884, 4796, 2, 4798,
                              4791}));
  EXPECT_EQ(start.Walk(DialogKey::kShiftTab, 3),
            (std::vector<int>{4791, 4798, 2}));

  // A radio group is one stop, entered at its selected button.
  Open timers(kTimersDialog,
              [](Dialog& d) { d.CheckRadioButton(4873, 4874, 4874); });
  EXPECT_EQ(
      timers.Walk(DialogKey::kTab, 17),
      (std::vector<int>{4868, 4871, 4877, 4880, 4869, 4874, 4878, 4881, 4870,
                        4875, 4879, 4883, 4882, 4796, 4795, 2, 4868}));
  EXPECT_TRUE(start.proc.commands.empty());
  EXPECT_TRUE(timers.proc.commands.empty());
}

TEST(DialogFocus, OpensPastWhatTheProcedureDisabledAndOnNothingWithoutStops) {
  Open tasks(kTasksDialog, [](Dialog& d) { d.EnableItem(4818, false); });
  EXPECT_EQ(tasks.FocusId(), 4704);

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
    for (int id : {4772, 4778, 4779}) d.EnableItem(id, false);
  });
  EXPECT_EQ(f.Walk(DialogKey::kTab, 7),
            (std::vector<int>{4771, 4773, 4780, 4774, 4776, 4775, 4886}));

  // The procedure disables the focused control: the focus moves on, as
  // from the keyboard.
  f.proc.on_command = [](Dialog& d, int id) {
    if (id == 4775) d.EnableItem(4775, false);
  };
  f.Focus(4775);
  const uint64_t moves = f.dialog.FocusMoves();
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kSpace));
  EXPECT_EQ(f.FocusId(), 4886);
  EXPECT_GT(f.dialog.FocusMoves(), moves);

  // Disabled and enabled again within one command: the focus stays.
  f.proc.on_command = [](Dialog& d, int id) {
    d.EnableItem(id, false);
    d.EnableItem(id, true);
  };
  f.Focus(4774);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kSpace));
  EXPECT_EQ(f.FocusId(), 4774);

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
  Open f(kStartDialog, [](Dialog& d) { d.EnableItem(4797, false); });
  const uint64_t moves = f.dialog.FocusMoves();
  const uint64_t revision = f.dialog.Revision();
  f.dialog.UserFocus(f.dialog.IndexOf(4792));
  EXPECT_EQ(f.FocusId(), 4792);
  EXPECT_GT(f.dialog.Revision(), revision) << "the focus is drawn";
  // Not a move of the dialog's: an edit clicked into keeps its cursor.
  EXPECT_EQ(f.dialog.FocusMoves(), moves);
  f.dialog.UserFocus(f.dialog.IndexOf(4797));  // disabled
  f.dialog.UserFocus(f.dialog.IndexOf(4885));  // a label
  f.dialog.UserFocus(-1);
  f.dialog.UserFocus(f.dialog.ControlCount());
  EXPECT_EQ(f.FocusId(), 4792);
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
      {4792, DialogKey::kSpace, true, {4792}},
      {4844, DialogKey::kSpace, true, {4844}},
      {4798, DialogKey::kSpace, true, {4798}},
      // Enter presses a focused push button, else the default button.
      {4798, DialogKey::kEnter, true, {4798}},
      {4791, DialogKey::kEnter, true, {4796}},
      {4792, DialogKey::kEnter, true, {4796}},
      {4884, DialogKey::kEnter, true, {4796}},
      {4791, DialogKey::kEscape, true, {2}},
      {4792, DialogKey::kEscape, true, {2}},
      // Space in an edit or a combo box is text, not a click.
      {4791, DialogKey::kSpace, false, {}},
      {4884, DialogKey::kSpace, false, {}},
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
  f.Focus(4771);  // CHECKBOX: the page decides
  f.dialog.UserKey(DialogKey::kSpace);
  EXPECT_FALSE(f.dialog.IsButtonChecked(4771));
  f.Focus(4772);  // AUTOCHECKBOX
  f.dialog.UserKey(DialogKey::kSpace);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4772));
  f.dialog.UserKey(DialogKey::kSpace);
  EXPECT_FALSE(f.dialog.IsButtonChecked(4772));
  EXPECT_EQ(f.proc.commands, (std::vector<int>{4771, 4772, 4772}));
}

TEST(DialogKeys, AnArrowSelectsTheRadioButtonItLandsOn) {
  Open f(kInterruptsDialog, [](Dialog& d) {
    d.CheckRadioButton(4778, 4779, 4778);
    d.CheckRadioButton(4780, 4781, 4780);
  });
  f.Focus(4778);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kDown));
  EXPECT_EQ(f.FocusId(), 4779);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4779));
  EXPECT_FALSE(f.dialog.IsButtonChecked(4778));
  // The group ends at the next first-of-group: the arrows wrap inside it.
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kRight));
  EXPECT_EQ(f.FocusId(), 4778);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kUp));
  EXPECT_EQ(f.FocusId(), 4779);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kLeft));
  EXPECT_EQ(f.FocusId(), 4778);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4780));  // the other group is left be
  EXPECT_EQ(f.proc.commands, (std::vector<int>{4779, 4778, 4779, 4778}));

  // On a check box or a button the arrows move the focus, like Tab.
  f.Focus(4772);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kDown));
  EXPECT_EQ(f.FocusId(), 4773);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kLeft));
  EXPECT_EQ(f.FocusId(), 4772);
  f.Focus(4795);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kRight));
  EXPECT_EQ(f.FocusId(), 2);
  EXPECT_EQ(f.proc.commands.size(), 4u);
}

TEST(DialogKeys, ArrowsSkipDisabledRadioButtonsAndStayWithoutAnother) {
  Open f(kPrescalerDialog, [](Dialog& d) {
    d.CheckRadioButton(4834, 4841, 4834);
    d.EnableItem(4835, false);
  });
  f.Focus(4834);
  f.dialog.UserKey(DialogKey::kDown);
  EXPECT_EQ(f.FocusId(), 4836);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4836));
  f.dialog.UserKey(DialogKey::kUp);
  EXPECT_EQ(f.FocusId(), 4834);
  EXPECT_EQ(f.proc.commands, (std::vector<int>{4836, 4834}));

  // The only enabled button of its group: taken, nothing happens.
  for (int id = 4835; id <= 4841; ++id) f.dialog.EnableItem(id, false);
  EXPECT_TRUE(f.dialog.UserKey(DialogKey::kDown));
  EXPECT_EQ(f.FocusId(), 4834);
  EXPECT_EQ(f.proc.commands.size(), 2u);
}

TEST(DialogKeys, ArrowsInEditsListsAndComboBoxesAreTheirOwn) {
  Open start(kStartDialog);
  Open tasks(kTasksDialog);
  const struct {
    Open* open;
    int focus;
  } cases[] = {{&start, 4791}, {&start, 4884}, {&tasks, 4818}};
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
  f.Focus(4792);
  f.dialog.End(2);
  for (DialogKey key : {DialogKey::kTab, DialogKey::kSpace, DialogKey::kEnter,
                        DialogKey::kEscape, DialogKey::kDown}) {
    EXPECT_FALSE(f.dialog.TakesKey(key));
    EXPECT_FALSE(f.dialog.UserKey(key));
  }
  EXPECT_FALSE(f.dialog.UserMnemonic('n'));
  EXPECT_EQ(f.FocusId(), 4792);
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

}  // namespace
}  // namespace brisk
