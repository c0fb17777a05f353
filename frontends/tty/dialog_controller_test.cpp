#include "frontends/tty/dialog_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "testing/test_dialog.h"

namespace brisk {
namespace {

// A dialog with the controller on it.
struct Fixture : TestDialog {
  explicit Fixture(int template_id, std::function<void(Dialog&)> init = nullptr)
      : TestDialog(template_id, std::move(init)),
        controller(std::make_unique<DialogController>(dialog)) {}
  void Press(const Key& key) { controller->HandleKey(key); }
  void Type(const std::string& text) {
    for (char ch : text) Press(Key::Char(ch));
  }

  std::unique_ptr<DialogController> controller;
};

// Each key of the terminal reaches the dialog as the key it stands for, and
// the dialog decides; the keys it leaves go to the focused control.
TEST(Keys, TerminalKeysBecomeTheDialogsKeys) {
  struct Case {
    int focus;
    Key key;
    int focus_after;
    std::vector<int> commands;
    std::string file_name;  // the text of edit kIdFileName afterwards
  };
  const Case cases[] = {
      {kIdFileName, Key::Of(Key::kTab), kIdBrowseFile, {}, ""},
      {kIdFileName, Key::Of(Key::kBackTab), kIdAbout, {}, ""},
      {kIdUseInterrupt, Key::Char(' '), kIdUseInterrupt, {kIdUseInterrupt}, ""},
      {kIdAbout, Key::Of(Key::kEnter), kIdAbout, {kIdAbout}, ""},
      {kIdFileName, Key::Of(Key::kEnter), kIdFileName, {kIdNext}, ""},
      {kIdUseInterrupt,
       Key::Of(Key::kEscape),
       kIdUseInterrupt,
       {kIdCancel},
       ""},
      {kIdUseInterrupt, Key::Of(Key::kDown), kIdUseTask, {}, ""},
      {kIdUseTask, Key::Of(Key::kLeft), kIdUseInterrupt, {}, ""},
      {kIdFileName, Key::Alt('n'), kIdFileName, {kIdNext}, ""},
      {kIdUseInterrupt, Key::Alt('N'), kIdUseInterrupt, {kIdNext}, ""},
      // Keys the dialog leaves to an edit: typed, also Space; an Alt letter
      // that no caption marks is not typed.
      {kIdFileName, Key::Char(' '), kIdFileName, {}, " "},
      {kIdFileName, Key::Char('a'), kIdFileName, {}, "a"},
      {kIdFileName, Key::Alt('x'), kIdFileName, {}, ""},
      {kIdFileName, Key::Of(Key::kDown), kIdFileName, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "focus " << c.focus << " key " << c.key);
    Fixture f(kStartDialog);
    f.Focus(c.focus);
    f.Press(c.key);
    EXPECT_EQ(f.FocusId(), c.focus_after);
    EXPECT_EQ(f.proc.commands, c.commands);
    EXPECT_EQ(f.dialog.GetItemText(kIdFileName), c.file_name);
  }

  // An arrow on a radio button selects the one it lands on.
  Fixture radios(kInterruptsDialog, [](Dialog& d) {
    d.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdInternalClock);
  });
  radios.Focus(kIdInternalClock);
  radios.Press(Key::Of(Key::kDown));
  EXPECT_EQ(radios.FocusId(), kIdPinClock);
  EXPECT_TRUE(radios.dialog.IsButtonChecked(kIdPinClock));
}

// As the Task Name dialog opens with the selected task's name: the whole
// text is selected, so that a new name is typed over it.
TEST(Keys, AnEditTheDialogMovesTheFocusIntoHasItsWholeTextSelected) {
  Fixture f(kTaskNameDialog,
            [](Dialog& d) { d.SetItemText(kIdTaskName, "readKeys"); });
  const int edit = f.dialog.IndexOf(kIdTaskName);
  EXPECT_EQ(f.FocusId(), kIdTaskName);
  EXPECT_TRUE(f.controller->Editor(edit).HasSelection());
  EXPECT_EQ(f.controller->Editor(edit).Cursor(), 8);
  f.Type("blink");
  EXPECT_EQ(f.dialog.GetItemText(kIdTaskName), "blink");

  // Away and back by Tab: selected again; Home keeps the text and edits it.
  f.Press(Key::Of(Key::kTab));
  f.Press(Key::Of(Key::kBackTab));
  EXPECT_EQ(f.FocusId(), kIdTaskName);
  EXPECT_TRUE(f.controller->Editor(edit).HasSelection());
  f.Press(Key::Of(Key::kHome));
  f.Type("re");
  EXPECT_EQ(f.dialog.GetItemText(kIdTaskName), "reblink");
  // Ctrl+U clears, End and Ctrl+E (End) move.
  f.Press(Key::Of(Key::kClearLine));
  EXPECT_EQ(f.dialog.GetItemText(kIdTaskName), "");
  f.Type("ab");
  f.Press(Key::Of(Key::kHome));
  f.Press(Key::Of(Key::kEnd));
  f.Type("c");
  EXPECT_EQ(f.dialog.GetItemText(kIdTaskName), "abc");

  // A click puts the focus in without selecting (the front end's cursor).
  Fixture clicked(kTaskNameDialog,
                  [](Dialog& d) { d.SetItemText(kIdTaskName, "job1"); });
  clicked.Press(Key::Of(Key::kTab));
  clicked.Focus(kIdTaskName);
  EXPECT_FALSE(clicked.controller->Editor(edit).HasSelection());
  EXPECT_TRUE(clicked.proc.commands.empty());
}

// A letter of another alphabet is text wherever it is typed, never Alt
// with a letter: "î" does not press Next, "Æ" does not press Finish.
TEST(Keys, NonAsciiLettersAreTypedAndNeverShortcuts) {
  struct Case {
    int dialog;
    Key key;
  };
  const Case cases[] = {
      {kStartDialog, Key::Char(U'î')},  {kStartDialog, Key::Char(U'é')},
      {kFinishDialog, Key::Char(U'Æ')}, {kFinishDialog, Key::Char(U'ñ')},
      {kStartDialog, Key::Alt(U'î')},  // Alt with it: no caption marks it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dialog " << c.dialog << " " << c.key);
    Fixture f(c.dialog);
    f.Press(c.key);
    EXPECT_TRUE(f.proc.commands.empty());
    EXPECT_FALSE(f.dialog.Ended());
  }
  Fixture start(kStartDialog);
  start.Type("/tmp/");
  for (char32_t ch : std::u32string(U"é€ñ.c")) start.Press(Key::Char(ch));
  EXPECT_EQ(start.dialog.GetItemText(kIdFileName), "/tmp/é€ñ.c");
  start.Press(Key::Of(Key::kLeft));
  start.Press(Key::Of(Key::kLeft));
  start.Press(Key::Of(Key::kBackspace));
  EXPECT_EQ(start.dialog.GetItemText(kIdFileName), "/tmp/é€.c");
  EXPECT_EQ(start.controller->Editor(0).Cursor(), 7);
  EXPECT_TRUE(start.proc.commands.empty());
}

TEST(Keys, AltDownAndF4OpenTheLanguageList) {
  const auto open = [](Dialog& d) {
    d.AddString(kIdLanguage, "C (Tarn dialect)");
    d.AddString(kIdLanguage, "Asm (MPASM dialect)");
    d.SetCurSel(kIdLanguage, 0);
  };
  for (const Key& opener :
       {Key::AltOf(Key::kDown), Key::AltOf(Key::kUp), Key::Of(Key::kF4)}) {
    SCOPED_TRACE(::testing::Message() << opener);
    Fixture f(kStartDialog, open);
    f.Focus(kIdLanguage);
    const int combo = f.dialog.IndexOf(kIdLanguage);
    f.Press(opener);
    EXPECT_EQ(f.dialog.DroppedList(), combo);
    EXPECT_EQ(f.dialog.DropHighlight(), 0);
    // Down moves the highlight only; Enter takes it and closes the list,
    // without pressing Next.
    f.Press(Key::Of(Key::kDown));
    EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), 0);
    f.Press(Key::Of(Key::kEnter));
    EXPECT_EQ(f.dialog.DroppedList(), -1);
    EXPECT_EQ(f.dialog.GetItemText(kIdLanguage), "Asm (MPASM dialect)");
    // Escape closes it again without a change, and ends nothing.
    f.Press(opener);
    f.Press(Key::Of(Key::kHome));
    EXPECT_EQ(f.dialog.DropHighlight(), 0);
    f.Press(Key::Of(Key::kEscape));
    EXPECT_EQ(f.dialog.DroppedList(), -1);
    EXPECT_EQ(f.dialog.GetCurSel(kIdLanguage), 1);
    EXPECT_TRUE(f.proc.commands.empty());
    EXPECT_FALSE(f.dialog.Ended());
  }

  // Typed text that matches no row opens the list with no row highlighted;
  // a letter goes to the row that starts with it.
  Fixture typed(kStartDialog, open);
  typed.Focus(kIdLanguage);
  typed.Type("x");
  typed.Press(Key::Of(Key::kF4));
  EXPECT_EQ(typed.dialog.DropHighlight(), -1);
  EXPECT_EQ(typed.dialog.GetCurSel(kIdLanguage), -1);
  typed.Press(Key::Char('a'));
  EXPECT_EQ(typed.dialog.DropHighlight(), 1);
  typed.Press(Key::Of(Key::kF4));
  EXPECT_EQ(typed.dialog.DroppedList(), -1);
  EXPECT_EQ(typed.dialog.GetItemText(kIdLanguage), "Asm (MPASM dialect)");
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
        << "after key " << s.key;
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
                                 f.controller->Layout().controls[0].body)
                        .cols;
  EXPECT_EQ(editor.Cursor() - editor.Scroll(), width - 1);
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(Keys, AnEditSetByTheProcedureShowsTheNewText) {
  Fixture f(kHandlersDialog, [](Dialog& d) {
    d.SetItemText(kIdHandlerEdits[0], "eeieHandler");
  });
  f.proc.on_command = [](Dialog& d, int id) {
    if (id == kIdHandlerPickers[0]) d.SetItemText(kIdHandlerEdits[0], "picked");
  };
  EXPECT_EQ(f.controller->Editor(0).Text(), "eeieHandler");
  f.Focus(kIdHandlerPickers[0]);
  f.Press(Key::Char(' '));
  f.controller->Sync();
  EXPECT_EQ(f.controller->Editor(0).Text(), "picked");
  // Back in the edit, the picked name is selected: End, then type on.
  f.Press(Key::Of(Key::kBackTab));
  f.Press(Key::Of(Key::kEnd));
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
                                f.controller->Layout().controls[0].body)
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
  EXPECT_EQ(f.proc.commands, (std::vector<int>{1}));
}

TEST(NumberEdit, RefusesWhatTheDialogRefusesWithABeepAndShowsEveryDigit) {
  Fixture f(kTimersDialog, [](Dialog& d) {
    d.SetItemText(kIdTimerPeriods[0], "1");
    d.LimitText(kIdTimerPeriods[0], 4);
  });
  const int period = f.dialog.IndexOf(kIdTimerPeriods[0]);
  ASSERT_EQ(f.dialog.Focus(), period);
  const int cells = ContentCells(*f.dialog.Control(period).tmpl,
                                 f.controller->Layout().controls[period].body)
                        .cols;
  ASSERT_EQ(cells, 4) << "the field shows as many digits as it takes";
  f.Type("9");  // replaces the selected "1"
  EXPECT_FALSE(f.controller->TakeBeep());
  f.Type("x");
  EXPECT_TRUE(f.controller->TakeBeep());
  EXPECT_FALSE(f.controller->TakeBeep());  // once per refusal
  f.Type("999");
  f.Type("9");
  EXPECT_TRUE(f.controller->TakeBeep());
  EXPECT_EQ(f.dialog.GetItemText(kIdTimerPeriods[0]), "9999");
  const LineEditor& editor = f.controller->Editor(period);
  EXPECT_EQ(editor.Text(), "9999");
  // All four digits in view, the cursor behind them.
  EXPECT_EQ(editor.Scroll(), 0);
  EXPECT_EQ(editor.Cursor(), 4);
  // Backspace and a digit are taken again.
  f.Press(Key::Of(Key::kBackspace));
  f.Type("1");
  EXPECT_FALSE(f.controller->TakeBeep());
  EXPECT_EQ(f.dialog.GetItemText(kIdTimerPeriods[0]), "9991");
}

}  // namespace
}  // namespace brisk
