/*
 * Checks which wizard pages are shown for given settings, and that Next, Back and Exit move
 * between them accordingly. The first tests call PageShown, NextPage and PreviousPage directly
 * with settings built from a few switches. The fixture tests then run the wizard on a scripted
 * host: a script of user actions is queued, the run goes on until an Exit, and the host's record
 * of dialogs, messages and chooser requests is compared with what was expected. Settings are
 * shared between test and wizard by reference, so a test can prepare them before the run and read
 * afterwards what the pages stored.
 */
#include "app/wizard.h"

#include <functional>

#include "pages/page_test_support.h"
#include "resources/templates.h"
#include "settings/settings_store.h"
#include "testing/scripted_host.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// The switches that decide which pages are shown.
struct Flags {
  bool use_task = false;
  // On by default, as is t0ie, so a row that sets only .ui = false still has T0IE set. Such a row
  // therefore also shows that UseInterrupt off hides the interrupt pages even when a source is
  // enabled.
  bool ui = true;
  bool t0ie = true;
  bool eeie = false;
  bool inte = false;
  bool rbie = false;
  bool psa = false;
};

// Fields without a switch in Flags keep the defaults of ProjectSettings. A page condition that
// comes to depend on another field needs a switch here before the tables below can vary it.
ProjectSettings Make(const Flags& f) {
  ProjectSettings s;
  s.UseTask = f.use_task;
  s.UseInterrupt = f.ui;
  s.T0IE = f.t0ie;
  s.EEIE = f.eeie;
  s.INTE = f.inte;
  s.RBIE = f.rbie;
  s.PSA = f.psa;
  return s;
}

// Indexes by the enumerator's value, so the names must stand in the order of Page, with one entry
// for each page. It serves only to make failure traces readable.
const char* Name(Page page) {
  static const char* const kNames[] = {"Start",    "Tasks",     "Interrupts",
                                       "Handlers", "Prescaler", "Timers",
                                       "Ports",    "Processor", "Finish"};
  return kNames[static_cast<int>(page)];
}

TEST(PageShown, FollowsTheConditionsOfEachPage) {
  struct Case {
    const char* name;
    Flags flags;
    std::vector<Page> shown;
  };
  using P = Page;
  // The rows start from the defaults and change as little as possible. With T0IE off, any one of
  // EEIE, INTE or RBIE is enough for Handlers, but Prescaler and Timers stay hidden. With PSA set,
  // Prescaler remains and Timers alone drops out, since the user must still be able to reach the
  // page that switches it back.
  const Case cases[] = {
      {"defaults",
       {},
       {P::kStart, P::kInterrupts, P::kHandlers, P::kPrescaler, P::kTimers,
        P::kPorts, P::kProcessor, P::kFinish}},
      {"nothing used",
       {.ui = false},
       {P::kStart, P::kPorts, P::kProcessor, P::kFinish}},
      {"tasks without interrupts",
       {.use_task = true, .ui = false},
       {P::kStart, P::kTasks, P::kPorts, P::kProcessor, P::kFinish}},
      {"interrupts, no source",
       {.t0ie = false},
       {P::kStart, P::kInterrupts, P::kPorts, P::kProcessor, P::kFinish}},
      {"only EEIE",
       {.t0ie = false, .eeie = true},
       {P::kStart, P::kInterrupts, P::kHandlers, P::kPorts, P::kProcessor,
        P::kFinish}},
      {"only INTE",
       {.t0ie = false, .inte = true},
       {P::kStart, P::kInterrupts, P::kHandlers, P::kPorts, P::kProcessor,
        P::kFinish}},
      {"only RBIE",
       {.t0ie = false, .rbie = true},
       {P::kStart, P::kInterrupts, P::kHandlers, P::kPorts, P::kProcessor,
        P::kFinish}},
      {"prescaler on the watchdog",
       {.psa = true},
       {P::kStart, P::kInterrupts, P::kHandlers, P::kPrescaler, P::kPorts,
        P::kProcessor, P::kFinish}},
      {"sources set but interrupts not used",
       {.ui = false, .eeie = true},
       {P::kStart, P::kPorts, P::kProcessor, P::kFinish}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectSettings s = Make(c.flags);
    std::vector<Page> shown;
    // Tries the pages in enumerator order and collects the shown ones, so the comparison below
    // fails for an extra page as well as for a missing one. The expected lists must be in the same
    // order.
    for (int p = 0; p <= static_cast<int>(Page::kFinish); ++p) {
      if (PageShown(static_cast<Page>(p), s)) shown.push_back(Page(p));
    }
    EXPECT_EQ(shown, c.shown);
  }
}

// GIE is cleared while T0IE and UseInterrupt keep their defaults, which are on. The pages depend
// on the separate enables, not on the global one.
TEST(PageShown, GieDoesNotHideTheTimerPages) {
  ProjectSettings s;
  s.GIE = 0;
  EXPECT_TRUE(PageShown(Page::kHandlers, s));
  EXPECT_TRUE(PageShown(Page::kPrescaler, s));
  EXPECT_TRUE(PageShown(Page::kTimers, s));
}

TEST(NextAndPreviousPage, LeadWhereTheNavigationTableSays) {
  struct Case {
    Page page;
    Flags flags;
    Page next;
    Page back;
  };
  using P = Page;
  // Hidden pages are stepped over one at a time. For Ports with only EEIE set, PreviousPage passes
  // Timers and Prescaler, both hidden, and stops at Handlers. The two ends hold still: Back from
  // Start gives Start, and Next from Finish gives Finish, because the loops do not run when they
  // begin on the last page in their direction.
  const Case cases[] = {
      {P::kStart, {.use_task = true}, P::kTasks, P::kStart},
      {P::kStart, {}, P::kInterrupts, P::kStart},
      {P::kStart, {.ui = false}, P::kPorts, P::kStart},
      {P::kTasks, {.use_task = true}, P::kInterrupts, P::kStart},
      {P::kTasks, {.use_task = true, .ui = false}, P::kPorts, P::kStart},
      {P::kInterrupts, {}, P::kHandlers, P::kStart},
      {P::kInterrupts,
       {.use_task = true, .t0ie = false, .inte = true},
       P::kHandlers,
       P::kTasks},
      {P::kInterrupts, {.t0ie = false}, P::kPorts, P::kStart},
      {P::kHandlers, {}, P::kPrescaler, P::kInterrupts},
      {P::kHandlers, {.t0ie = false, .rbie = true}, P::kPorts, P::kInterrupts},
      {P::kPrescaler, {}, P::kTimers, P::kHandlers},
      {P::kPrescaler, {.psa = true}, P::kPorts, P::kHandlers},
      {P::kTimers, {}, P::kPorts, P::kPrescaler},
      {P::kPorts, {}, P::kProcessor, P::kTimers},
      {P::kPorts, {.psa = true}, P::kProcessor, P::kPrescaler},
      {P::kPorts, {.t0ie = false, .eeie = true}, P::kProcessor, P::kHandlers},
      {P::kPorts, {.t0ie = false}, P::kProcessor, P::kInterrupts},
      {P::kPorts, {.use_task = true, .ui = false}, P::kProcessor, P::kTasks},
      {P::kPorts, {.ui = false}, P::kProcessor, P::kStart},
      {P::kProcessor, {}, P::kFinish, P::kPorts},
      {P::kProcessor, {.ui = false}, P::kFinish, P::kPorts},
      {P::kFinish, {}, P::kFinish, P::kProcessor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << Name(c.page) << " -> " << Name(c.next)
                                      << " / " << Name(c.back));
    const ProjectSettings s = Make(c.flags);
    EXPECT_EQ(NextPage(c.page, s), c.next);
    EXPECT_EQ(PreviousPage(c.page, s), c.back);
  }
}

// Runs the wizard through RunWizard rather than RunApplication, so settings_ is neither loaded
// beforehand nor saved afterwards, and a test can look at it directly. The run does replace Path,
// with the key read from settings_path_, and clears BrowseFileName.
class WizardTest : public PageTest {
 protected:
  int Run(ScriptedHost& host) {
    return RunWizard(host, settings_, settings_path_);
  }

  // Must be declared before settings_path_, whose initializer calls it: members are initialized in
  // the order of declaration.
  TempDir dir_;
  std::string settings_path_ = dir_.File("velmo.ini");
  ProjectSettings settings_;
};

TEST_F(WizardTest, PagesFollowOneAnotherAsTheSettingsSay) {
  struct Case {
    const char* name;
    std::function<void(ProjectSettings&)> set;
    std::vector<Action> script;
    // The dialogs in the order they opened, with a page listed again for each time it is reopened.
    std::vector<int> shown;
  };
  // Pages change the settings as they are left, so a click can alter the route ahead. In the first
  // case seven Nexts lead from Start to Finish and three Backs return to Timers, which makes
  // eleven dialogs. In the last case the fifth Next is refused because of the period 10: the same
  // Timers dialog stays open and is listed once, and Back then leads to Prescaler.
  const Case cases[] = {
      {"defaults: forward to Finish, back to Timers",
       [](ProjectSettings&) {},
       {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
        Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdBack),
        Click(kIdBack), Click(kIdBack), Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPrescalerDialog,
        kTimersDialog, kPortsDialog, kProcessorDialog, kFinishDialog,
        kProcessorDialog, kPortsDialog, kTimersDialog}},
      {"no interrupts, no tasks",
       [](ProjectSettings&) {},
       {Click(kIdUseInterrupt), Click(kIdNext), Click(kIdNext), Click(kIdNext),
        Click(kIdBack), Click(kIdBack), Click(kIdBack), Escape()},
       {kStartDialog, kPortsDialog, kProcessorDialog, kFinishDialog,
        kProcessorDialog, kPortsDialog, kStartDialog}},
      {"the Processor page is shown whatever the settings",
       [](ProjectSettings& s) {
         // Interrupts off shortens the way to Start, Ports, Processor, Finish. The script then
         // clicks the configuration word box, and Back from Finish must still land on Processor.
         s.UseInterrupt = 0;
         s.ConfigWord = 1;
         s.Processor = 1;
       },
       {Click(kIdNext), Click(kIdNext), Click(kIdWriteConfigWord),
        Click(kIdNext), Click(kIdBack), Escape()},
       {kStartDialog, kPortsDialog, kProcessorDialog, kFinishDialog,
        kProcessorDialog}},
      {"tasks, no interrupts",
       [](ProjectSettings&) {},
       {Click(kIdUseInterrupt), Click(kIdUseTask), Click(kIdNext),
        Click(kIdNext), Click(kIdBack), Escape()},
       {kStartDialog, kTasksDialog, kPortsDialog, kTasksDialog}},
      {"interrupts without sources",
       [](ProjectSettings& s) { s.T0IE = 0; },
       {Click(kIdNext), Click(kIdNext), Click(kIdBack), Escape()},
       {kStartDialog, kInterruptsDialog, kPortsDialog, kInterruptsDialog}},
      {"only EEIE",
       [](ProjectSettings& s) {
         // T0IE is on by default and has to be cleared, or Prescaler and Timers would follow
         // Handlers and EEIE would not be the only source.
         s.T0IE = 0;
         s.EEIE = 1;
       },
       {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdBack),
        Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPortsDialog,
        kHandlersDialog}},
      {"prescaler on the watchdog: no Timers page",
       [](ProjectSettings& s) { s.PSA = 1; },
       {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
        Click(kIdBack), Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPrescalerDialog,
        kPortsDialog, kPrescalerDialog}},
      {"clearing Timer Overflow on Interrupts skips Prescaler and Timers",
       [](ProjectSettings& s) { s.RBIE = 1; },
       {Click(kIdNext), Click(kIdT0ie), Click(kIdNext), Click(kIdNext),
        Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPortsDialog}},
      {"Back from Interrupts leads to Start whatever the enables",
       [](ProjectSettings&) {},
       {Click(kIdNext), Click(kIdT0ie), Click(kIdBack), Escape()},
       {kStartDialog, kInterruptsDialog, kStartDialog}},
      {"Back from Interrupts leads to Tasks when tasks are used",
       [](ProjectSettings& s) { s.UseTask = 1; },
       {Click(kIdNext), Click(kIdNext), Click(kIdBack), Click(kIdBack),
        Escape()},
       {kStartDialog, kTasksDialog, kInterruptsDialog, kTasksDialog,
        kStartDialog}},
      {"switching the prescaler to the watchdog skips Timers",
       [](ProjectSettings&) {},
       {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdToWatchdog),
        Click(kIdNext), Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPrescalerDialog,
        kPortsDialog}},
      {"GIE clear still shows the TMR0 pages",
       [](ProjectSettings& s) { s.GIE = 0; },
       {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
        Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPrescalerDialog,
        kTimersDialog}},
      {"a refused Next stays on Timers",
       [](ProjectSettings& s) { s.TimerPeriod[0] = 10; },
       {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
        Click(kIdNext), Expect(kTimersDialog), Click(kIdBack), Escape()},
       {kStartDialog, kInterruptsDialog, kHandlersDialog, kPrescalerDialog,
        kTimersDialog, kPrescalerDialog}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run before this one changed settings_ through its pages, so each case starts again from
    // the defaults before its own changes are applied.
    settings_ = ProjectSettings();
    c.set(settings_);
    ScriptedHost host;
    // The whole script has to be queued before Run, which returns only when the wizard has ended.
    for (const Action& a : c.script) host.Play({a});
    EXPECT_EQ(Run(host), kIdCancel);
    EXPECT_EQ(host.DialogIds(), c.shown);
  }
}

TEST_F(WizardTest, ExitOnAnyPageEndsTheWizardKeepingWhatThePageShowed) {
  // Tasks are used so that every page is on the way.
  const std::vector<Action> to_page[] = {
      {},
      {Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext), Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
       Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
       Click(kIdNext), Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
       Click(kIdNext), Click(kIdNext), Click(kIdNext)},
      {Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext),
       Click(kIdNext), Click(kIdNext), Click(kIdNext), Click(kIdNext)},
  };
  struct Case {
    int dialog;
    std::vector<Action> change;
    std::function<void(const ProjectSettings&)> check;
  };
  // Entry i is reached by to_page[i], which holds i Nexts, so both tables must keep the order of
  // the pages. Each entry makes one small change on its page, and its check shows that leaving by
  // Exit stored it.
  const Case cases[] = {
      {kStartDialog,
       {Type(kIdFileName, "exit.c")},
       [](const ProjectSettings& s) {
         EXPECT_EQ(s.OutputFile.Str(), "exit.c");
       }},
      {kTasksDialog,
       {Click(kIdAddTask), Type(kIdTaskName, "T1"), Click(kIdOk)},
       [](const ProjectSettings& s) { EXPECT_EQ(s.Tasks[0].Str(), "T1"); }},
      {kInterruptsDialog,
       {Click(kIdRbie)},
       [](const ProjectSettings& s) { EXPECT_EQ(s.RBIE, 1); }},
      {kHandlersDialog,
       {Type(kIdHandlerEdits[1], "myTmr")},
       [](const ProjectSettings& s) { EXPECT_EQ(s.T0IE_Handler, "myTmr"); }},
      {kPrescalerDialog,
       {Click(kIdTmr0Rates[3])},
       [](const ProjectSettings& s) { EXPECT_EQ(s.PS, 3); }},
      {kTimersDialog,
       {Type(kIdTimerHandlers[0], "tick"),
        Type(kIdTimerPeriods[0], "0")},  // Exit stores unchecked
       [](const ProjectSettings& s) {
         EXPECT_EQ(s.TimerHandler[0], "tick");
         EXPECT_EQ(s.TimerPeriod[0], 0);
       }},
      {kPortsDialog,
       {Click(kIdPortAPins[0])},
       [](const ProjectSettings& s) { EXPECT_EQ(s.PortA, 1); }},
      {kProcessorDialog,
       {Select(kIdProcessor, 1), Click(kIdWriteConfigWord)},
       [](const ProjectSettings& s) {
         EXPECT_EQ(s.Processor, 1);
         EXPECT_EQ(s.ConfigWord, 1);
       }},
      {kFinishDialog,
       {Move(9, 8)},
       [](const ProjectSettings& s) {
         // The change on this page is a move of its window, so the stored position is what shows
         // that Exit kept the state of the Finish page.
         EXPECT_EQ(s.PagePosition.left, 9);
         EXPECT_EQ(s.PagePosition.top, 8);
       }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.dialog);
    settings_ = ProjectSettings();
    // Together with the defaults this shows all nine pages; with one hidden, the later entries of
    // to_page would overshoot their page.
    settings_.UseTask = 1;
    ScriptedHost host;
    for (const Action& a : to_page[i]) host.Play({a});
    // Confirms that the intended page is open before the change is played, so a wrong route is not
    // mistaken for a change that was lost.
    host.Play({Expect(c.dialog)});
    for (const Action& a : c.change) host.Play({a});
    host.Play({Click(kIdCancel)});
    EXPECT_EQ(Run(host), kIdCancel);
    // The last page shown (the Tasks page's name dialog opened after it).
    int last_page = 0;
    // Pages are run without an owner, so owner_id 0 tells them from dialogs opened on top of them.
    // In the Tasks case the last record is the name dialog, and taking it would compare the wrong
    // id.
    for (const DialogRecord& d : host.Dialogs()) {
      if (d.owner_id == 0) last_page = d.id;
    }
    EXPECT_EQ(last_page, c.dialog);
    c.check(settings_);
  }
}

// The recorded position is where a dialog opened, not where it was dragged to: Start is moved to
// (300, 200) but its record still says (0, 0). That first page is not moved, as no page was left
// before it; the second opens at (300, 200) and the third at (310, 210).
TEST_F(WizardTest, EveryPageOpensWhereThePreviousOneWasLeft) {
  ScriptedHost host({Move(300, 200), Click(kIdNext), Move(310, 210),
                     Click(kIdBack), Escape()});
  Run(host);
  ASSERT_EQ(host.Dialogs().size(), 3u);
  EXPECT_FALSE(host.Dialogs()[0].moved);
  EXPECT_EQ(host.Dialogs()[0].position, (ScreenPoint{0, 0}));
  EXPECT_EQ(host.Dialogs()[1].position, (ScreenPoint{300, 200}));
  // Back to Start: now it moves too.
  EXPECT_TRUE(host.Dialogs()[2].moved);
  EXPECT_EQ(host.Dialogs()[2].position, (ScreenPoint{310, 210}));
}

TEST_F(WizardTest, FinishWritesTheFileEachTimeAndStaysOnTheFinishPage) {
  const std::string out = dir_.File("out.c");
  settings_.UseInterrupt = 0;
  ScriptedHost host({Type(kIdFileName, out), Click(kIdNext), Click(kIdNext),
                     Click(kIdNext), Click(kIdOk), Click(kIdOk),
                     Expect(kFinishDialog), Escape()});
  EXPECT_EQ(Run(host), kIdCancel);
  // Finish appears once although its button was pressed twice. Had the press ended the dialog,
  // RunPages would have asked for the page after Finish, got Finish again, and opened a second
  // one.
  EXPECT_EQ(host.DialogIds(),
            (std::vector<int>{kStartDialog, kPortsDialog, kProcessorDialog,
                              kFinishDialog}));
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[0].text,
            "The file " + out + " was successfully generated.");
  // Nothing changed in between: the second press writes nothing.
  EXPECT_EQ(host.Messages()[1].text,
            "The file " + out + " is up to date: nothing was written.");
  EXPECT_FALSE(ReadFileBytes(out).empty());
}

// Goes back from Finish to Ports, sets pin 0 of port B and returns. The text each Finish dialog
// opened with is compared, and the rightmost digit must turn from 0 to 1; a summary kept from the
// first visit would still show all zeros.
TEST_F(WizardTest, TheSummaryIsRebuiltWhenTheFinishPageOpensAgain) {
  settings_.UseInterrupt = 0;
  ScriptedHost host({Click(kIdNext), Click(kIdNext), Click(kIdNext),
                     Click(kIdBack), Click(kIdBack), Click(kIdPortBPins[0]),
                     Click(kIdNext), Click(kIdNext), Escape()});
  Run(host);
  const auto finishes = host.DialogsWithId(kFinishDialog);
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_NE(
      finishes[0]->Opened(kIdSummary).text.find("Port B:           00000000"),
      std::string::npos);
  EXPECT_NE(
      finishes[1]->Opened(kIdSummary).text.find("Port B:           00000001"),
      std::string::npos);
}

TEST_F(WizardTest, StartsWithTheSavedFolderAndNoProposedFile) {
  ASSERT_TRUE(WritePathKey(settings_path_, "/saved/folder/").ok());
  // These stale values must not survive: RunWizard overwrites Path with the saved key, and
  // RunPages clears BrowseFileName before the first page, so the chooser proposes no file.
  settings_.Path = "/stale/";
  settings_.BrowseFileName = "/stale/file.c";
  ScriptedHost host({Click(kIdBrowseFile), Escape()});
  host.AnswerChooser(std::nullopt);
  Run(host);
  ASSERT_EQ(host.ChooserRequests().size(), 1u);
  EXPECT_EQ(host.ChooserRequests()[0].request.initial_dir, "/saved/folder/");
  EXPECT_EQ(host.ChooserRequests()[0].request.file_name, "");
}

TEST_F(WizardTest, AnExitRequestClosesThePageThatIsOpenAsExitDoes) {
  ScriptedHost host({Click(kIdNext), Click(kIdNext),
                     Type(kIdHandlerEdits[1], "typed"), RequestExitNow()});
  EXPECT_EQ(Run(host), kIdCancel);
  // Handlers is the last dialog recorded, so the request ended the wizard there instead of leading
  // on to another page.
  EXPECT_EQ(host.Dialogs().back().id, kHandlersDialog);
  EXPECT_EQ(host.Dialogs().back().result, kIdCancel);
  EXPECT_EQ(settings_.T0IE_Handler, "typed");
}

TEST_F(WizardTest, AnExitRequestInAPickerClosesItAndThenItsPage) {
  // Gives the task list a name other than the typed one, so that finding "typed" at the end shows
  // that closing the picker took nothing from it.
  settings_.Tasks[0].Assign("task");
  ScriptedHost host(
      {Click(kIdNext), Click(kIdNext), Type(kIdHandlerEdits[1], "typed"),
       Click(kIdHandlerPickers[1]), Expect(kTaskListDialog), RequestExitNow()});
  EXPECT_EQ(Run(host), kIdCancel);
  // Start, Interrupts, Handlers and the picker: one request closed both open dialogs, and no page
  // was opened after them.
  ASSERT_EQ(host.DialogIds().size(), 4u);
  EXPECT_EQ(host.Dialogs()[3].result, kIdCancel);  // the picker: Cancel
  // The picker's Cancel left the edit; the page stored it.
  EXPECT_EQ(settings_.T0IE_Handler, "typed");
}

}  // namespace
}  // namespace brisk
