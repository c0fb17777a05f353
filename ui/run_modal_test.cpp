/*
 * Drives RunModal with a fake host whose script plays the user at each wait, and with dialog
 * procedures that record the calls they get. Comparing those records with the host's own shows the
 * order: init first, then a pending exit request, then open, wait and close. The exit request is
 * shared by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resources/templates.h"
#include "testing/fake_host.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"
#include "ui/exit_signal.h"
#include "ui/host.h"

namespace brisk {
namespace {

std::string Command(int id) { return "command " + std::to_string(id); }

// Notes each call in order. By default any command ends the dialog with its own id as the result;
// with ends_on_command false the dialog stays open after a command, so that tests can see what
// RunModal does next.
class EndingProc : public DialogProc {
 public:
  void OnInit(Dialog& dialog) override {
    events.push_back("init");
    if (on_init) on_init(dialog);
  }
  void OnCommand(Dialog& dialog, int id) override {
    events.push_back(Command(id));
    if (ends_on_command) dialog.End(id);
  }

  std::vector<std::string> events;
  std::function<void(Dialog&)> on_init;
  bool ends_on_command = true;
};

class RunModalTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetExitRequestForTesting(); }
  void TearDown() override { ResetExitRequestForTesting(); }

  FakeHost host_;
  EndingProc proc_;
};

TEST_F(RunModalTest, InitialisesThenRunsTheLoopAndReturnsTheResult) {
  proc_.on_init = [](Dialog& dialog) { dialog.SetItemText(kIdCancel, "Exit"); };
  host_.script = [this](Dialog& dialog) {
    EXPECT_EQ(dialog.Template().id, kTasksDialog);
    EXPECT_EQ(dialog.GetItemText(kIdCancel), "Exit");
    // Only init has run when the first wait comes; the click below adds the command.
    EXPECT_EQ(proc_.events, std::vector<std::string>{"init"});
    dialog.UserClick(dialog.IndexOf(kIdBack));
  };
  EXPECT_EQ(RunModal(host_, *FindTemplate(kTasksDialog), proc_, nullptr),
            kIdBack);
  EXPECT_EQ(host_.loops, 1);
  EXPECT_EQ(host_.owners, std::vector<const Dialog*>{nullptr});
}

// The procedure ends the dialog inside Init(), so RunModal returns 7 before it opens anything on
// the host.
TEST_F(RunModalTest, SkipsTheLoopWhenInitEndsTheDialog) {
  proc_.on_init = [](Dialog& dialog) { dialog.End(7); };
  EXPECT_EQ(RunModal(host_, *FindTemplate(kAboutDialog), proc_, nullptr), 7);
  EXPECT_EQ(host_.loops, 0);
}

TEST_F(RunModalTest, PendingExitRequestSendsEscapeBeforeTheLoop) {
  RequestExit();
  // The Escape reaches the procedure as command kIdCancel, which ends the dialog before the host
  // opens it.
  EXPECT_EQ(RunModal(host_, *FindTemplate(kPortsDialog), proc_, nullptr),
            kIdCancel);
  EXPECT_EQ(proc_.events,
            (std::vector<std::string>{"init", Command(kIdCancel)}));
  EXPECT_EQ(host_.loops, 0);

  // A procedure that stays open on Escape is still run by the host.
  EndingProc stubborn;
  // The request made above is still pending, so this dialog gets Escape too; it stays open and the
  // host's script ends it.
  stubborn.ends_on_command = false;
  host_.script = [](Dialog& dialog) { dialog.End(kIdNext); };
  EXPECT_EQ(RunModal(host_, *FindTemplate(kPortsDialog), stubborn, nullptr),
            kIdNext);
  EXPECT_EQ(stubborn.events,
            (std::vector<std::string>{"init", Command(kIdCancel)}));
  EXPECT_EQ(host_.loops, 1);
}

TEST_F(RunModalTest, AnExitRequestWhileOpenSendsEscapeOnce) {
  // The request arrives during the second wait; the procedure stays open
  // on Escape, so the user goes on and presses Next.
  proc_.ends_on_command = false;
  // Escape follows wait 2; the request is still pending after wait 3, but it has been answered and
  // is not sent again.
  host_.script = [this](Dialog& dialog) {
    if (host_.waits == 2) RequestExit();
    if (host_.waits == 4) dialog.End(kIdNext);
  };
  EXPECT_EQ(RunModal(host_, *FindTemplate(kPortsDialog), proc_, nullptr),
            kIdNext);
  EXPECT_EQ(proc_.events, (std::vector<std::string>{"init", "command 2"}));
  EXPECT_EQ(host_.waits, 4);

  // A procedure that ends on Escape closes right after the request.
  EndingProc page;
  FakeHost host;
  host.script = [](Dialog&) { RequestExit(); };
  // The first half's request is still pending and would close this dialog before it opened.
  ResetExitRequestForTesting();
  EXPECT_EQ(RunModal(host, *FindTemplate(kPortsDialog), page, nullptr),
            kIdCancel);
  const std::string ports = std::to_string(kPortsDialog);
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"open " + ports, "wait " + ports,
                                      "close " + ports}));
}

TEST_F(RunModalTest, NoEscapeWithoutAnExitRequest) {
  host_.script = [](Dialog& dialog) { dialog.UserEnter(-1); };
  EXPECT_EQ(RunModal(host_, *FindTemplate(kFinishDialog), proc_, nullptr),
            kIdOk);
  EXPECT_EQ(proc_.events, (std::vector<std::string>{"init", Command(kIdOk)}));
}

TEST_F(RunModalTest, ASmallDialogOpenedFromAPageIsOwnedByIt) {
  // The page opens the About box from its About button and goes on.
  class PageProc : public DialogProc {
   public:
    explicit PageProc(Host& host) : host_(host) {}
    void OnInit(Dialog&) override {}
    void OnCommand(Dialog& dialog, int id) override {
      if (id == kIdAbout) {
        // Runs a second modal loop inside the page's command handler; the page's own loop goes on
        // only after the About box closes.
        about_result =
            RunModal(host_, *FindTemplate(kAboutDialog), about_, &dialog);
        page = &dialog;
        return;
      }
      dialog.End(id);
    }
    Host& host_;
    EndingProc about_;
    int about_result = 0;
    // Only compared as an address: the dialog is gone once RunModal returns.
    const Dialog* page = nullptr;
  };
  PageProc page_proc(host_);
  // One script serves both dialogs, so it tells them apart by template id.
  host_.script = [](Dialog& dialog) {
    if (dialog.Template().id == kAboutDialog) {
      dialog.UserEnter(-1);
      return;
    }
    dialog.UserClick(dialog.IndexOf(kIdAbout));
    EXPECT_FALSE(dialog.Ended());
    dialog.UserClick(dialog.IndexOf(kIdNext));
  };
  EXPECT_EQ(RunModal(host_, *FindTemplate(kStartDialog), page_proc, nullptr),
            kIdNext);
  EXPECT_EQ(page_proc.about_result, kIdOk);
  ASSERT_EQ(host_.owners.size(), 2u);
  EXPECT_EQ(host_.owners[0], nullptr);
  EXPECT_EQ(host_.owners[1], page_proc.page);
}

}  // namespace
}  // namespace brisk
