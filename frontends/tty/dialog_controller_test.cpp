#include "frontends/tty/dialog_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "ui/dialog_proc.h"

namespace brisk::tty {
namespace {

// Records the commands the dialog sends; runs optional hooks.
class RecordingProc : public DialogProc {
 public:
  explicit RecordingProc(std::function<void(Dialog&)> init)
      : on_init(std::move(init)) {}
  void OnInit(Dialog& dialog) override {
    if (on_init) on_init(dialog);
  }
  void OnCommand(Dialog& dialog, int id) override {
    commands.push_back(id);
    if (on_command) on_command(dialog, id);
  }
  std::function<void(Dialog&)> on_init;
  std::function<void(Dialog&, int)> on_command;
  std::vector<int> commands;
};

// A dialog of `tmpl` with its procedure and the controller on it.
struct Fixture {
  explicit Fixture(int template_id, std::function<void(Dialog&)> init = nullptr)
      : Fixture(*FindTemplate(template_id), std::move(init)) {}
  Fixture(const DialogTemplate& tmpl, std::function<void(Dialog&)> init)
      : proc(std::move(init)), dialog(tmpl, proc, nullptr) {
    dialog.Init();
    controller = std::make_unique<DialogController>(dialog);
  }
  int FocusId() const {
    const int f = controller->focus();
    return f < 0 ? -1 : dialog.Control(f).tmpl->id;
  }
  void Focus(int id) { controller->SetFocus(dialog.IndexOf(id)); }
  void Press(const Key& key) { controller->HandleKey(key); }
  void Type(const std::string& text) {
    for (char ch : text) Press(Key::Char(ch));
  }

  RecordingProc proc;
  Dialog dialog;
  std::unique_ptr<DialogController> controller;
};

std::vector<int> TabOrder(Fixture& f, Key::Code key, int steps) {
  std::vector<int> ids{f.FocusId()};
  for (int i = 1; i < steps; ++i) {
    f.Press(Key::Of(key));
    ids.push_back(f.FocusId());
  }
  return ids;
}

TEST(Focus, TabAndShiftTabFollowTheTemplateOrder) {
  Fixture start(kStartDialog);
  EXPECT_EQ(TabOrder(start, Key::kTab, 10),
            (std::vector<int>{kIdFileName, kIdBrowseFile, kIdUseInterrupt,
                              kIdUseTask, kIdPullUp, kIdLanguage, kIdNext,
                              kIdCancel, kIdAbout, kIdFileName}));
  EXPECT_EQ(TabOrder(start, Key::kBackTab, 3),
            (std::vector<int>{kIdFileName, kIdAbout, kIdCancel}));

  // A radio group is one stop, entered at its selected button.
  Fixture timers(kTimersDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdTimerSec[1], kIdTimerMsec[1], kIdTimerMsec[1]);
  });
  EXPECT_EQ(
      TabOrder(timers, Key::kTab, 17),
      (std::vector<int>{kIdTimerPeriods[0], kIdTimerSec[0], kIdTimerHandlers[0],
                        kIdTimerPickers[0], kIdTimerPeriods[1], kIdTimerMsec[1],
                        kIdTimerHandlers[1], kIdTimerPickers[1],
                        kIdTimerPeriods[2], kIdTimerSec[2], kIdTimerHandlers[2],
                        kIdClock, kIdTimerPickers[2], kIdNext, kIdBack,
                        kIdCancel, kIdTimerPeriods[0]}));
}

TEST(Focus, DisabledControlsAreSkippedAndLoseTheFocus) {
  Fixture f(kInterruptsDialog, [](Dialog& d) {
    for (int id : {kIdEeie, kIdInternalClock, kIdPinClock})
      d.EnableItem(id, false);
  });
  EXPECT_EQ(TabOrder(f, Key::kTab, 7),
            (std::vector<int>{kIdGie, kIdT0ie, kIdLowToHigh, kIdInte,
                              kIdFallingEdge, kIdRbie, kIdSaveContext}));
  // The procedure disables the focused control: the focus moves on.
  f.Focus(kIdRbie);
  f.dialog.EnableItem(kIdRbie, false);
  f.controller->Sync();
  EXPECT_EQ(f.FocusId(), kIdSaveContext);
}

TEST(Keys, SpaceEnterAndEscapeBecomeClicksAndCommands) {
  struct Case {
    int focus;
    Key key;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {kIdUseInterrupt, Key::Char(' '), {kIdUseInterrupt}},
      {kIdBrowseFile, Key::Char(' '), {kIdBrowseFile}},
      {kIdAbout, Key::Char(' '), {kIdAbout}},
      // Enter presses a focused push button, else the default button.
      {kIdAbout, Key::Of(Key::kEnter), {kIdAbout}},
      {kIdFileName, Key::Of(Key::kEnter), {kIdNext}},
      {kIdUseInterrupt, Key::Of(Key::kEnter), {kIdNext}},
      {kIdLanguage, Key::Of(Key::kEnter), {kIdNext}},
      {kIdFileName, Key::Of(Key::kEscape), {kIdCancel}},
      {kIdUseInterrupt, Key::Of(Key::kEscape), {kIdCancel}},
      // Alt+letter presses the button whose caption marks it, wherever the
      // focus is; a letter no caption marks does nothing.
      {kIdFileName, Key::Alt('n'), {kIdNext}},
      {kIdUseInterrupt, Key::Alt('N'), {kIdNext}},
      {kIdFileName, Key::Alt('b'), {}},
      {kIdFileName, Key::Alt('x'), {}},
      // Space in an edit is text, not a click.
      {kIdFileName, Key::Char(' '), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "focus " << c.focus << " key "
                                      << c.key.code << "/" << c.key.ch);
    Fixture f(kStartDialog);
    f.Focus(c.focus);
    f.Press(c.key);
    EXPECT_EQ(f.proc.commands, c.commands);
  }
}

TEST(Keys, AltLettersOfThePageButtons) {
  Fixture finish(kFinishDialog);
  finish.Press(Key::Alt('f'));
  finish.Press(Key::Alt('b'));
  finish.Press(Key::Alt('n'));
  EXPECT_EQ(finish.proc.commands, (std::vector<int>{kIdOk, kIdBack}));

  Fixture tasks(kTasksDialog);
  tasks.Press(Key::Alt('b'));
  tasks.Press(Key::Alt('n'));
  EXPECT_EQ(tasks.proc.commands, (std::vector<int>{kIdBack, kIdNext}));
  // A disabled button's letter does nothing.
  tasks.dialog.EnableItem(kIdNext, false);
  tasks.Press(Key::Alt('n'));
  EXPECT_EQ(tasks.proc.commands, (std::vector<int>{kIdBack, kIdNext}));
}

TEST(Keys, CheckBoxesToggleOnlyWhenAutomatic) {
  Fixture f(kInterruptsDialog);
  f.Focus(kIdGie);  // CHECKBOX: the page decides
  f.Press(Key::Char(' '));
  EXPECT_FALSE(f.dialog.IsButtonChecked(kIdGie));
  f.Focus(kIdEeie);  // AUTOCHECKBOX
  f.Press(Key::Char(' '));
  EXPECT_TRUE(f.dialog.IsButtonChecked(kIdEeie));
  f.Press(Key::Char(' '));
  EXPECT_FALSE(f.dialog.IsButtonChecked(kIdEeie));
  EXPECT_EQ(f.proc.commands, (std::vector<int>{kIdGie, kIdEeie, kIdEeie}));
}

TEST(Keys, ArrowsSelectWithinARadioGroupAndMoveOtherwise) {
  Fixture f(kInterruptsDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdInternalClock);
    d.CheckRadioButton(kIdLowToHigh, kIdHighToLow, kIdLowToHigh);
  });
  f.Focus(kIdInternalClock);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.FocusId(), kIdPinClock);
  EXPECT_TRUE(f.dialog.IsButtonChecked(kIdPinClock));
  EXPECT_FALSE(f.dialog.IsButtonChecked(kIdInternalClock));
  // The group ends at the next first-of-group: the arrows wrap inside it.
  f.Press(Key::Of(Key::kRight));
  EXPECT_EQ(f.FocusId(), kIdInternalClock);
  f.Press(Key::Of(Key::kUp));
  EXPECT_EQ(f.FocusId(), kIdPinClock);
  EXPECT_TRUE(
      f.dialog.IsButtonChecked(kIdLowToHigh));  // the other group is left be
  EXPECT_EQ(f.proc.commands,
            (std::vector<int>{kIdPinClock, kIdInternalClock, kIdPinClock}));

  // On a check box or a button the arrows move the focus, like Tab.
  f.Focus(kIdEeie);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.FocusId(), kIdT0ie);
  f.Press(Key::Of(Key::kLeft));
  EXPECT_EQ(f.FocusId(), kIdEeie);
  EXPECT_EQ(f.proc.commands.size(), 3u);
}

TEST(Keys, ArrowsSkipDisabledRadioButtons) {
  Fixture f(kPrescalerDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdTmr0Rates[0], kIdTmr0Rates[7], kIdTmr0Rates[0]);
    d.EnableItem(kIdTmr0Rates[1], false);
  });
  f.Focus(kIdTmr0Rates[0]);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.FocusId(), kIdTmr0Rates[2]);
  EXPECT_TRUE(f.dialog.IsButtonChecked(kIdTmr0Rates[2]));
  f.Press(Key::Of(Key::kUp));
  EXPECT_EQ(f.FocusId(), kIdTmr0Rates[0]);
}

TEST(Keys, ListBoxRowsAreChosenWithArrowsPagesAndLetters) {
  Fixture f(kTasksDialog, [](Dialog& d) {
    for (const char* name : {"alpha", "beta", "gamma", "bravo"}) {
      d.AddString(kIdTaskListBox, name);
    }
  });
  f.Focus(kIdTaskListBox);
  struct Step {
    Key key;
    int selection;
  };
  const Step steps[] = {
      {Key::Of(Key::kDown), 0},  // nothing selected: the first row
      {Key::Of(Key::kDown), 1},   {Key::Of(Key::kEnd), 3},
      {Key::Of(Key::kDown), 3},   {Key::Of(Key::kHome), 0},
      {Key::Of(Key::kUp), 0},     {Key::Of(Key::kPageDown), 3},
      {Key::Of(Key::kPageUp), 0}, {Key::Char('b'), 1},
      {Key::Char('b'), 3},        {Key::Char('B'), 1},
      {Key::Char('z'), 1},
  };
  for (const Step& s : steps) {
    f.Press(s.key);
    EXPECT_EQ(f.dialog.GetCurSel(kIdTaskListBox), s.selection)
        << "after key " << s.key.code << "/" << s.key.ch;
  }
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(Keys, ComboBoxChoicesAndItsEditField) {
  Fixture f(kStartDialog, [](Dialog& d) {
    d.AddString(kIdLanguage, "C (Tarn dialect)");
    d.AddString(kIdLanguage, "Asm (MPASM dialect)");
    d.SetCurSel(kIdLanguage, 0);
  });
  f.Focus(kIdLanguage);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), 1);
  EXPECT_EQ(f.dialog.GetItemText(kIdLanguage), "Asm (MPASM dialect)");
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), 1);
  f.Press(Key::Of(Key::kUp));
  EXPECT_EQ(f.dialog.GetItemText(kIdLanguage), "C (Tarn dialect)");
  // Typing edits the field after the chosen row's text; the row no longer
  // matches, so none is selected, until the text matches one again.
  f.Type("!");
  EXPECT_EQ(f.dialog.GetItemText(kIdLanguage), "C (Tarn dialect)!");
  EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), -1);
  f.Press(Key::Of(Key::kBackspace));
  EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), 0);
}

TEST(Keys, EditsTakeTypingAndHandTheTextToTheDialog) {
  Fixture f(kStartDialog);
  f.Type("mian.c");
  for (int i = 0; i < 4; ++i) f.Press(Key::Of(Key::kLeft));
  f.Press(Key::Of(Key::kBackspace));
  f.Press(Key::Of(Key::kRight));
  f.Type("i");
  EXPECT_EQ(f.dialog.GetItemText(kIdFileName), "main.c");
  f.Press(Key::Of(Key::kHome));
  f.Press(Key::Of(Key::kDelete));
  f.Type("/tmp/d");
  f.Press(Key::Of(Key::kEnd));
  f.Type("x");
  EXPECT_EQ(f.dialog.GetItemText(kIdFileName), "/tmp/dain.cx");

  // A text longer than the field scrolls; the dialog holds all of it.
  const std::string long_name(80, 'a');
  f.Type(long_name);
  EXPECT_EQ(f.dialog.GetItemText(kIdFileName), "/tmp/dain.cx" + long_name);
  const LineEditor& editor = f.controller->Editor(0);
  const int width = ContentCells(*f.dialog.Control(0).tmpl,
                                 f.controller->layout().controls[0].body)
                        .cols;
  EXPECT_EQ(editor.cursor() - editor.scroll(), width - 1);
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(Keys, AnEditSetByTheProcedureShowsTheNewText) {
  Fixture f(kHandlersDialog, [](Dialog& d) {
    d.SetItemText(kIdHandlerEdits[0], "eeieHandler");
  });
  f.proc.on_command = [](Dialog& d, int id) {
    if (id == kIdHandlerPickers[0]) d.SetItemText(kIdHandlerEdits[0], "picked");
  };
  EXPECT_EQ(f.controller->Editor(0).text(), "eeieHandler");
  f.Focus(kIdHandlerPickers[0]);
  f.Press(Key::Char(' '));
  f.controller->Sync();
  EXPECT_EQ(f.controller->Editor(0).text(), "picked");
  f.Press(Key::Of(Key::kBackTab));
  f.Type("2");
  EXPECT_EQ(f.dialog.GetItemText(kIdHandlerEdits[0]), "picked2");
}

TEST(Keys, TheSummaryScrollsByLinesAndPages) {
  std::string summary;
  for (int i = 0; i < 40; ++i) {
    summary += "line " + std::to_string(i) + "\r\n";
  }
  Fixture f(kFinishDialog,
            [&summary](Dialog& d) { d.SetItemText(kIdSummary, summary); });
  EXPECT_EQ(f.FocusId(), kIdSummary);
  const std::vector<std::string> lines = f.controller->Lines(0);
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[0], "line 0");
  EXPECT_EQ(lines[39], "line 39");
  const int rows = ContentCells(*f.dialog.Control(0).tmpl,
                                f.controller->layout().controls[0].body)
                       .rows;
  struct Step {
    Key::Code key;
    int scroll;
  };
  const Step steps[] = {
      {Key::kUp, 0},
      {Key::kDown, 1},
      {Key::kDown, 2},
      {Key::kPageDown, 2 + rows},
      {Key::kEnd, 40 - rows},
      {Key::kDown, 40 - rows},
      {Key::kPageUp, 40 - 2 * rows},
      {Key::kHome, 0},
  };
  for (const Step& s : steps) {
    f.Press(Key::Of(s.key));
    EXPECT_EQ(f.controller->Scroll(0), s.scroll) << "after key " << s.key;
  }
  // Enter in the read-only summary presses the default button (Finish).
  f.Press(Key::Of(Key::kEnter));
  EXPECT_EQ(f.proc.commands, (std::vector<int>{kIdOk}));
}

// A dialog of our own to reach the mnemonic cases the templates lack.
constexpr ControlTemplate kMnemonicControls[] = {
    {ControlKind::kLText, kIdNone, "&Label:", {4, 4, 30, 8}},
    {ControlKind::kEditText, 10, "", {40, 4, 60, 14}, kBorder},
    {ControlKind::kAutoCheckBox, 11, "&Wide", {4, 24, 60, 10}},
    {ControlKind::kAutoRadioButton, 12, "&One", {4, 40, 60, 10}, kFirstOfGroup},
    {ControlKind::kAutoRadioButton, 13, "&Two", {4, 52, 60, 10}},
    {ControlKind::kDefPushButton, kIdOk, "OK", {120, 4, 50, 14}},
};
constexpr DialogTemplate kMnemonicDialog{
    9000, "Mnemonics", {0, 0, 180, 80}, kMnemonicControls};

TEST(Keys, AltLetterFocusesChecksAndLeadsFromLabels) {
  Fixture f(kMnemonicDialog, nullptr);
  f.Focus(kIdOk);
  f.Press(Key::Alt('w'));
  EXPECT_EQ(f.FocusId(), 11);
  EXPECT_TRUE(f.dialog.IsButtonChecked(11));
  f.Press(Key::Alt('t'));
  EXPECT_EQ(f.FocusId(), 13);
  EXPECT_TRUE(f.dialog.IsButtonChecked(13));
  // A label's letter leads to the control after it, typing goes there.
  f.Press(Key::Alt('l'));
  EXPECT_EQ(f.FocusId(), 10);
  f.Type("x");
  EXPECT_EQ(f.dialog.GetItemText(10), "x");
  EXPECT_EQ(f.proc.commands, (std::vector<int>{11, 13}));
}

}  // namespace
}  // namespace brisk::tty
