/*
 * Drives the handlers page through a scripted host: each test sets up settings_, queues user
 * actions, runs the page and then checks the recorded dialogs, the messages and the stored names.
 * The script has to end with an action that closes the page, so cases where Next is refused queue
 * a further Escape. Picker tests read a second dialog record, since the picker opens on top of the
 * page.
 */
#include "pages/handlers_page.h"

#include "codegen/name_rules.h"
#include "pages/page_test_support.h"
#include "pages/task_picker.h"

namespace brisk {
namespace {

using Names = std::vector<std::string>;

class HandlersPageTest : public PageTest {
 protected:
  // The page lives only for this call, but the returned record is reached through host, so host
  // must outlive its use. Record 0 is the handlers page because it opens first; a picker opened
  // from it becomes record 1.
  const DialogRecord& Run(ScriptedHost& host) {
    HandlersPage page(settings_, host);
    RunPage(host, kHandlersDialog, page);
    return host.Dialogs().at(0);
  }
  // Slots past the end of names keep their old value, so a test that loops over cases resets
  // settings_ before calling this. With an empty names nothing is written and the default tasks
  // remain.
  void SetTasks(const Names& names) {
    for (size_t i = 0; i < names.size(); ++i)
      settings_.Tasks[i].Assign(names[i]);
  }
  ProjectSettings settings_;
};

TEST_F(HandlersPageTest, EachSourceIsEditableOnlyWhileItIsEnabled) {
  int32_t ProjectSettings::*enables[] = {
      &ProjectSettings::EEIE, &ProjectSettings::T0IE, &ProjectSettings::INTE,
      &ProjectSettings::RBIE};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    settings_ = ProjectSettings();
    settings_.GIE = 0;  // plays no part
    // T0IE is on in the default settings. Without this line the timer's edit would be enabled in
    // every round, not only when k is 1.
    settings_.T0IE = 0;
    settings_.*enables[k] = 1;
    ScriptedHost host({Escape()});
    const DialogRecord& page = Run(host);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(page.Opened(kIdHandlerEdits[j]).enabled, j == k);
      EXPECT_EQ(page.Opened(kIdHandlerPickers[j]).enabled, j == k);
    }
    // Three of the four edits are disabled in each round, yet their names are still shown.
    EXPECT_EQ(page.Opened(kIdHandlerEdits[0]).text, "eeieHandler");
    EXPECT_EQ(page.Opened(kIdHandlerEdits[1]).text, "tmrHandler");
    EXPECT_EQ(page.Opened(kIdHandlerEdits[2]).text, "inteHandler");
    EXPECT_EQ(page.Opened(kIdHandlerEdits[3]).text, "rbieHandler");
  }
}

TEST_F(HandlersPageTest, LeavingStoresEveryEditCutToSixtyThree) {
  for (int button : {kIdNext, kIdBack, kIdCancel}) {
    SCOPED_TRACE(button);
    settings_ = ProjectSettings();
    settings_.EEIE = 1;
    settings_.INTE = 1;
    settings_.T0IE = 0;  // its edit is disabled but stored back
    settings_.T0IE_Handler = "keptTimer";
    // The first edit gets 70 characters, of which 63 are stored; the third is emptied, and the
    // empty name is stored as it is, not replaced by the default. The same result is expected for
    // all three buttons, as storing comes before any difference between them.
    ScriptedHost host({Type(kIdHandlerEdits[0], std::string(70, 'e')),
                       Type(kIdHandlerEdits[2], ""), Click(button)});
    Run(host);
    EXPECT_EQ(settings_.EEIE_Handler, std::string(63, 'e'));
    EXPECT_EQ(settings_.T0IE_Handler, "keptTimer");
    EXPECT_EQ(settings_.INTE_Handler, "");
    EXPECT_EQ(settings_.RBIE_Handler, "rbieHandler");
  }
}

TEST_F(HandlersPageTest, NextRefusesANameTheNameRulesRefuse) {
  const struct {
    const char* what;
    OutputLanguage language;
    // Also the index of the interrupt source, and so the number expected in the RoutineUse below.
    int source;  // the edit typed into
    const char* name;
    bool refused;
  } cases[] = {
      {"a C keyword", OutputLanguage::kC, 0, "int", true},
      {"not an identifier", OutputLanguage::kC, 1, "tmr handler", true},
      {"an instruction in assembler", OutputLanguage::kAsm, 1, "NOP", true},
      {"no instruction in C", OutputLanguage::kC, 1, "nop", false},
      {"a register in both", OutputLanguage::kC, 2, "PORTB", true},
      // A disabled source's name is stored but not in the file.
      {"the name of a disabled source", OutputLanguage::kC, 3, "int", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings_ = ProjectSettings();
    settings_.Language = c.language;
    // T0IE stays at its default of 1, so sources 0, 1 and 2 are enabled and only source 3 is off.
    // That is why "int" is refused for source 0 but accepted for source 3.
    settings_.EEIE = settings_.INTE = 1;
    settings_.PagePosition = {5, 6};
    ScriptedHost host(
        {Type(kIdHandlerEdits[static_cast<size_t>(c.source)], c.name),
         Move(40, 50), Click(kIdNext)});
    // A refused Next leaves the page open, so the script needs one more action to close it. The
    // result is then kIdCancel from the Escape, which also shows that Next did not end the page.
    if (c.refused) host.Play({Escape()});
    const DialogRecord& page = Run(host);
    EXPECT_EQ(page.result, c.refused ? kIdCancel : kIdNext);
    if (!c.refused) {
      EXPECT_TRUE(host.Messages().empty());
      continue;
    }
    ASSERT_EQ(host.Messages().size(), 1u);
    // Rebuilds the use the page is expected to have checked, so that the message is compared with
    // the reason the name rules give and not with a fixed text.
    const RoutineUse use{RoutineRole::kSourceHandler, c.source, c.name, true};
    EXPECT_EQ(host.Messages()[0].text,
              NameFaultReason(settings_, use, c.language));
    EXPECT_EQ(host.Messages()[0].caption, "Invalid handler name");
    EXPECT_EQ(host.Messages()[0].owner_id, kHandlersDialog);
    EXPECT_EQ(page.focus_when_closed,
              kIdHandlerEdits[static_cast<size_t>(c.source)]);
  }
}

TEST_F(HandlersPageTest, BackAndExitStoreANameWithoutACheck) {
  for (int button : {kIdBack, kIdCancel}) {
    settings_ = ProjectSettings();
    // T0IE is on by default, so "while" is the name of an enabled source and the missing message
    // is due to the button alone.
    ScriptedHost host({Type(kIdHandlerEdits[1], "while"), Click(button)});
    EXPECT_EQ(Run(host).result, button);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(settings_.T0IE_Handler, "while");
  }
}

TEST_F(HandlersPageTest, ThePickerOffersTheTaskListSortedWithTheEditSelected) {
  // The list offered ends at the first empty slot, so "Hidden" in the fourth slot is not shown.
  // The other two are sorted to A, B, which puts the edit's "B" at row 1 although it is task 0.
  SetTasks({"B", "A", "", "Hidden"});
  settings_.T0IE_Handler = "B";
  settings_.UseTask = 0;  // the picker offers the tasks all the same
  ScriptedHost host({Click(kIdHandlerPickers[1]), Expect(kTaskListDialog),
                     Click(kIdOk), Escape()});
  const DialogRecord& page = Run(host);
  ASSERT_EQ(host.DialogIds(),
            (std::vector<int>{kHandlersDialog, kTaskListDialog}));
  const DialogRecord& picker = host.Dialogs()[1];
  EXPECT_EQ(picker.Opened(kIdPickerListBox).entries, (Names{"A", "B"}));
  EXPECT_EQ(picker.Opened(kIdPickerListBox).selection, 1);
  EXPECT_EQ(picker.owner_id, kHandlersDialog);
  EXPECT_FALSE(picker.moved);
  EXPECT_EQ(picker.Opened(kIdCancel).text, "Cancel");
  EXPECT_EQ(picker.result, kIdOk);
  EXPECT_EQ(page.Closed(kIdHandlerEdits[1]).text, "B");
}

// Each case opens the picker with a given edit text, plays its actions and reads the name stored
// by Next. An empty list has no selection (-1), and its OK ends as a cancel, so the edit keeps its
// text.
TEST_F(HandlersPageTest, PickerChoicesReachTheEditOnlyThroughOk) {
  struct Case {
    const char* name;
    Names tasks;
    std::string edit;
    std::vector<Action> in_picker;
    int selection;  // when the picker opened
    int result;     // of the picker
    std::string after;
  };
  // In the first case the order ignores case: a, b, C. Sorting by character code would put "C"
  // first, and OK would return "C" instead of "a". In the second case, a match that ignored case
  // would stop at "Tmr" in row 0, not at "tmr" in row 1.
  const Case cases[] = {
      {"no match selects the first, in alphabetical order",
       {"b", "C", "a"},
       "zzz",
       {Click(kIdOk)},
       0,
       kIdOk,
       "a"},
      {"match is case-sensitive",
       {"Tmr", "tmr"},
       "tmr",
       {Click(kIdOk)},
       1,
       kIdOk,
       "tmr"},
      {"another row chosen",
       {"x", "y"},
       "x",
       {Select(kIdPickerListBox, 1), Click(kIdOk)},
       0,
       kIdOk,
       "y"},
      {"cancel",
       {"x", "y"},
       "mine",
       {Select(kIdPickerListBox, 1), Click(kIdCancel)},
       0,
       kIdCancel,
       "mine"},
      {"escape", {"x"}, "mine", {Escape()}, 0, kIdCancel, "mine"},
      {"empty list ok", {}, "mine", {Click(kIdOk)}, -1, kIdCancel, "mine"},
      {"empty list cancel",
       {},
       "mine",
       {Click(kIdCancel)},
       -1,
       kIdCancel,
       "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ProjectSettings();
    SetTasks(c.tasks);
    settings_.T0IE_Handler = c.edit;
    ScriptedHost host({Click(kIdHandlerPickers[1])});
    // The picker's actions must sit between the click that opens it and the Next that leaves the
    // page, as the script is played in order.
    for (const Action& a : c.in_picker) host.Play({a});
    host.Play({Click(kIdNext)});
    Run(host);
    ASSERT_EQ(host.Dialogs().size(), 2u);
    EXPECT_EQ(host.Dialogs()[1].Opened(kIdPickerListBox).selection,
              c.selection);
    EXPECT_EQ(host.Dialogs()[1].result, c.result);
    EXPECT_EQ(settings_.T0IE_Handler, c.after);
  }
}

TEST_F(HandlersPageTest, ThePickerStartsFromTheEditCutToSixtyThree) {
  const std::string task(63, 't');
  SetTasks({"a", task});
  // The edit holds 63 + 7 = 70 characters. Uncut, they would match no task, the picker would fall
  // back to row 0 and OK would put "a" into the edit.
  ScriptedHost host({Type(kIdHandlerEdits[1], task + "1234567"),
                     Click(kIdHandlerPickers[1]), Click(kIdOk),
                     Click(kIdNext)});
  Run(host);
  // The cut text equals the second task, so that one is selected.
  EXPECT_EQ(host.Dialogs().at(1).Opened(kIdPickerListBox).selection, 1);
  EXPECT_EQ(settings_.T0IE_Handler, task);
}

}  // namespace
}  // namespace brisk
