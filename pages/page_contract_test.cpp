// The contract that every wizard page keeps with the sequencer: "Exit" on
// button 2, placement at PagePosition, and leaving with the button's number
// after storing the page's position.
#include <functional>
#include <memory>

#include "pages/finish_page.h"
#include "pages/handlers_page.h"
#include "pages/interrupts_page.h"
#include "pages/page_test_support.h"
#include "pages/ports_page.h"
#include "pages/prescaler_page.h"
#include "pages/processor_page.h"
#include "pages/start_page.h"
#include "pages/tasks_page.h"
#include "pages/timers_page.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// One page as the tests see it: its template, which of Next and Back it has, and a factory. The
// factory takes the arguments of the longest constructor, so pages with different constructors fit
// one signature and each lambda ignores what its page does not need.
struct PageCase {
  const char* name;
  int dialog;
  bool has_back;
  bool has_next;
  std::function<std::unique_ptr<DialogProc>(ProjectSettings&, Host&,
                                            const std::string&)>
      make;
};

// Start has no Back and Finish has no Next, because they are the two ends of the sequence; the
// flags keep the button test from clicking a button that the page lacks. A new page has to be
// added here to be covered by the three tests below.
std::vector<PageCase> AllPages() {
  return {
      {"Start", kStartDialog, false, true,
       [](ProjectSettings& s, Host& h, const std::string& path) {
         return std::make_unique<StartPage>(s, h, path);
       }},
      {"Tasks", kTasksDialog, true, true,
       [](ProjectSettings& s, Host& h, const std::string&) {
         return std::make_unique<TasksPage>(s, h);
       }},
      {"Interrupts", kInterruptsDialog, true, true,
       [](ProjectSettings& s, Host&, const std::string&) {
         return std::make_unique<InterruptsPage>(s);
       }},
      {"Handlers", kHandlersDialog, true, true,
       [](ProjectSettings& s, Host& h, const std::string&) {
         return std::make_unique<HandlersPage>(s, h);
       }},
      {"Prescaler", kPrescalerDialog, true, true,
       [](ProjectSettings& s, Host&, const std::string&) {
         return std::make_unique<PrescalerPage>(s);
       }},
      {"Timers", kTimersDialog, true, true,
       [](ProjectSettings& s, Host& h, const std::string&) {
         return std::make_unique<TimersPage>(s, h);
       }},
      {"Ports", kPortsDialog, true, true,
       [](ProjectSettings& s, Host&, const std::string&) {
         return std::make_unique<PortsPage>(s);
       }},
      {"Processor", kProcessorDialog, true, true,
       [](ProjectSettings& s, Host&, const std::string&) {
         return std::make_unique<ProcessorPage>(s);
       }},
      {"Finish", kFinishDialog, true, false,
       [](ProjectSettings& s, Host& h, const std::string&) {
         return std::make_unique<FinishPage>(s, h);
       }},
  };
}

class PageContract : public PageTest {
 protected:
  // Has to stay above settings_path_, whose initializer calls it: members are initialized in the
  // order of their declaration.
  TempDir dir_;
  std::string settings_path_ = dir_.File("velmo.ini");
};

TEST_F(PageContract, EveryPageOpensWithExitAtThePagePosition) {
  for (const PageCase& page : AllPages()) {
    SCOPED_TRACE(page.name);
    ProjectSettings settings;
    settings.PagePosition = {40, 30};
    // Escape leaves the page with kIdCancel, so the script ends without touching the page's own
    // controls.
    ScriptedHost host({Escape()});
    std::unique_ptr<DialogProc> proc =
        page.make(settings, host, settings_path_);
    EXPECT_EQ(RunPage(host, page.dialog, *proc), kIdCancel);
    // An ASSERT, since the next line would index an empty list if no dialog had been shown.
    ASSERT_EQ(host.Dialogs().size(), 1u);
    const DialogRecord& shown = host.Dialogs()[0];
    EXPECT_EQ(shown.Opened(kIdCancel).text, "Exit");
    EXPECT_TRUE(shown.moved);
    EXPECT_EQ(shown.position, (ScreenPoint{40, 30}));
  }
}

TEST_F(PageContract, OnlyTheStartPageStaysWhereItIsWhileThePositionIsUnknown) {
  for (const PageCase& page : AllPages()) {
    SCOPED_TRACE(page.name);
    ProjectSettings settings;  // PagePosition unknown: 65535, 65535
    ScriptedHost host({Escape()});
    std::unique_ptr<DialogProc> proc =
        page.make(settings, host, settings_path_);
    RunPage(host, page.dialog, *proc);
    ASSERT_EQ(host.Dialogs().size(), 1u);
    const bool is_start = page.dialog == kStartDialog;
    // The other pages call OpenPage without only_when_known, so they are moved even though the
    // position is still the unknown marker.
    EXPECT_EQ(host.Dialogs()[0].moved, !is_start);
    if (is_start) {
      // The template position on the desktop: the top-left corner.
      EXPECT_EQ(host.Dialogs()[0].position, (ScreenPoint{0, 0}));
      // Leaving has replaced the marker 65535 by the real position. With left now 0, a later Start
      // page would be moved there like the other pages.
      EXPECT_EQ(settings.PagePosition.left, 0);
      EXPECT_EQ(settings.PagePosition.top, 0);
    }
  }
}

TEST_F(PageContract, EveryLeavingButtonStoresThePositionAndEndsWithItsNumber) {
  for (const PageCase& page : AllPages()) {
    // Exit is on all the pages, the other two buttons only where the flags say so: Start gives
    // {Exit, Next}, Finish gives {Exit, Back}.
    std::vector<int> buttons = {kIdCancel};
    if (page.has_next) buttons.push_back(kIdNext);
    if (page.has_back) buttons.push_back(kIdBack);
    for (int button : buttons) {
      SCOPED_TRACE(std::string(page.name) + " button " +
                   std::to_string(button));
      ProjectSettings settings;
      // Differs from the target of the Move below, so 120 and 75 can only come from the position
      // read on leaving, not from a value left untouched.
      settings.PagePosition = {5, 6};
      ScriptedHost host({Move(120, 75), Click(button)});
      std::unique_ptr<DialogProc> proc =
          page.make(settings, host, settings_path_);
      EXPECT_EQ(RunPage(host, page.dialog, *proc), button);
      EXPECT_EQ(settings.PagePosition.left, 120);
      EXPECT_EQ(settings.PagePosition.top, 75);
      // With default settings no page may hold the user back with a message when it is left.
      EXPECT_TRUE(host.Messages().empty());
    }
  }
}

}  // namespace
}  // namespace brisk
