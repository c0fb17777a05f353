/*
 * Drives the Tasks page with scripted dialog input and compares what the list box showed, what the
 * settings hold afterwards and which messages came up. A test fills settings_, lists its steps in
 * a ScriptedHost, calls Run and then reads the host's records. Record 0 is the Tasks page, and
 * record 1 is the first Task Name dialog opened from it. The settings belong to the fixture and
 * not to the page, so a second Run in one test starts from what the first one stored.
 */
#include "pages/tasks_page.h"

#include "pages/page_test_support.h"

namespace brisk {
namespace {

using Names = std::vector<std::string>;

class TasksPageTest : public PageTest {
 protected:
  // Writes from slot 0 up and leaves the slots after the last name as they were, so a short list
  // set over a longer one keeps the old tail. The index is not checked: pass no more names than
  // there are slots.
  void SetTasks(const Names& names) {
    for (size_t i = 0; i < names.size(); ++i)
      settings_.Tasks[i].Assign(names[i]);
  }
  // Stops at the first empty slot, as the page does when it opens. A leftover behind that slot
  // does not show here and has to be read from settings_.Tasks directly.
  Names StoredTasks() const {
    Names names;
    for (const TextString& t : settings_.Tasks) {
      if (t.Empty()) break;
      names.push_back(t.Str());
    }
    return names;
  }
  // The page object lives for this one run, so whatever a test checks afterwards comes from
  // settings_ or the host. The result tells which command closed the page.
  int Run(ScriptedHost& host) {
    TasksPage page(settings_, host);
    return RunPage(host, kTasksDialog, page);
  }

  ProjectSettings settings_;
};

TEST_F(TasksPageTest,
       OpensWithTheListUpToTheFirstEmptySlotAndTheFirstSelected) {
  // The empty fourth name makes a gap: "Hidden" is stored in slot 4 but must not reach the list
  // box.
  SetTasks({"A", "B", "C", "", "Hidden"});
  ScriptedHost host({Escape()});
  Run(host);
  EXPECT_EQ(host.Dialogs().at(0).Opened(kIdTaskListBox).entries,
            (Names{"A", "B", "C"}));
  EXPECT_EQ(host.Dialogs().at(0).Opened(kIdTaskListBox).selection, 0);
}

TEST_F(TasksPageTest, AnEmptyListOpensWithNothingSelected) {
  ScriptedHost host({Escape()});
  Run(host);
  EXPECT_TRUE(host.Dialogs().at(0).Opened(kIdTaskListBox).entries.empty());
  EXPECT_EQ(host.Dialogs().at(0).Opened(kIdTaskListBox).selection, -1);
}

TEST_F(TasksPageTest, RemoveAndMoveKeepTheSelectionWhereTheListSays) {
  struct Case {
    const char* name;
    Names tasks;
    int select;  // -1: leave the opening selection
    int command;
    Names after;
    int selection;
  };
  // The selection follows a moved entry, and a move at either end changes nothing. After a removal
  // it goes to the entry before: removing index 2 selects 1, and removing index 1 selects 0.
  // Removing index 0 keeps 0 while an entry is left and gives -1 when the list becomes empty.
  const Case cases[] = {
      {"move up B", {"A", "B", "C"}, 1, kIdMoveUp, {"B", "A", "C"}, 0},
      {"move up first", {"A", "B", "C"}, 0, kIdMoveUp, {"A", "B", "C"}, 0},
      {"move down A", {"A", "B", "C"}, 0, kIdMoveDown, {"B", "A", "C"}, 1},
      {"move down last", {"A", "B", "C"}, 2, kIdMoveDown, {"A", "B", "C"}, 2},
      {"remove first", {"A", "B", "C"}, 0, kIdRemoveTask, {"B", "C"}, 0},
      {"remove last", {"A", "B", "C"}, 2, kIdRemoveTask, {"A", "B"}, 1},
      {"remove middle", {"A", "B", "C"}, 1, kIdRemoveTask, {"A", "C"}, 0},
      {"remove only", {"A"}, 0, kIdRemoveTask, {}, -1},
      {"remove on empty", {}, -1, kIdRemoveTask, {}, -1},
      {"move up on empty", {}, -1, kIdMoveUp, {}, -1},
      {"move down on empty", {}, -1, kIdMoveDown, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset a case would inherit names from the one before: "remove middle" stores A
    // and C, so setting just {"A"} for "remove only" would leave C in slot 1.
    settings_ = ProjectSettings();
    SetTasks(c.tasks);
    ScriptedHost host;
    if (c.select >= 0) host.Play({Select(kIdTaskListBox, c.select)});
    // Leaving with Next is what writes the list box to the settings; before that StoredTasks would
    // still give the names set above.
    host.Play({Click(c.command), Click(kIdNext)});
    Run(host);
    EXPECT_EQ(host.Dialogs().at(0).Closed(kIdTaskListBox).entries, c.after);
    EXPECT_EQ(host.Dialogs().at(0).Closed(kIdTaskListBox).selection,
              c.selection);
    EXPECT_EQ(StoredTasks(), c.after);
  }
}

TEST_F(TasksPageTest, MoveUpTwiceStopsAtTheTop) {
  SetTasks({"A", "B", "C"});
  // The first click brings B from index 1 to 0. The second finds it at the top and must neither
  // wrap around nor move the selection.
  ScriptedHost host({Select(kIdTaskListBox, 1), Click(kIdMoveUp),
                     Click(kIdMoveUp), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(StoredTasks(), (Names{"B", "A", "C"}));
  EXPECT_EQ(host.Dialogs().at(0).Closed(kIdTaskListBox).selection, 0);
}

TEST_F(TasksPageTest, AddStartsFromTheSelectedNameAndAppendsTheNewOne) {
  SetTasks({"A", "B", "C"});
  ScriptedHost host({Select(kIdTaskListBox, 1), Click(kIdAddTask),
                     Expect(kTaskNameDialog), Type(kIdTaskName, "B2"),
                     Click(kIdOk), Click(kIdNext)});
  Run(host);
  // An ASSERT, because the lines below index the second record, which does not exist if the name
  // dialog did not open.
  ASSERT_EQ(host.DialogIds(),
            (std::vector<int>{kTasksDialog, kTaskNameDialog}));
  const DialogRecord& name_dialog = host.Dialogs()[1];
  EXPECT_EQ(name_dialog.Opened(kIdTaskName).text, "B");
  EXPECT_EQ(name_dialog.owner_id, kTasksDialog);
  EXPECT_FALSE(name_dialog.moved);
  EXPECT_EQ(name_dialog.Opened(kIdCancel).text, "Cancel");
  // The selected "B" only gives the starting text. The edited name goes to the end and leaves "B"
  // in place, and the selection moves to the new entry at index 3.
  EXPECT_EQ(StoredTasks(), (Names{"A", "B", "C", "B2"}));
  EXPECT_EQ(host.Dialogs()[0].Closed(kIdTaskListBox).selection, 3);
}

TEST_F(TasksPageTest, AddOnAnEmptyListOpensAnEmptyName) {
  ScriptedHost host({Click(kIdAddTask), Type(kIdTaskName, "Blink"),
                     Click(kIdOk), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(host.Dialogs().at(1).Opened(kIdTaskName).text, "");
  EXPECT_EQ(StoredTasks(), (Names{"Blink"}));
}

TEST_F(TasksPageTest, ANameInTheListAlreadyIsRefusedAndTheDialogStaysOpen) {
  // The page opens with the first entry selected, so the name dialog starts with "Blink" and an
  // immediate Enter offers a duplicate.
  SetTasks({"Blink", "Scan"});
  // Add with the selected name, then OK at once: Enter, Enter.
  ScriptedHost host({Click(kIdAddTask), Enter(), Expect(kTaskNameDialog),
                     Type(kIdTaskName, "Blink2"), Enter(), Click(kIdNext)});
  Run(host);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text,
            "The task list already holds a task named \"Blink\": each task "
            "is one routine, so give this one another name.");
  EXPECT_EQ(host.Messages()[0].caption, "Task Name");
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kWarning);
  EXPECT_EQ(host.Messages()[0].owner_id, kTaskNameDialog);
  // One entry for the name dialog shows that the second name was typed into the dialog that
  // refused the first, not into a new one.
  EXPECT_EQ(host.DialogIds(),
            (std::vector<int>{kTasksDialog, kTaskNameDialog}));
  EXPECT_EQ(StoredTasks(), (Names{"Blink", "Scan", "Blink2"}));
}

TEST_F(TasksPageTest, ANameTheNameRulesRefuseIsRefusedWithTheirReason) {
  // The same word can pass or fail depending on Language: "movlw" is refused for kAsm and taken
  // for kC. "while" is refused for both, with different reasons.
  const struct {
    OutputLanguage language;
    const char* name;
    const char* reason;  // "" when the name is taken
  } cases[] = {
      {OutputLanguage::kC, "while",
       "Task 2 of the task list is named \"while\", which is the C keyword "
       "while: rename it on the Tasks page."},
      {OutputLanguage::kC, "my task", "not a routine name"},
      {OutputLanguage::kAsm, "movlw", "instruction"},
      {OutputLanguage::kC, "movlw", ""},
      {OutputLanguage::kAsm, "while", "directive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ProjectSettings();
    settings_.UseTask = 1;
    settings_.Language = c.language;
    // One task in slot 0 makes the new name the second, which is the number the first case expects
    // in its message.
    SetTasks({"first"});
    const bool taken = c.reason[0] == '\0';
    ScriptedHost host(
        {Click(kIdAddTask), Type(kIdTaskName, c.name), Click(kIdOk)});
    // A refused name leaves the name dialog open, so the script must cancel it before Next can
    // reach the page. A taken name has closed it already.
    if (!taken) host.Play({Click(kIdCancel)});
    host.Play({Click(kIdNext)});
    if (taken) {
      Run(host);
      EXPECT_TRUE(host.Messages().empty());
      EXPECT_EQ(StoredTasks(), (Names{"first", c.name}));
      continue;
    }
    Run(host);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].text.find(c.reason), std::string::npos)
        << host.Messages()[0].text;
    EXPECT_EQ(host.Messages()[0].owner_id, kTaskNameDialog);
    // Closed by Cancel: the dialog stayed open after the refusal.
    EXPECT_EQ(host.Dialogs().at(1).result, kIdCancel);
    EXPECT_EQ(StoredTasks(), (Names{"first"}));
  }
}

TEST_F(TasksPageTest, CancelInTheNameDialogAddsNothing) {
  SetTasks({"A"});
  // Covers both ways out, the button and Escape, and shows that Add can be used again after a
  // cancelled dialog.
  ScriptedHost host({Click(kIdAddTask), Type(kIdTaskName, "New"),
                     Click(kIdCancel), Click(kIdAddTask),
                     Type(kIdTaskName, "Other"), Escape(), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(StoredTasks(), (Names{"A"}));
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(TasksPageTest, AnEmptyNameIsRefusedWithAMessage) {
  SetTasks({"A", "B"});
  ScriptedHost host(
      {Click(kIdAddTask), Type(kIdTaskName, ""), Click(kIdOk), Click(kIdNext)});
  Run(host);
  // An empty slot would end the list and hide the names after it.
  EXPECT_EQ(StoredTasks(), (Names{"A", "B"}));
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, kEmptyTaskNameText);
  EXPECT_EQ(host.Messages()[0].caption, kTasksCaption);
  // The owner is the Tasks page because the name dialog has closed by then, which is also why the
  // script needs no Cancel before Next. Duplicates and names the rules refuse are reported while
  // the name dialog is still open.
  EXPECT_EQ(host.Messages()[0].owner_id, kTasksDialog);
}

TEST_F(TasksPageTest, AddIsDisabledWhileTheListIsFull) {
  // Starts one short of the limit, with t0 to t62, so that Add is enabled at first and a single
  // new task fills the list.
  Names full;
  for (int i = 0; i < kTaskSlots - 1; ++i)
    full.push_back("t" + std::to_string(i));
  SetTasks(full);
  // The 64th task fills the list; Remove makes room again.
  ScriptedHost host({Select(kIdTaskListBox, 0), Click(kIdAddTask),
                     Type(kIdTaskName, "last"), Click(kIdOk), Click(kIdAddTask),
                     Click(kIdNext)});
  Run(host);
  EXPECT_TRUE(host.Dialogs().at(0).Opened(kIdAddTask).enabled);
  EXPECT_FALSE(host.Dialogs().at(0).Closed(kIdAddTask).enabled);
  // The click on the disabled Add opened nothing.
  EXPECT_EQ(host.DialogIds(),
            (std::vector<int>{kTasksDialog, kTaskNameDialog}));
  full.push_back("last");
  EXPECT_EQ(StoredTasks(), full);

  // This run opens with the full list stored above, so Add must be disabled from the start and not
  // only after an addition. Remove takes the entry selected at opening.
  ScriptedHost again({Click(kIdRemoveTask), Click(kIdNext)});
  Run(again);
  EXPECT_FALSE(again.Dialogs().at(0).Opened(kIdAddTask).enabled);
  EXPECT_TRUE(again.Dialogs().at(0).Closed(kIdAddTask).enabled);
  EXPECT_EQ(StoredTasks().size(), static_cast<size_t>(kTaskSlots - 1));
}

TEST_F(TasksPageTest, ANameOfSeventyCharactersIsCutToSixtyThree) {
  // The name is seven characters too long; they are dropped and the rest is accepted, not refused.
  const std::string long_name(70, 'n');
  ScriptedHost host({Click(kIdAddTask), Type(kIdTaskName, long_name),
                     Click(kIdOk), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(StoredTasks(), (Names{std::string(63, 'n')}));
}

TEST_F(TasksPageTest, ANonAsciiNameIsCutWhereALetterEnds) {
  // "é" is two bytes in UTF-8; the 63rd and 64th bytes of the name hold it.
  const std::string e_acute = "\xC3\xA9";
  // This name has 62 + 2 + 1 = 65 bytes, and a plain cut at 63 would keep half of the letter. The
  // name typed later has 61 + 2 + 1 = 64 bytes, so its letter ends at byte 63 and only the "x"
  // goes.
  const std::string name = std::string(62, 'n') + e_acute + "x";
  ScriptedHost host({Click(kIdAddTask), Type(kIdTaskName, name), Click(kIdOk),
                     Click(kIdAddTask),
                     Type(kIdTaskName, std::string(61, 'm') + e_acute + "x"),
                     Click(kIdOk), Click(kIdCancel), Click(kIdNext)});
  Run(host);
  // The first loses the letter that does not fit whole; the second keeps
  // it, and a letter outside ASCII is no routine name, so it is refused as
  // it was cut.
  EXPECT_EQ(StoredTasks(), (Names{std::string(62, 'n')}));
  ASSERT_EQ(host.Messages().size(), 1u);
  // The message writes the two bytes of the letter as backslash escapes, hence the doubled
  // backslashes in the expected text.
  EXPECT_NE(host.Messages()[0].text.find("named \"" + std::string(61, 'm') +
                                         "\\xc3\\xa9\", which is not"),
            std::string::npos)
      << host.Messages()[0].text;
}

TEST_F(TasksPageTest, LeavingEndsTheListAfterItsLastEntry) {
  SetTasks({"A", "B", "C", "D", "E"});
  // Removing index 4 selects index 3, so the second click takes D. Three entries remain for slots
  // 0 to 2, and slot 3 is emptied to mark the end.
  ScriptedHost host({Select(kIdTaskListBox, 4), Click(kIdRemoveTask),
                     Click(kIdRemoveTask), Click(kIdBack)});
  // Back stores the list just as Next does.
  EXPECT_EQ(Run(host), kIdBack);
  EXPECT_EQ(StoredTasks(), (Names{"A", "B", "C"}));
  EXPECT_TRUE(settings_.Tasks[3].Empty());
  // Behind the end of the list, and never read as a task.
  EXPECT_EQ(settings_.Tasks[4].Str(), "E");
}

}  // namespace
}  // namespace brisk
