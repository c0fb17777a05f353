/*
 * Drives a Dialog directly, without a front end, and checks the state it ends up in. The fixture
 * builds the dialog from a template. Tests then act as the procedure, through calls that take
 * control numbers, or as the user, through the User... calls, which take control indices, with
 * IndexOf leading from one to the other. What happened is read back from the controls, from the
 * commands a RecordingProc collected, and from Revision, which rises when something visible
 * changes. Opening does not run the procedure's OnInit, so a test that relies on on_init must set
 * it and then call Init itself. Table tests open a new dialog for each row, but the procedure
 * object stays the same, so its commands have to be cleared where a row compares them.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/templates.h"
#include "testing/test_dialog.h"

namespace brisk {
namespace {

using K = ControlKind;

// No default button; a radio group that begins after a control of another
// kind without being marked; mnemonics with "&&".
constexpr ControlTemplate kMixedControls[] = {
    {K::kAutoRadioButton, 10, "&One", {0, 0, 10, 10}, kFirstOfGroup},
    {K::kAutoRadioButton, 11, "T&wo", {0, 10, 10, 10}},
    {K::kAutoRadioButton, 12, "Three", {0, 20, 10, 10}},
    {K::kCheckBox, 20, "Fish && &Chips", {0, 30, 10, 10}},
    {K::kAutoRadioButton, 13, "Four", {0, 40, 10, 10}},
    {K::kAutoRadioButton, 14, "Five", {0, 50, 10, 10}},
    {K::kPushButton, 30, "&Apply", {0, 60, 10, 10}},
    {K::kEditText, 40, "", {0, 70, 10, 10}, kBorder},
    {K::kLText, kIdNone, "Label", {0, 80, 10, 10}},
    {K::kPushButton, 31, "A&&B", {0, 90, 10, 10}},
};
// Index and number differ here: indices 0 to 2 hold 10 to 12, index 3 the check box 20, and
// indices 4 and 5 hold 13 and 14. Tests below use both, so inserting or moving a row changes what
// their indices and expected group ranges mean.
constexpr DialogTemplate kMixed{1, "Mixed", {0, 0, 100, 100}, kMixedControls};

constexpr ControlTemplate kLabelsOnlyControls[] = {
    {K::kLText, kIdNone, "a", {0, 0, 10, 10}},
    {K::kGroupBox, kIdNone, "b", {0, 0, 10, 10}},
};
// Nothing in this dialog can take the focus, which makes it the case where the tab order is empty
// and the answer is -1.
constexpr DialogTemplate kLabelsOnly{
    2, "Labels", {0, 0, 100, 100}, kLabelsOnlyControls};

// Holds one dialog at a time together with the procedure it talks to. Opening another dialog
// destroys the one before, so a reference returned by an earlier Open must not be used after the
// next one.
class DialogTest : public ::testing::Test {
 protected:
  // Builds the dialog without an owner and without calling Init. The procedure is the shared
  // proc_, so commands recorded and handlers set for an earlier dialog are still there for the new
  // one.
  Dialog& Open(const DialogTemplate& tmpl) {
    dialog_ = std::make_unique<Dialog>(tmpl, proc_, nullptr);
    return *dialog_;
  }
  Dialog& Open(int template_id) {
    const DialogTemplate* tmpl = FindTemplate(template_id);
    EXPECT_NE(tmpl, nullptr);
    return Open(*tmpl);
  }
  // Clicks by control number, as a user would click the control.
  void Click(int id) { dialog_->UserClick(dialog_->IndexOf(id)); }
  // Turns an index returned by a navigation call back into a control number. A negative index
  // means no control was found and becomes -2, the value the mnemonic table uses for "none".
  int Id(int index) const {
    return index < 0 ? -2 : dialog_->Control(index).tmpl->id;
  }

  // Declared before dialog_ so that it is destroyed after it: members go in reverse order, and the
  // dialog is built on a reference to this object.
  RecordingProc proc_;
  std::unique_ptr<Dialog> dialog_;
};

// ---- State built from the template ----

TEST_F(DialogTest, StartsFromTheTemplate) {
  // Running over all templates means a newly added one is held to the same starting state without
  // a change here.
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->id);
    Dialog& d = Open(*tmpl);
    EXPECT_EQ(&d.Template(), tmpl);
    ASSERT_EQ(d.ControlCount(), static_cast<int>(tmpl->controls.size()));
    for (int i = 0; i < d.ControlCount(); ++i) {
      const ControlState& c = d.Control(i);
      SCOPED_TRACE(i);
      EXPECT_EQ(c.tmpl, &tmpl->controls[i]);
      // For these two kinds the text is what the user enters, so it starts empty whatever the
      // template's caption says. Other kinds start out showing their caption.
      const bool content =
          c.tmpl->kind == K::kEditText || c.tmpl->kind == K::kComboBox;
      EXPECT_EQ(c.text, content ? "" : c.tmpl->caption);
      EXPECT_TRUE(c.enabled);
      EXPECT_FALSE(c.checked);
      EXPECT_TRUE(c.entries.empty());
      EXPECT_EQ(c.selection, -1);
    }
    EXPECT_FALSE(d.Ended());
    EXPECT_FALSE(d.HasPosition());
    EXPECT_EQ(d.Owner(), nullptr);
  }
  // Checked after the loop, so it covers all the templates at once: building a dialog neither
  // initialises it nor sends a command.
  EXPECT_EQ(proc_.inits, 0);
  EXPECT_TRUE(proc_.commands.empty());
}

TEST_F(DialogTest, KeepsItsOwner) {
  Dialog& page = Open(kStartDialog);
  RecordingProc about_proc;
  // The box has its own procedure, so nothing it does could land in the page's records. It is a
  // local, so it goes away before the page it points to, which the fixture holds until the test is
  // over.
  Dialog about(*FindTemplate(kAboutDialog), about_proc, &page);
  EXPECT_EQ(about.Owner(), &page);
}

TEST_F(DialogTest, InitRunsTheProcedureOnce) {
  Dialog& d = Open(kStartDialog);
  // Setting the handler after Open is early enough, because Init is what calls it. The second Init
  // must return without running it again.
  proc_.on_init = [](Dialog& dialog) { dialog.SetItemText(kIdCancel, "Exit"); };
  d.Init();
  d.Init();
  EXPECT_EQ(proc_.inits, 1);
  EXPECT_EQ(d.GetItemText(kIdCancel), "Exit");
}

// kIdNone is the hard case: the Start dialog really has a control with that number, yet a lookup
// by it must find nothing. Otherwise setting an item by kIdNone would change whichever label came
// first. 9999 stands for a number no control has.
TEST_F(DialogTest, UnknownNumbersAreIgnoredAndReadEmpty) {
  Dialog& d = Open(kStartDialog);  // has a kIdNone label, "File name:"
  const uint64_t before = d.Revision();
  for (int id : {kIdNone, 9999}) {
    SCOPED_TRACE(id);
    d.SetItemText(id, "x");
    d.CheckButton(id, true);
    // The range from id to id holds just the unknown number, so there is no button to check or to
    // clear.
    d.CheckRadioButton(id, id, id);
    d.EnableItem(id, false);
    EXPECT_EQ(d.AddString(id, "x"), -1);
    EXPECT_EQ(d.InsertString(id, 0, "x"), -1);
    EXPECT_FALSE(d.DeleteString(id, 0));
    d.ResetContent(id);
    d.SetCurSel(id, 0);
    d.SetItemData(id, 0, 5);
    EXPECT_EQ(d.IndexOf(id), -1);
    EXPECT_EQ(d.GetItemText(id), "");
    EXPECT_FALSE(d.IsButtonChecked(id));
    EXPECT_FALSE(d.IsItemEnabled(id));
    EXPECT_EQ(d.GetCount(id), 0);
    EXPECT_EQ(d.GetString(id, 0), "");
    EXPECT_EQ(d.GetCurSel(id), -1);
    EXPECT_EQ(d.GetItemData(id, 0), 0);
  }
  // An unchanged revision shows that none of the setters above touched anything visible. The label
  // is then read by index, the way to reach a control numbered kIdNone. It would say "x" if
  // SetItemText had matched it.
  EXPECT_EQ(d.Revision(), before);
  EXPECT_EQ(d.Control(9).text, "File name:");
}

// ---- Buttons ----

TEST_F(DialogTest, ClicksApplyEachKindsSemantics) {
  struct Row {
    const char* what;
    std::vector<int> clicks;
    std::vector<int> checked_after;  // every other button is unchecked
  };
  // The rows name controls of the Interrupts dialog. In "groups are independent" three radio
  // buttons of three groups are clicked, and all three stay checked. In "radio clears the rest of
  // its group" the first click checks kIdInternalClock and the second moves the check to
  // kIdPinClock.
  const Row rows[] = {
      {"plain check box waits for the procedure", {kIdGie}, {}},
      {"auto check box toggles", {kIdEeie}, {kIdEeie}},
      {"auto check box toggles back", {kIdEeie, kIdEeie}, {}},
      {"radio selects itself", {kIdPinClock}, {kIdPinClock}},
      {"radio clears the rest of its group",
       {kIdInternalClock, kIdPinClock},
       {kIdPinClock}},
      {"radio clicked again stays selected",
       {kIdPinClock, kIdPinClock},
       {kIdPinClock}},
      {"groups are independent",
       {kIdPinClock, kIdHighToLow, kIdRisingEdge},
       {kIdPinClock, kIdHighToLow, kIdRisingEdge}},
      {"later group member back to first",
       {kIdHighToLow, kIdLowToHigh},
       {kIdLowToHigh}},
      {"push buttons check nothing", {kIdNext, kIdBack, kIdCancel}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The procedure outlives the dialog of each row, so commands from the row before would
    // otherwise be counted in this one.
    proc_.commands.clear();
    Dialog& d = Open(kInterruptsDialog);
    for (int id : row.clicks) Click(id);
    // One click sends one command, also when it changes no check mark: a radio button that was
    // already selected and a plain check box report like the others.
    EXPECT_EQ(proc_.commands, row.clicks);
    for (int i = 0; i < d.ControlCount(); ++i) {
      const int id = d.Control(i).tmpl->id;
      const bool expected =
          std::find(row.checked_after.begin(), row.checked_after.end(), id) !=
          row.checked_after.end();
      // Walks all controls rather than just the clicked ones, so a stray check elsewhere fails
      // too. Labels and frames numbered kIdNone read as unchecked, which is also what is expected
      // of them.
      EXPECT_EQ(d.IsButtonChecked(id), expected) << id;
    }
  }
}

// A procedure may read the button states inside OnCommand and must find the new ones there. The
// handler records, for each command, whether the clicked button and its partner are checked at
// that moment.
TEST_F(DialogTest, AutomaticButtonsChangeBeforeTheCommandArrives) {
  Open(kInterruptsDialog);
  std::vector<std::pair<bool, bool>> seen;  // (clicked one, its partner)
  proc_.on_command = [&](Dialog& dialog, int id) {
    // For the two clock buttons the partner is the other button of the group, which must already
    // be cleared. For the check box kIdEeie it is another check box, which must not be affected.
    const int partner = id == kIdEeie       ? kIdRbie
                        : id == kIdPinClock ? kIdInternalClock
                                            : kIdPinClock;
    seen.emplace_back(dialog.IsButtonChecked(id),
                      dialog.IsButtonChecked(partner));
  };
  Click(kIdInternalClock);
  Click(kIdPinClock);
  Click(kIdEeie);
  // The second pair is the telling one. kIdInternalClock was checked by the first click, so if the
  // command came before the change, the click on kIdPinClock would record {false, true}.
  const std::vector<std::pair<bool, bool>> expected = {
      {true, false}, {true, false}, {true, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(DialogTest, PlainCheckBoxChangesOnlyWhenTheProcedureChecksIt) {
  Dialog& d = Open(kPortsDialog);
  // The toggle is the procedure's own work: it reads the present state and sets the opposite. The
  // first click on pin 0 therefore checks it and the last one clears it, while pin 1 stays as it
  // was because the handler passes it over.
  proc_.on_command = [](Dialog& dialog, int id) {
    if (id == kIdPortAPins[0])
      dialog.CheckButton(id, !dialog.IsButtonChecked(id));
  };
  Click(kIdPortAPins[0]);
  Click(kIdPortAPins[1]);  // the procedure ignores this one
  EXPECT_TRUE(d.IsButtonChecked(kIdPortAPins[0]));
  EXPECT_FALSE(d.IsButtonChecked(kIdPortAPins[1]));
  Click(kIdPortAPins[0]);
  EXPECT_FALSE(d.IsButtonChecked(kIdPortAPins[0]));
  // The ignored pin's command is in the list as well: the click was delivered, it just had no
  // effect on the check mark.
  EXPECT_EQ(proc_.commands, (std::vector<int>{kIdPortAPins[0], kIdPortAPins[1],
                                              kIdPortAPins[0]}));
}

TEST_F(DialogTest, DisabledControlsIgnoreInput) {
  Dialog& d = Open(kStartDialog);
  // The language box gets a row so that the selection and the matching text tried below would be
  // valid if the box were enabled. Without it they would fail for lack of a row and prove nothing
  // about disabling.
  proc_.on_init = [](Dialog& dialog) {
    dialog.AddString(kIdLanguage, "C");
    for (int id : {kIdFileName, kIdUseInterrupt, kIdLanguage, kIdBrowseFile})
      dialog.EnableItem(id, false);
  };
  d.Init();
  Click(kIdUseInterrupt);
  Click(kIdBrowseFile);
  d.UserEdit(d.IndexOf(kIdFileName), "typed");
  // Typing the exact text of a row would also select that row, so the check on GetCurSel further
  // down covers this call as well as the UserSelect after it.
  d.UserEdit(d.IndexOf(kIdLanguage), "C");
  d.UserSelect(d.IndexOf(kIdLanguage), 0);
  EXPECT_TRUE(proc_.commands.empty());
  EXPECT_FALSE(d.IsButtonChecked(kIdUseInterrupt));
  EXPECT_EQ(d.GetItemText(kIdFileName), "");
  EXPECT_EQ(d.GetItemText(kIdLanguage), "");
  EXPECT_EQ(d.GetCurSel(kIdLanguage), -1);

  // The Start dialog is gone from here on, and d with it. The same refusal is now checked for a
  // radio button. The last expectation covers both dialogs, since the command list was not cleared
  // in between.
  Dialog& p = Open(kPrescalerDialog);
  p.EnableItem(kIdWatchdogRates[1], false);
  Click(kIdWatchdogRates[1]);
  EXPECT_FALSE(p.IsButtonChecked(kIdWatchdogRates[1]));
  EXPECT_TRUE(proc_.commands.empty());
}

TEST_F(DialogTest, ClicksOnTextsGroupsListsAndBadIndicesDoNothing) {
  Dialog& d = Open(kTasksDialog);
  const uint64_t before = d.Revision();
  // 0 is the list and 8 the label. The others are not valid indices and must be ignored rather
  // than looked up. A row of a list is chosen through UserSelect, so a plain click on the list has
  // no effect of its own.
  for (int index : {0, 8, -1, 9, 100}) d.UserClick(index);  // list, label
  EXPECT_EQ(d.Revision(), before);
  Dialog& g = Open(kInterruptsDialog);
  const uint64_t group_before = g.Revision();
  g.UserClick(15);  // group box
  EXPECT_EQ(g.Revision(), group_before);
  EXPECT_TRUE(proc_.commands.empty());
}

TEST_F(DialogTest, CheckRadioButtonWorksOnANumberRangeInclusive) {
  Dialog& d = Open(kPrescalerDialog);
  // Goes in first so that the two calls that follow could wrongly clear it. It is checked again
  // after the loop.
  d.CheckButton(kIdTmr0Rates[1], true);  // outside the range: untouched
  // Gives the second call something to undo: it must clear rate 0 as well as check rate 4, or the
  // group would show two selected buttons.
  d.CheckRadioButton(kIdWatchdogRates[0], kIdWatchdogRates[7],
                     kIdWatchdogRates[0]);
  d.CheckRadioButton(kIdWatchdogRates[0], kIdWatchdogRates[7],
                     kIdWatchdogRates[4]);
  // The loop counts through the numbers from first to last, so it relies on the eight rates having
  // consecutive numbers, as CheckRadioButton's range does.
  for (int id = kIdWatchdogRates[0]; id <= kIdWatchdogRates[7]; ++id) {
    EXPECT_EQ(d.IsButtonChecked(id), id == kIdWatchdogRates[4]) << id;
  }
  EXPECT_TRUE(d.IsButtonChecked(kIdTmr0Rates[1]));
  // Tests the upper end: a range that stopped short of its last number would leave rate 7
  // unchecked. It also has to clear rate 1, which was set by CheckButton at the top.
  d.CheckRadioButton(kIdTmr0Rates[0], kIdTmr0Rates[7],
                     kIdTmr0Rates[7]);  // the last of the range
  for (int id = kIdTmr0Rates[0]; id <= kIdTmr0Rates[7]; ++id) {
    EXPECT_EQ(d.IsButtonChecked(id), id == kIdTmr0Rates[7]) << id;
  }
  // Disabled buttons are checked too: the disabled column shows a choice.
  d.EnableItem(kIdWatchdogRates[0], false);
  d.CheckRadioButton(kIdWatchdogRates[0], kIdWatchdogRates[7],
                     kIdWatchdogRates[0]);
  EXPECT_TRUE(d.IsButtonChecked(kIdWatchdogRates[0]));
}

TEST_F(DialogTest, OnlyCheckableKindsTakeACheck) {
  Dialog& d = Open(kStartDialog);
  // One control of each kind that holds no check mark: edit, push button, combo box, label and
  // default button. The check box after the loop shows that the call does work where it applies.
  for (int id :
       {kIdFileName, kIdBrowseFile, kIdLanguage, kIdLanguageLabel, kIdNext}) {
    d.CheckButton(id, true);
    EXPECT_FALSE(d.IsButtonChecked(id)) << id;
  }
  d.CheckButton(kIdUseInterrupt, true);
  EXPECT_TRUE(d.IsButtonChecked(kIdUseInterrupt));
}

// ---- Enter and Escape ----

TEST_F(DialogTest, EnterPressesTheFocusedOrTheDefaultButton) {
  struct Row {
    const char* what;
    // A pointer rather than a template number, because kMixed belongs to this test and is passed
    // by its address.
    const DialogTemplate* tmpl;
    int focus_id;  // kIdNone: no focus
    std::vector<int> disabled;
    std::vector<int> commands;
  };
  // Three outcomes are easy to confuse. A focused push button that is enabled wins. Otherwise the
  // default button is pressed, and if it is disabled nothing is sent at all. With no default
  // button in the template, kIdOk is sent even though kMixed has no control of that number.
  const Row rows[] = {
      {"no focus", FindTemplate(kInterruptsDialog), kIdNone, {}, {kIdNext}},
      {"focused push button",
       FindTemplate(kInterruptsDialog),
       kIdBack,
       {},
       {kIdBack}},
      {"focused Cancel",
       FindTemplate(kInterruptsDialog),
       kIdCancel,
       {},
       {kIdCancel}},
      {"focused default",
       FindTemplate(kInterruptsDialog),
       kIdNext,
       {},
       {kIdNext}},
      {"focused check box",
       FindTemplate(kInterruptsDialog),
       kIdEeie,
       {},
       {kIdNext}},
      {"focused edit",
       FindTemplate(kHandlersDialog),
       kIdHandlerEdits[0],
       {},
       {kIdNext}},
      {"focused browse",
       FindTemplate(kHandlersDialog),
       kIdHandlerPickers[0],
       {},
       {kIdHandlerPickers[0]}},
      {"focused but disabled",
       FindTemplate(kInterruptsDialog),
       kIdBack,
       {kIdBack},
       {kIdNext}},
      {"disabled default",
       FindTemplate(kInterruptsDialog),
       kIdNone,
       {kIdNext},
       {}},
      {"Finish is the default",
       FindTemplate(kFinishDialog),
       kIdSummary,
       {},
       {kIdOk}},
      {"no default button", &kMixed, kIdNone, {}, {kIdOk}},
      {"no default, focused button", &kMixed, 30, {}, {30}},
      {"no default, focused edit", &kMixed, 40, {}, {kIdOk}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    proc_.commands.clear();
    Dialog& d = Open(*row.tmpl);
    for (int id : row.disabled) d.EnableItem(id, false);
    // UserEnter is told the focused control as an index and judges by that, so the rows need not
    // move the dialog's own focus. -1 says that nothing has it.
    d.UserEnter(row.focus_id == kIdNone ? -1 : d.IndexOf(row.focus_id));
    EXPECT_EQ(proc_.commands, row.commands);
    // Matters for the "focused check box" row: Enter presses Next and must not toggle the box on
    // the way. In a dialog without this control the call simply reads false.
    EXPECT_FALSE(d.IsButtonChecked(kIdEeie));
  }
}

TEST_F(DialogTest, EscapeAlwaysSendsCancel) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->id);
    proc_.commands.clear();
    Dialog& d = Open(*tmpl);
    // Escape does not depend on the Cancel button: the command is sent although the button is
    // disabled. In a template without such a button this line does nothing and the command is
    // expected all the same.
    d.EnableItem(kIdCancel, false);
    d.UserEscape();
    EXPECT_EQ(proc_.commands, std::vector<int>{kIdCancel});
  }
}

// ---- Ending ----

TEST_F(DialogTest, EndKeepsTheResultAndLaterInputIsIgnored) {
  Dialog& d = Open(kStartDialog);
  proc_.on_init = [](Dialog& dialog) { dialog.AddString(kIdLanguage, "C"); };
  // Ends the dialog on any command with that command's number as the result. If a later click or
  // Escape still got through, End would run again and Result would no longer be kIdNext.
  proc_.on_command = [](Dialog& dialog, int id) { dialog.End(id); };
  d.Init();
  Click(kIdNext);
  ASSERT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), kIdNext);
  // Taken after the dialog has ended, because ending raises the revision itself. From here on it
  // must stand still.
  const uint64_t revision = d.Revision();
  Click(kIdUseInterrupt);
  Click(kIdCancel);
  d.UserEdit(d.IndexOf(kIdFileName), "late");
  // Row 0 exists, since on_init added it, so this selection is refused because the dialog has
  // ended and not for want of a row.
  d.UserSelect(d.IndexOf(kIdLanguage), 0);
  d.UserEnter(-1);
  d.UserEscape();
  d.UserMoved({5, 5});
  EXPECT_EQ(proc_.commands, std::vector<int>{kIdNext});
  EXPECT_EQ(d.Result(), kIdNext);
  EXPECT_EQ(d.Revision(), revision);
  EXPECT_FALSE(d.IsButtonChecked(kIdUseInterrupt));
  EXPECT_EQ(d.GetItemText(kIdFileName), "");
  EXPECT_EQ(d.GetCurSel(kIdLanguage), -1);
}

// ---- Edits ----

TEST_F(DialogTest, UserEditChangesOnlyWritableEdits) {
  Dialog& d = Open(kFinishDialog);
  // Read-only binds the user, not the procedure: SetItemText still fills the field, and only the
  // typed text after it is turned away.
  d.SetItemText(kIdSummary, "summary");
  d.UserEdit(d.IndexOf(kIdSummary), "typed");  // read-only
  EXPECT_EQ(d.GetItemText(kIdSummary), "summary");

  Dialog& t = Open(kTaskNameDialog);
  t.UserEdit(t.IndexOf(kIdTaskName), "task1");
  EXPECT_EQ(t.GetItemText(kIdTaskName), "task1");
  // UserEdit takes an index. 3 is the label of this dialog and 1 its OK button, both of which
  // carry text that typing must not reach.
  t.UserEdit(3, "label");  // static text
  EXPECT_EQ(t.Control(3).text, "Task name:");
  t.UserEdit(1, "button");
  EXPECT_EQ(t.GetItemText(kIdOk), "OK");
  EXPECT_TRUE(proc_.commands.empty());
}

// An edit is judged by the whole text it would lead to, not by the characters added. AcceptsEdit
// only answers the question, while UserEdit also stores the text when the answer is yes and
// reports which it was. A refused edit leaves the old text in place.
TEST_F(DialogTest, ANumberEditTakesDigitsOnlyUpToItsLimit) {
  Dialog& d = Open(kTimersDialog);
  const int clock = d.IndexOf(kIdClock);
  d.SetItemText(kIdClock, "4000");
  EXPECT_TRUE(d.AcceptsEdit(clock, "40001"));
  EXPECT_FALSE(d.AcceptsEdit(clock, "4000k"));
  EXPECT_FALSE(d.AcceptsEdit(clock, "-4"));
  EXPECT_FALSE(d.UserEdit(clock, "4 MHz"));
  EXPECT_EQ(d.GetItemText(kIdClock), "4000");
  // With a limit of 5, "40001" just fits and "400012" is one digit too long, although both consist
  // of digits.
  d.LimitText(kIdClock, 5);
  EXPECT_TRUE(d.UserEdit(clock, "40001"));
  EXPECT_FALSE(d.UserEdit(clock, "400012"));
  EXPECT_EQ(d.GetItemText(kIdClock), "40001");
  // What the procedure sets is not cut, and can still be shortened.
  d.SetItemText(kIdClock, "1234567");
  // The field holds seven digits against a limit of 5. Six are accepted because that is shorter
  // than what is there, but going back to seven is refused because it is now longer again. Without
  // this exception the user could not delete the surplus one character at a time.
  EXPECT_TRUE(d.UserEdit(clock, "123456"));
  EXPECT_FALSE(d.UserEdit(clock, "1234567"));
  EXPECT_TRUE(d.UserEdit(clock, ""));
  // A limit counts characters, and an edit without the number style takes
  // any text.
  Dialog& t = Open(kTaskNameDialog);
  t.LimitText(kIdTaskName, 2);
  // Three bytes but two characters in UTF-8, so it fits a limit of 2. "abc" has the same number of
  // bytes and three characters, and is refused. The x also ends the hex escape; a hex digit in its
  // place would be read as part of it.
  EXPECT_TRUE(t.UserEdit(t.IndexOf(kIdTaskName), "\xC3\xA9x"));
  EXPECT_FALSE(t.UserEdit(t.IndexOf(kIdTaskName), "abc"));
  EXPECT_TRUE(proc_.commands.empty());
}

TEST_F(DialogTest, SetFocusItemMovesTheFocusAsTheKeyboardDoes) {
  Dialog& d = Open(kTimersDialog);
  const uint64_t moves = d.FocusMoves();
  d.SetFocusItem(kIdTimerPeriods[2]);
  EXPECT_EQ(d.Focus(), d.IndexOf(kIdTimerPeriods[2]));
  // Exactly one move is counted.
  EXPECT_EQ(d.FocusMoves(), moves + 1);  // so the front end selects the text
  d.EnableItem(kIdClock, false);
  d.SetFocusItem(kIdClock);  // disabled: ignored
  d.SetFocusItem(kIdNone);
  EXPECT_EQ(d.Focus(), d.IndexOf(kIdTimerPeriods[2]));
}

// ---- List boxes ----

TEST_F(DialogTest, SortedListInsertsAlphabeticallyAfterEqualEntries) {
  Dialog& d = Open(kTaskListDialog);
  struct Step {
    const char* text;
    int index;
  };
  // Without regard to case; where the names differ only in case, "B"
  // before "b" (byte order).
  const Step steps[] = {
      {"b", 0}, {"B", 0}, {"a", 0},         {"ab", 1},
      {"A", 0}, {"b", 5}, {"\xe9t\xe9", 6},  // a high byte sorts last
      {"", 0},
  };
  // Numbers the rows in the order they were added, so that each one can be recognised after later
  // insertions have pushed it down.
  long data = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    const int index = d.AddString(kIdPickerListBox, step.text);
    EXPECT_EQ(index, step.index);
    d.SetItemData(kIdPickerListBox, index, data++);
  }
  const std::vector<std::string> texts = {"",  "A", "a", "ab",
                                          "B", "b", "b", "\xe9t\xe9"};
  // The two "b" rows look alike, and their data tell them apart: 1 was added first and 6 later, so
  // an equal entry goes behind those already there. The other values show that a row keeps its
  // data when it moves: "a" was added third, at index 0, and ends up at index 2 still carrying 3.
  const std::vector<long> datas = {8, 5, 3, 4, 2, 1, 6, 7};
  ASSERT_EQ(d.GetCount(kIdPickerListBox), static_cast<int>(texts.size()));
  for (int i = 0; i < d.GetCount(kIdPickerListBox); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.GetString(kIdPickerListBox, i), texts[i]);
    EXPECT_EQ(d.GetItemData(kIdPickerListBox, i), datas[i]);
  }
}

TEST_F(DialogTest, SortedListOrdersNamesAsTheyReadNotByCapitals) {
  struct Case {
    std::vector<std::string> added;
    std::vector<std::string> listed;
  };
  // "_x" comes first only if letters are compared as small ones: in ASCII the underscore is 95,
  // below "a" at 97 but above "A" at 65. "task10" stands before "Task2" because the digits are
  // compared as characters, "1" before "2", and not as numbers. Names equal but for case fall back
  // to byte order, capitals first, wherever the difference lies: "ReadKeys", "readKeys",
  // "readkeys".
  const Case cases[] = {
      {{"Beta", "_x", "alpha"}, {"_x", "alpha", "Beta"}},
      {{"readKeys", "ReadKeys", "readkeys"},
       {"ReadKeys", "readKeys", "readkeys"}},
      {{"task10", "Task2", "TASK1"}, {"TASK1", "task10", "Task2"}},
      {{"ab", "A", "AB", "a"}, {"A", "a", "AB", "ab"}},
  };
  for (const Case& c : cases) {
    Dialog& d = Open(kTaskListDialog);
    for (const std::string& name : c.added) {
      d.AddString(kIdPickerListBox, name);
    }
    std::vector<std::string> listed;
    for (int i = 0; i < d.GetCount(kIdPickerListBox); ++i) {
      listed.push_back(d.GetString(kIdPickerListBox, i));
    }
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(DialogTest, UnsortedListAppendsAndInsertsWhereAsked) {
  struct Row {
    int id;  // the Tasks list keeps order; the picker sorts (AddString only)
    int insert_at;
    std::vector<std::string> rows;
    int returned;
  };
  // An index of -1 or past the end appends, and the return value is where the row really went: 99
  // gives 2. The last row shows that InsertString does not sort: the picker has put "b" and "a" in
  // order as "a", "b", yet "x" goes to index 0 as asked.
  const Row rows[] = {
      {kIdTaskListBox, 0, {"x", "b", "a"}, 0},
      {kIdTaskListBox, 1, {"b", "x", "a"}, 1},
      {kIdTaskListBox, 2, {"b", "a", "x"}, 2},
      {kIdTaskListBox, -1, {"b", "a", "x"}, 2},
      {kIdTaskListBox, 99, {"b", "a", "x"}, 2},
      {kIdPickerListBox, 0, {"x", "a", "b"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.id) + " at " +
                 std::to_string(row.insert_at));
    Dialog& d = Open(row.id == kIdTaskListBox ? kTasksDialog : kTaskListDialog);
    d.AddString(row.id, "b");
    d.AddString(row.id, "a");
    EXPECT_EQ(d.InsertString(row.id, row.insert_at, "x"), row.returned);
    std::vector<std::string> got;
    for (int i = 0; i < d.GetCount(row.id); ++i) {
      got.push_back(d.GetString(row.id, i));
    }
    EXPECT_EQ(got, row.rows);
  }
  Dialog& d = Open(kTasksDialog);
  // A button has no rows, so both calls answer -1, the same as for an unknown number.
  EXPECT_EQ(d.AddString(kIdAddTask, "button"), -1);
  EXPECT_EQ(d.InsertString(kIdAddTask, 0, "button"), -1);
}

// The selection belongs to a row, not to an index. Each case starts from the rows a, b, c, d,
// makes one change, and checks both the new index and the text found there.
TEST_F(DialogTest, SelectionFollowsItsRowThroughDeletesAndInserts) {
  struct Row {
    const char* what;
    int selected;
    std::function<void(Dialog&)> change;
    int selection_after;
    const char* selected_text;
  };
  // With "c" selected at 2, deleting row 0 moves the selection to 1 and inserting at 0 moves it to
  // 3. Inserting at 2 itself also gives 3, since the new row takes the place and pushes "c" down.
  // Deleting the selected row leaves nothing selected; the neighbour does not inherit it.
  const Row rows[] = {
      {"delete the selected row", 2,
       [](Dialog& d) { EXPECT_TRUE(d.DeleteString(kIdTaskListBox, 2)); }, -1,
       ""},
      {"delete above", 2,
       [](Dialog& d) { EXPECT_TRUE(d.DeleteString(kIdTaskListBox, 0)); }, 1,
       "c"},
      {"delete below", 2,
       [](Dialog& d) { EXPECT_TRUE(d.DeleteString(kIdTaskListBox, 3)); }, 2,
       "c"},
      {"delete with nothing selected", -1,
       [](Dialog& d) { EXPECT_TRUE(d.DeleteString(kIdTaskListBox, 1)); }, -1,
       ""},
      {"delete out of range", 2,
       [](Dialog& d) {
         // Four rows have the indices 0 to 3, so 4 is the first one past the end.
         EXPECT_FALSE(d.DeleteString(kIdTaskListBox, 4));
         EXPECT_FALSE(d.DeleteString(kIdTaskListBox, -1));
         EXPECT_EQ(d.GetCount(kIdTaskListBox), 4);
       },
       2, "c"},
      {"insert above", 2,
       [](Dialog& d) { d.InsertString(kIdTaskListBox, 0, "x"); }, 3, "c"},
      {"insert at the selection", 2,
       [](Dialog& d) { d.InsertString(kIdTaskListBox, 2, "x"); }, 3, "c"},
      {"insert below", 2,
       [](Dialog& d) { d.InsertString(kIdTaskListBox, 3, "x"); }, 2, "c"},
      {"append", 2, [](Dialog& d) { d.AddString(kIdTaskListBox, "x"); }, 2,
       "c"},
      {"reset", 2, [](Dialog& d) { d.ResetContent(kIdTaskListBox); }, -1, ""},
      {"select past the end", 2,
       [](Dialog& d) { d.SetCurSel(kIdTaskListBox, 4); }, -1, ""},
      {"select none", 2, [](Dialog& d) { d.SetCurSel(kIdTaskListBox, -1); }, -1,
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Dialog& d = Open(kTasksDialog);
    for (const char* text : {"a", "b", "c", "d"})
      d.AddString(kIdTaskListBox, text);
    d.SetCurSel(kIdTaskListBox, row.selected);
    row.change(d);
    EXPECT_EQ(d.GetCurSel(kIdTaskListBox), row.selection_after);
    // Also works when nothing is selected: GetString with index -1 gives an empty string, which
    // those rows expect.
    EXPECT_EQ(d.GetString(kIdTaskListBox, d.GetCurSel(kIdTaskListBox)),
              row.selected_text);
  }
}

TEST_F(DialogTest, UserSelectChoosesAnExistingRow) {
  Dialog& d = Open(kTasksDialog);
  d.AddString(kIdTaskListBox, "a");
  d.AddString(kIdTaskListBox, "b");
  const int list = d.IndexOf(kIdTaskListBox);
  d.UserSelect(list, 1);
  EXPECT_EQ(d.GetCurSel(kIdTaskListBox), 1);
  // The procedure's SetCurSel would clear the selection for these two indices. From the user they
  // are ignored and row 1 stays selected.
  d.UserSelect(list, 2);   // no such row
  d.UserSelect(list, -1);  // a user cannot choose "none"
  EXPECT_EQ(d.GetCurSel(kIdTaskListBox), 1);
  d.UserSelect(d.IndexOf(kIdAddTask), 0);  // not a list
  EXPECT_TRUE(proc_.commands.empty());
}

// ---- Combo box ----

class ComboTest : public DialogTest {
 protected:
  // Opens the Start dialog with two languages and remembers the combo box's index for the User...
  // calls. It can be called again within a test to start over, since it replaces the dialog.
  void SetUp() override {
    Dialog& d = Open(kStartDialog);
    // AddString is evaluated first and returns the index of the new row, which SetItemData then
    // uses. The data 1 and 2 differ from the 0 that is read for a missing row.
    d.SetItemData(kIdLanguage, d.AddString(kIdLanguage, "C (Tarn dialect)"), 1);
    d.SetItemData(kIdLanguage, d.AddString(kIdLanguage, "Asm (MPASM dialect)"),
                  2);
    combo_ = d.IndexOf(kIdLanguage);
  }
  int combo_ = -1;
};

TEST_F(ComboTest, KeepsInsertionOrderAndItemData) {
  Dialog& d = *dialog_;
  // "C" stays ahead of "Asm", so the combo box does not sort its rows as the picker list does.
  EXPECT_EQ(d.GetString(kIdLanguage, 0), "C (Tarn dialect)");
  EXPECT_EQ(d.GetString(kIdLanguage, 1), "Asm (MPASM dialect)");
  EXPECT_EQ(d.GetItemData(kIdLanguage, 0), 1);
  EXPECT_EQ(d.GetItemData(kIdLanguage, 1), 2);
  EXPECT_EQ(d.GetItemData(kIdLanguage, 2), 0);
  // Adding rows neither selects one nor fills the edit field.
  EXPECT_EQ(d.GetItemText(kIdLanguage), "");
}

TEST_F(ComboTest, SelectionAndEditFieldFollowEachOther) {
  struct Row {
    const char* what;
    std::function<void(Dialog&, int)> act;
    const char* text;
    int selection;
  };
  // The link works both ways. Choosing a row copies its text into the field, and typing selects
  // the row whose text is exactly the same, with case counting, or none. A prefix is not enough:
  // after "C" is typed the selection is -1, although one row begins with it.
  const Row rows[] = {
      {"SetCurSel shows the row",
       [](Dialog& d, int) { d.SetCurSel(kIdLanguage, 1); },
       "Asm (MPASM dialect)", 1},
      {"SetCurSel none clears the field",
       [](Dialog& d, int) {
         d.SetCurSel(kIdLanguage, 1);
         d.SetCurSel(kIdLanguage, -1);
       },
       "", -1},
      {"user picks a row", [](Dialog& d, int c) { d.UserSelect(c, 0); },
       "C (Tarn dialect)", 0},
      {"user types a row's exact text",
       [](Dialog& d, int c) { d.UserEdit(c, "Asm (MPASM dialect)"); },
       "Asm (MPASM dialect)", 1},
      {"user types another case",
       [](Dialog& d, int c) {
         // Selects a row first, so that the expected -1 shows the typing dropped a selection and
         // not that there never was one.
         d.UserSelect(c, 1);
         d.UserEdit(c, "c (tarn dialect)");
       },
       "c (tarn dialect)", -1},
      {"user types a prefix",
       [](Dialog& d, int c) {
         d.UserSelect(c, 0);
         d.UserEdit(c, "C");
       },
       "C", -1},
      {"reset clears rows and field",
       [](Dialog& d, int) {
         d.SetCurSel(kIdLanguage, 0);
         d.ResetContent(kIdLanguage);
       },
       "", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh dialog for each row, with both languages and nothing selected. combo_ is looked up
    // anew with it.
    SetUp();
    row.act(*dialog_, combo_);
    EXPECT_EQ(dialog_->GetItemText(kIdLanguage), row.text);
    EXPECT_EQ(dialog_->GetCurSel(kIdLanguage), row.selection);
    EXPECT_TRUE(proc_.commands.empty());
  }
}

// ---- Revision and position ----

TEST_F(DialogTest, RevisionGoesUpOnVisibleChangesOnly) {
  struct Row {
    const char* what;
    std::function<void(Dialog&)> act;
    bool changes;
  };
  // The cases come in pairs: a call that alters something, and one that sets what is already there
  // and must not cause a redraw. The clicks and the typing use indices of the Start dialog: 0 is
  // the file name edit, 1 a push button, 2 a check box. Pressing a push button sends a command but
  // changes nothing that is shown.
  const Row rows[] = {
      {"new text", [](Dialog& d) { d.SetItemText(kIdCancel, "Exit"); }, true},
      {"same text", [](Dialog& d) { d.SetItemText(kIdCancel, "Cancel"); },
       false},
      {"check", [](Dialog& d) { d.CheckButton(kIdUseInterrupt, true); }, true},
      {"same check", [](Dialog& d) { d.CheckButton(kIdUseInterrupt, false); },
       false},
      {"disable", [](Dialog& d) { d.EnableItem(kIdBrowseFile, false); }, true},
      {"same enable", [](Dialog& d) { d.EnableItem(kIdBrowseFile, true); },
       false},
      {"row", [](Dialog& d) { d.AddString(kIdLanguage, "C"); }, true},
      {"no selection again", [](Dialog& d) { d.SetCurSel(kIdLanguage, -1); },
       false},
      {"reset of an empty list", [](Dialog& d) { d.ResetContent(kIdLanguage); },
       false},
      {"move",
       [](Dialog& d) {
         d.MoveTo({3, 4});
       },
       true},
      {"end", [](Dialog& d) { d.End(kIdCancel); }, true},
      {"auto check box click", [](Dialog& d) { d.UserClick(2); }, true},
      {"typing", [](Dialog& d) { d.UserEdit(0, "f.c"); }, true},
      {"push button click", [](Dialog& d) { d.UserClick(1); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Dialog& d = Open(kStartDialog);
    const uint64_t before = d.Revision();
    row.act(d);
    if (row.changes) {
      // Asks for a higher number and not for exactly one more, so an action may raise the revision
      // several times.
      EXPECT_GT(d.Revision(), before);
    } else {
      EXPECT_EQ(d.Revision(), before);
    }
  }
}

TEST_F(DialogTest, PositionComesFromTheProcedureOrTheWindowSystem) {
  Dialog& d = Open(kTasksDialog);
  EXPECT_FALSE(d.HasPosition());
  // A move made by the user and one made by the procedure set the same position, and the later one
  // counts.
  d.UserMoved({120, 80});
  EXPECT_TRUE(d.HasPosition());
  EXPECT_EQ(d.Position(), (ScreenPoint{120, 80}));
  d.MoveTo({10, 20});
  EXPECT_EQ(d.Position(), (ScreenPoint{10, 20}));
}

// ---- Keyboard navigation ----

TEST_F(DialogTest, TabVisitsEveryTemplateInTemplateOrder) {
  // A radio group is one stop, entered at its first button while none is
  // checked.
  struct Row {
    int dialog;
    std::vector<int> ids;
  };
  // The order is that of the controls in the template, not of their numbers: in the Timers dialog
  // the clock field comes between the last handler and its picker. The Prescaler dialog has 18
  // radio buttons in three groups, of 2, 8 and 8, which make three stops.
  const Row rows[] = {
      {kStartDialog,
       {kIdFileName, kIdBrowseFile, kIdUseInterrupt, kIdUseTask, kIdPullUp,
        kIdLanguage, kIdNext, kIdCancel, kIdAbout}},
      {kTasksDialog,
       {kIdTaskListBox, kIdAddTask, kIdRemoveTask, kIdMoveUp, kIdMoveDown,
        kIdNext, kIdBack, kIdCancel}},
      {kTaskNameDialog, {kIdTaskName, kIdOk, kIdCancel}},
      {kInterruptsDialog,
       {kIdGie, kIdEeie, kIdT0ie, kIdInternalClock, kIdLowToHigh, kIdInte,
        kIdFallingEdge, kIdRbie, kIdSaveContext, kIdNext, kIdBack, kIdCancel}},
      {kHandlersDialog,
       {kIdHandlerEdits[0], kIdHandlerPickers[0], kIdHandlerEdits[1],
        kIdHandlerPickers[1], kIdHandlerEdits[2], kIdHandlerPickers[2],
        kIdHandlerEdits[3], kIdHandlerPickers[3], kIdNext, kIdBack, kIdCancel}},
      {kTaskListDialog, {kIdOk, kIdCancel, kIdPickerListBox}},
      {kPrescalerDialog,
       {kIdToTmr0, kIdWatchdogRates[0], kIdTmr0Rates[0], kIdNext, kIdBack,
        kIdCancel}},
      {kTimersDialog,
       {kIdTimerPeriods[0], kIdTimerSec[0], kIdTimerHandlers[0],
        kIdTimerPickers[0], kIdTimerPeriods[1], kIdTimerSec[1],
        kIdTimerHandlers[1], kIdTimerPickers[1], kIdTimerPeriods[2],
        kIdTimerSec[2], kIdTimerHandlers[2], kIdClock, kIdTimerPickers[2],
        kIdNext, kIdBack, kIdCancel}},
      {kPortsDialog,
       {kIdPortAPins[0], kIdPortAPins[1], kIdPortAPins[2], kIdPortAPins[3],
        kIdPortAPins[4], kIdPortBPins[0], kIdPortBPins[1], kIdPortBPins[2],
        kIdPortBPins[3], kIdPortBPins[4], kIdPortBPins[5], kIdPortBPins[6],
        kIdPortBPins[7], kIdNext, kIdBack, kIdCancel}},
      {kFinishDialog, {kIdSummary, kIdOk, kIdBack, kIdCancel}},
      {kAboutDialog, {kIdOk}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    Dialog& d = Open(row.dialog);
    EXPECT_EQ(Id(d.InitialFocus()), row.ids.front());
    std::vector<int> forward;
    // -1 is the start before the first control, so the first step forward reaches the first stop.
    // Going backward, the same value leads to the last one.
    int at = -1;
    for (size_t n = 0; n < row.ids.size(); ++n) {
      at = d.NextTabStop(at, true);
      forward.push_back(Id(at));
    }
    EXPECT_EQ(forward, row.ids);
    EXPECT_EQ(Id(d.NextTabStop(at, true)), row.ids.front());  // wraps

    std::vector<int> backward;
    at = -1;
    for (size_t n = 0; n < row.ids.size(); ++n) {
      at = d.NextTabStop(at, false);
      // Put in at the front, so the walk from last to first can be compared with the same list. It
      // must enter a radio group at the same button as the forward walk, not at the group's last
      // one.
      backward.insert(backward.begin(), Id(at));
    }
    EXPECT_EQ(backward, row.ids);
    EXPECT_EQ(Id(d.NextTabStop(at, false)), row.ids.back());  // wraps
  }
}

TEST_F(DialogTest, TabEntersARadioGroupAtItsCheckedButton) {
  Dialog& d = Open(kPrescalerDialog);
  d.CheckRadioButton(kIdToTmr0, kIdToWatchdog, kIdToWatchdog);
  d.CheckRadioButton(kIdWatchdogRates[0], kIdWatchdogRates[7],
                     kIdWatchdogRates[4]);
  d.CheckRadioButton(kIdTmr0Rates[0], kIdTmr0Rates[7], kIdTmr0Rates[0]);
  // Disables the whole column, the checked button included, so that this group offers no stop at
  // all.
  for (int id : kIdTmr0Rates) d.EnableItem(id, false);
  struct Row {
    int from_id;
    bool forward;
    int to_id;
  };
  // Leaving a group does not depend on which button one starts from: rates 0 and 4 of the watchdog
  // both lead to Next. Going back from rate 7 leads to the group before, not to the checked rate 4
  // of the same group.
  const Row rows[] = {
      {kIdNone, true, kIdToWatchdog},
      {kIdToWatchdog, true, kIdWatchdogRates[4]},
      {kIdToTmr0, true, kIdWatchdogRates[4]},
      {kIdWatchdogRates[4], true, kIdNext},  // the disabled column is skipped
      {kIdWatchdogRates[0], true, kIdNext},
      {kIdNext, false, kIdWatchdogRates[4]},
      {kIdWatchdogRates[7], false, kIdToWatchdog},
      {kIdCancel, true, kIdToWatchdog},
      {kIdNone, false, kIdCancel},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from_id) + (row.forward ? " +" : " -"));
    const int from = row.from_id == kIdNone ? -1 : d.IndexOf(row.from_id);
    EXPECT_EQ(Id(d.NextTabStop(from, row.forward)), row.to_id);
  }
  // A checked button that is disabled is not entered.
  d.EnableItem(kIdWatchdogRates[4], false);
  // Rate 4 is still checked but cannot take the focus, so the group is entered at its first
  // enabled button instead of being skipped.
  EXPECT_EQ(Id(d.NextTabStop(d.IndexOf(kIdToWatchdog), true)),
            kIdWatchdogRates[0]);
}

TEST_F(DialogTest, TabSkipsDisabledControlsAndLabels) {
  Dialog& d = Open(kTasksDialog);
  d.EnableItem(kIdNext, false);
  d.EnableItem(kIdTaskListBox, false);
  // Next lies between these two buttons and is disabled, so it is passed over in both directions.
  EXPECT_EQ(Id(d.NextTabStop(d.IndexOf(kIdMoveDown), true)), kIdBack);
  EXPECT_EQ(Id(d.NextTabStop(d.IndexOf(kIdBack), false)), kIdMoveDown);
  EXPECT_EQ(Id(d.InitialFocus()), kIdAddTask);
  // 8 is the label. It is no stop itself, but a search may start there. Forward it runs past the
  // end and over the disabled list at the top.
  EXPECT_EQ(Id(d.NextTabStop(8, true)),
            kIdAddTask);  // from the label, wrapping
  EXPECT_EQ(Id(d.NextTabStop(8, false)), kIdCancel);

  Dialog& labels = Open(kLabelsOnly);
  EXPECT_EQ(labels.NextTabStop(-1, true), -1);
  EXPECT_EQ(labels.InitialFocus(), -1);
  Dialog& about = Open(kAboutDialog);
  about.EnableItem(kIdOk, false);
  // The one stop is disabled, so the search has to end after going round once and report -1.
  EXPECT_EQ(about.NextTabStop(1, true), -1);
}

// A group is returned as a pair of indices, the second one past the last button: {3, 5} means the
// buttons at 3 and 4. For a control that is not a radio button the range holds just that control,
// as {2, 3} does.
TEST_F(DialogTest, RadioGroupsRunToTheNextMarkOrOtherKind) {
  struct Row {
    const DialogTemplate* tmpl;
    int index;
    std::pair<int, int> group;
  };
  const Row rows[] = {
      {FindTemplate(kInterruptsDialog), 3, {3, 5}},
      {FindTemplate(kInterruptsDialog), 4, {3, 5}},
      {FindTemplate(kInterruptsDialog), 5, {5, 7}},
      {FindTemplate(kInterruptsDialog), 9, {8, 10}},
      {FindTemplate(kInterruptsDialog), 2, {2, 3}},  // not a radio button
      {FindTemplate(kPrescalerDialog), 1, {0, 2}},
      {FindTemplate(kPrescalerDialog), 2, {2, 10}},
      {FindTemplate(kPrescalerDialog), 9, {2, 10}},
      {FindTemplate(kPrescalerDialog), 17, {10, 18}},
      {FindTemplate(kTimersDialog), 12, {11, 13}},
      {&kMixed, 2, {0, 3}},
      {&kMixed, 4, {4, 6}},  // unmarked, begins after the check box
      {&kMixed, 5, {4, 6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.tmpl->id) + " #" +
                 std::to_string(row.index));
    EXPECT_EQ(Open(*row.tmpl).RadioGroup(row.index), row.group);
  }
}

TEST_F(DialogTest, RadioClickClearsOnlyItsOwnGroup) {
  Dialog& d = Open(kMixed);
  // The indices 0, 4 and 5 are the buttons 10, 13 and 14. The last click takes the check from 13
  // but must leave 10 alone, because the check box at index 3 separates the two groups.
  d.UserClick(0);
  d.UserClick(4);
  d.UserClick(5);
  EXPECT_TRUE(d.IsButtonChecked(10));
  EXPECT_FALSE(d.IsButtonChecked(13));
  EXPECT_TRUE(d.IsButtonChecked(14));
}

TEST_F(DialogTest, ArrowsMoveAmongTheEnabledButtonsOfAGroup) {
  struct Row {
    int from_id;
    int delta;
    std::vector<int> disabled;
    int to_id;
  };
  // Steps are counted over enabled buttons and wrap at both ends. From rate 0 by 2 with rate 1
  // disabled, the first step lands on 2 and the second on 3. When no other button is enabled, or
  // the control is no radio button, the answer is the starting control itself.
  const Row rows[] = {
      {kIdWatchdogRates[0], 1, {}, kIdWatchdogRates[1]},
      {kIdWatchdogRates[7], 1, {}, kIdWatchdogRates[0]},
      {kIdWatchdogRates[0], -1, {}, kIdWatchdogRates[7]},
      {kIdWatchdogRates[0], 1, {kIdWatchdogRates[1]}, kIdWatchdogRates[2]},
      {kIdWatchdogRates[0], 2, {kIdWatchdogRates[1]}, kIdWatchdogRates[3]},
      {kIdWatchdogRates[2], -1, {kIdWatchdogRates[1]}, kIdWatchdogRates[0]},
      {kIdToTmr0, 1, {}, kIdToWatchdog},
      {kIdToWatchdog, 1, {}, kIdToTmr0},
      {kIdWatchdogRates[0],
       1,
       {kIdWatchdogRates[1], kIdWatchdogRates[2], kIdWatchdogRates[3],
        kIdWatchdogRates[4], kIdWatchdogRates[5], kIdWatchdogRates[6],
        kIdWatchdogRates[7]},
       kIdWatchdogRates[0]},
      {kIdNext, 1, {}, kIdNext},  // not a radio button
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from_id) + " by " +
                 std::to_string(row.delta));
    Dialog& d = Open(kPrescalerDialog);
    for (int id : row.disabled) d.EnableItem(id, false);
    EXPECT_EQ(Id(d.RadioNeighbour(d.IndexOf(row.from_id), row.delta)),
              row.to_id);
  }
}

TEST_F(DialogTest, DefaultButtonIsTheDefPushButton) {
  EXPECT_EQ(Id(Open(kStartDialog).DefaultButton()), kIdNext);
  EXPECT_EQ(Id(Open(kFinishDialog).DefaultButton()), kIdOk);
  EXPECT_EQ(Id(Open(kTaskListDialog).DefaultButton()), kIdOk);
  // kMixed has two ordinary push buttons, and neither is taken as a substitute for a missing
  // default.
  EXPECT_EQ(Open(kMixed).DefaultButton(), -1);
}

TEST_F(DialogTest, MnemonicsFollowTheAmpersand) {
  struct Row {
    const DialogTemplate* tmpl;
    char letter;
    int id;  // -2: none
  };
  // A doubled ampersand has to be read as a pair. In "Fish && &Chips" the pair is skipped and the
  // single one marks "C". If "A&&B" were read one ampersand at a time, the second would wrongly
  // mark "B". The case of the letter asked for makes no difference.
  const Row rows[] = {
      {FindTemplate(kTasksDialog), 'n', kIdNext},
      {FindTemplate(kTasksDialog), 'N', kIdNext},
      {FindTemplate(kTasksDialog), 'b', kIdBack},
      {FindTemplate(kTasksDialog), 'e', -2},  // "Move up" has no mnemonic
      {FindTemplate(kFinishDialog), 'f', kIdOk},
      {&kMixed, 'o', 10},
      {&kMixed, 'W', 11},
      {&kMixed, 'c', 20},  // "Fish && &Chips"
      {&kMixed, 'a', 30},  // "&Apply", not "A&&B"
      {&kMixed, 'b', -2},  // "A&&B" shows "A&B" and has no mnemonic
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, row.letter) + " in " +
                 std::to_string(row.tmpl->id));
    Open(*row.tmpl);
    EXPECT_EQ(Id(dialog_->MnemonicTarget(row.letter)), row.id);
  }
}

TEST_F(DialogTest, MnemonicsUseTheShownTextOfEnabledCaptions) {
  Dialog& d = Open(kMixed);
  // The template's caption for this button has no mnemonic, so finding "x" shows that the current
  // text is searched and not the template's.
  d.SetItemText(31, "E&xit");
  EXPECT_EQ(Id(d.MnemonicTarget('x')), 31);
  d.EnableItem(31, false);
  EXPECT_EQ(d.MnemonicTarget('x'), -1);
  // The edit now holds an ampersand followed by a letter, just as a caption would, but what the
  // user types must not create a shortcut.
  d.UserEdit(d.IndexOf(40), "&q");  // typed text is not a caption
  EXPECT_EQ(d.MnemonicTarget('q'), -1);
}

}  // namespace
}  // namespace brisk
