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
                 << "focus " << c.focus << " key " << c.key.code << "/"
                 << c.key.ch << (c.key.alt ? " alt" : ""));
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

TEST(Keys, AnEditTheDialogMovesTheFocusIntoHasItsCursorAtTheEnd) {
  Fixture f(kTimersDialog, [](Dialog& d) {
    d.SetItemText(kIdTimerPeriods[0], "12");
    d.SetItemText(kIdTimerHandlers[0], "tick");
  });
  // Opening puts the focus in the first period edit.
  EXPECT_EQ(f.FocusId(), kIdTimerPeriods[0]);
  EXPECT_EQ(f.controller->Editor(f.dialog.IndexOf(kIdTimerPeriods[0])).Cursor(),
            2);
  const int tick = f.dialog.IndexOf(kIdTimerHandlers[0]);
  f.Press(Key::Of(Key::kTab));
  f.Press(Key::Of(Key::kTab));
  EXPECT_EQ(f.FocusId(), kIdTimerHandlers[0]);
  EXPECT_EQ(f.controller->Editor(tick).Cursor(), 4);
  f.Press(Key::Of(Key::kHome));
  f.Type("a");
  EXPECT_EQ(f.dialog.GetItemText(kIdTimerHandlers[0]), "atick");
  // Away and back again by Shift+Tab: at the end once more.
  f.Press(Key::Of(Key::kBackTab));
  f.Press(Key::Of(Key::kTab));
  f.Type("s");
  EXPECT_EQ(f.dialog.GetItemText(kIdTimerHandlers[0]), "aticks");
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

}  // namespace
}  // namespace brisk
