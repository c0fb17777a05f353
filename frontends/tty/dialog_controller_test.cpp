#include "frontends/tty/dialog_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "ui/dialog_proc.h"

namespace brisk {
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
    const int f = controller->Focus();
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
            (std::vector<int>{4791, 4844, 4792, 4793, 4797, 4884, 4796, 2, 4798,
                              4791}));
  EXPECT_EQ(TabOrder(start, Key::kBackTab, 3),
            (std::vector<int>{4791, 4798, 2}));

  // A radio group is one stop, entered at its selected button.
  Fixture timers(kTimersDialog,
                 [](Dialog& d) { d.CheckRadioButton(4873, 4874, 4874); });
  EXPECT_EQ(
      TabOrder(timers, Key::kTab, 17),
      (std::vector<int>{4868, 4871, 4877, 4880, 4869, 4874, 4878, 4881, 4870,
                        4875, 4879, 4883, 4882, 4796, 4795, 2, 4868}));
}

TEST(Focus, DisabledControlsAreSkippedAndLoseTheFocus) {
  Fixture f(kInterruptsDialog, [](Dialog& d) {
    for (int id : {4772, 4778, 4779}) d.EnableItem(id, false);
  });
  EXPECT_EQ(TabOrder(f, Key::kTab, 7),
            (std::vector<int>{4771, 4773, 4780, 4774, 4776, 4775, 4886}));
  // The procedure disables the focused control: the focus moves on.
  f.Focus(4775);
  f.dialog.EnableItem(4775, false);
  f.controller->Sync();
  EXPECT_EQ(f.FocusId(), 4886);
}

TEST(Keys, SpaceEnterAndEscapeBecomeClicksAndCommands) {
  struct Case {
    int focus;
    Key key;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {4792, Key::Char(' '), {4792}},
      {4844, Key::Char(' '), {4844}},
      {4798, Key::Char(' '), {4798}},
      // Enter presses a focused push button, else the default button.
      {4798, Key::Of(Key::kEnter), {4798}},
      {4791, Key::Of(Key::kEnter), {4796}},
      {4792, Key::Of(Key::kEnter), {4796}},
      {4884, Key::Of(Key::kEnter), {4796}},
      {4791, Key::Of(Key::kEscape), {2}},
      {4792, Key::Of(Key::kEscape), {2}},
      // Alt+letter presses the button whose caption marks it, wherever the
      // focus is; a letter no caption marks does nothing.
      {4791, Key::Alt('n'), {4796}},
      {4792, Key::Alt('N'), {4796}},
      {4791, Key::Alt('b'), {}},
      {4791, Key::Alt('x'), {}},
      // Space in an edit is text, not a click.
      {4791, Key::Char(' '), {}},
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
  EXPECT_EQ(finish.proc.commands, (std::vector<int>{1, 4795}));

  Fixture tasks(kTasksDialog);
  tasks.Press(Key::Alt('b'));
  tasks.Press(Key::Alt('n'));
  EXPECT_EQ(tasks.proc.commands, (std::vector<int>{4795, 4796}));
  // A disabled button's letter does nothing.
  tasks.dialog.EnableItem(kIdNext, false);
  tasks.Press(Key::Alt('n'));
  EXPECT_EQ(tasks.proc.commands, (std::vector<int>{4795, 4796}));
}

TEST(Keys, CheckBoxesToggleOnlyWhenAutomatic) {
  Fixture f(kInterruptsDialog);
  f.Focus(4771);  // CHECKBOX: the page decides
  f.Press(Key::Char(' '));
  EXPECT_FALSE(f.dialog.IsButtonChecked(4771));
  f.Focus(4772);  // AUTOCHECKBOX
  f.Press(Key::Char(' '));
  EXPECT_TRUE(f.dialog.IsButtonChecked(4772));
  f.Press(Key::Char(' '));
  EXPECT_FALSE(f.dialog.IsButtonChecked(4772));
  EXPECT_EQ(f.proc.commands, (std::vector<int>{4771, 4772, 4772}));
}

TEST(Keys, ArrowsSelectWithinARadioGroupAndMoveOtherwise) {
  Fixture f(kInterruptsDialog, [](Dialog& d) {
    d.CheckRadioButton(4778, 4779, 4778);
    d.CheckRadioButton(4780, 4781, 4780);
  });
  f.Focus(4778);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.FocusId(), 4779);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4779));
  EXPECT_FALSE(f.dialog.IsButtonChecked(4778));
  // The group ends at the next first-of-group: the arrows wrap inside it.
  f.Press(Key::Of(Key::kRight));
  EXPECT_EQ(f.FocusId(), 4778);
  f.Press(Key::Of(Key::kUp));
  EXPECT_EQ(f.FocusId(), 4779);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4780));  // the other group is left be
  EXPECT_EQ(f.proc.commands, (std::vector<int>{4779, 4778, 4779}));

  // On a check box or a button the arrows move the focus, like Tab.
  f.Focus(4772);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.FocusId(), 4773);
  f.Press(Key::Of(Key::kLeft));
  EXPECT_EQ(f.FocusId(), 4772);
  EXPECT_EQ(f.proc.commands.size(), 3u);
}

TEST(Keys, ArrowsSkipDisabledRadioButtons) {
  Fixture f(kPrescalerDialog, [](Dialog& d) {
    d.CheckRadioButton(4834, 4841, 4834);
    d.EnableItem(4835, false);
  });
  f.Focus(4834);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.FocusId(), 4836);
  EXPECT_TRUE(f.dialog.IsButtonChecked(4836));
  f.Press(Key::Of(Key::kUp));
  EXPECT_EQ(f.FocusId(), 4834);
}

TEST(Keys, ListBoxRowsAreChosenWithArrowsPagesAndLetters) {
  Fixture f(kTasksDialog, [](Dialog& d) {
    for (const char* name : {"alpha", "beta", "gamma", "bravo"}) {
      d.AddString(4818, name);
    }
  });
  f.Focus(4818);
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
    EXPECT_EQ(f.dialog.GetCurSel(4818), s.selection)
        << "after key " << s.key.code << "/" << s.key.ch;
  }
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(Keys, ComboBoxChoicesAndItsEditField) {
  Fixture f(kStartDialog, [](Dialog& d) {
    d.AddString(4884, "C (Tarn dialect)");
    d.AddString(4884, "Asm (MPASM dialect)");
    d.SetCurSel(4884, 0);
  });
  f.Focus(4884);
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.dialog.GetCurSel(4884), 1);
  EXPECT_EQ(f.dialog.GetItemText(4884), "Asm (MPASM dialect)");
  f.Press(Key::Of(Key::kDown));
  EXPECT_EQ(f.dialog.GetCurSel(4884), 1);
  f.Press(Key::Of(Key::kUp));
  EXPECT_EQ(f.dialog.GetItemText(4884), "C (Tarn dialect)");
  // Typing edits the field after the chosen row's text; the row no longer
  // matches, so none is selected, until the text matches one again.
  f.Type("!");
  EXPECT_EQ(f.dialog.GetItemText(4884), "C (Tarn dialect)!");
  EXPECT_EQ(f.dialog.GetCurSel(4884), -1);
  f.Press(Key::Of(Key::kBackspace));
  EXPECT_EQ(f.dialog.GetCurSel(4884), 0);
}

TEST(Keys, EditsTakeTypingAndHandTheTextToTheDialog) {
  Fixture f(kStartDialog);
  f.Type("mian.c");
  for (int i = 0; i < 4; ++i) f.Press(Key::Of(Key::kLeft));
  f.Press(Key::Of(Key::kBackspace));
  f.Press(Key::Of(Key::kRight));
  f.Type("i");
  EXPECT_EQ(f.dialog.GetItemText(4791), "main.c");
  f.Press(Key::Of(Key::kHome));
  f.Press(Key::Of(Key::kDelete));
  f.Type("/tmp/d");
  f.Press(Key::Of(Key::kEnd));
  f.Type("x");
  EXPECT_EQ(f.dialog.GetItemText(4791), "/tmp/dain.cx");

  // A text longer than the field scrolls; the dialog holds all of it.
  const std::string long_name(80, 'a');
  f.Type(long_name);
  EXPECT_EQ(f.dialog.GetItemText(4791), "/tmp/dain.cx" + long_name);
  const LineEditor& editor = f.controller->Editor(0);
  const int width = ContentCells(*f.dialog.Control(0).tmpl,
                                 f.controller->Layout().controls[0].body)
                        .cols;
  EXPECT_EQ(editor.Cursor() - editor.Scroll(), width - 1);
  EXPECT_TRUE(f.proc.commands.empty());
}

TEST(Keys, AnEditSetByTheProcedureShowsTheNewText) {
  Fixture f(kHandlersDialog,
            [](Dialog& d) { d.SetItemText(4851, "eeieHandler"); });
  f.proc.on_command = [](Dialog& d, int id) {
    if (id == 4862) d.SetItemText(4851, "picked");
  };
  EXPECT_EQ(f.controller->Editor(0).Text(), "eeieHandler");
  f.Focus(4862);
  f.Press(Key::Char(' '));
  f.controller->Sync();
  EXPECT_EQ(f.controller->Editor(0).Text(), "picked");
  f.Press(Key::Of(Key::kBackTab));
  f.Type("2");
  EXPECT_EQ(f.dialog.GetItemText(4851), "picked2");
}

TEST(Keys, TheSummaryScrollsByLinesAndPages) {
  std::string summary;
  for (int i = 0; i < 40; ++i) {
    summary += "line " + std::to_string(i) + "\r\n";
  }
  Fixture f(kFinishDialog,
            [&summary](Dialog& d) { d.SetItemText(4866, summary); });
  EXPECT_EQ(f.FocusId(), 4866);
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

// A dialog of our own to reach the mnemonic cases the templates lack.
constexpr ControlTemplate kMnemonicControls[] = {
    {ControlKind::kLText, -1, "&Label:", {4, 4, 30, 8}},
    {ControlKind::kEditText, 10, "", {40, 4, 60, 14}, kBorder},
    {ControlKind::kAutoCheckBox, 11, "&Wide", {4, 24, 60, 10}},
    {ControlKind::kAutoRadioButton, 12, "&One", {4, 40, 60, 10}, kFirstOfGroup},
    {ControlKind::kAutoRadioButton, 13, "&Two", {4, 52, 60, 10}},
    {ControlKind::kDefPushButton, 1, "OK", {120, 4, 50, 14}},
};
constexpr DialogTemplate kMnemonicDialog{
    9000, "Mnemonics", {0, 0, 180, 80}, kMnemonicControls};

TEST(Keys, AltLetterFocusesChecksAndLeadsFromLabels) {
  Fixture f(kMnemonicDialog, nullptr);
  f.Focus(1);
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
}  // namespace brisk
