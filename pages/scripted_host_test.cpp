// The scripted host must make a wrong script fail the test, never hang it.
#include "testing/scripted_host.h"

#include <gtest/gtest-spi.h>

#include <string>

#include "pages/about_box.h"
#include "pages/page_test_support.h"

namespace brisk {
namespace {

TEST(ScriptedHost, ADialogLeftOpenWhenTheScriptRunsOutFailsAndIsEscaped) {
  // -1 is not a result of the About box, so the check after the macro also proves that the run
  // inside it came back.
  static int result = -1;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host;
        AboutBox about;
        result = RunPage(host, kAboutDialog, about);
      },
      "the script ran out while dialog " + std::to_string(kAboutDialog) +
          " was open");
  EXPECT_EQ(result, 0);  // the About box's Escape
}

// The failed expectation discards the remaining Click(kIdOk) too. Played, it would end the box
// with kIdOk instead of 0; left over, it would add a second failure, and the macro accepts exactly
// one.
TEST(ScriptedHost, AnotherDialogThanExpectedFailsAndDropsTheScript) {
  static int result = -1;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host({Expect(kStartDialog), Click(kIdOk)});
        AboutBox about;
        result = RunPage(host, kAboutDialog, about);
      },
      "expected dialog " + std::to_string(kStartDialog) + ", but dialog " +
          std::to_string(kAboutDialog) + " is open");
  EXPECT_EQ(result, 0);
}

TEST(ScriptedHost, AControlThatTheDialogLacksFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host({Click(kIdNext)});
        AboutBox about;
        RunPage(host, kAboutDialog, about);
      },
      "dialog " + std::to_string(kAboutDialog) + " has no control " +
          std::to_string(kIdNext));
}

TEST(ScriptedHost, ActionsNeverPlayedFailWhenTheHostGoes) {
  // The host lives inside the statement because it reports unplayed actions when it is destroyed.
  // The first click closes the About box, so one of the two actions is left, which is the 1 in the
  // message.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host({Click(kIdOk), Click(kIdOk)});
        AboutBox about;
        RunPage(host, kAboutDialog, about);
      },
      "1 scripted actions were never played");
}

TEST(ScriptedHost, RecordsMessagesAndChooserRequestsWithTheirOwner) {
  ScriptedHost host;
  // The answer is queued before the call that takes it.
  host.AnswerChooser("/a/b.c");
  host.ShowMessage(nullptr, "text", "caption", MessageIcon::kWarning);
  OpenFileRequest request;
  request.initial_dir = "/a/";
  EXPECT_EQ(host.ChooseOpenFile(nullptr, request), "/a/b.c");
  ASSERT_EQ(host.Messages().size(), 1u);
  // No dialog owns the message, and a null owner is recorded as id 0.
  EXPECT_EQ(host.Messages()[0].owner_id, 0);
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kWarning);
  ASSERT_EQ(host.ChooserRequests().size(), 1u);
  EXPECT_EQ(host.ChooserRequests()[0].request.initial_dir, "/a/");
}

}  // namespace
}  // namespace brisk
