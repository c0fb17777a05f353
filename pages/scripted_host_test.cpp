// The scripted host must make a wrong script fail the test, never hang it.
#include "testing/scripted_host.h"

#include <gtest/gtest-spi.h>

#include "pages/about_box.h"
#include "pages/page_test_support.h"

namespace brisk {
namespace {

TEST(ScriptedHost, ADialogLeftOpenWhenTheScriptRunsOutFailsAndIsEscaped) {
  static int result = -1;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host;
        AboutBox about;
        result = RunPage(host, kAboutDialog, about);
      },
      "the script ran out while dialog 4550 was open");
  EXPECT_EQ(result, 0);  // the About box's Escape
}

TEST(ScriptedHost, AnotherDialogThanExpectedFailsAndDropsTheScript) {
  static int result = -1;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host({Expect(kStartDialog), Click(kIdOk)});
        AboutBox about;
        result = RunPage(host, kAboutDialog, about);
      },
      "expected dialog 4790, but dialog 4550 is open");
  EXPECT_EQ(result, 0);
}

TEST(ScriptedHost, AControlThatTheDialogLacksFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host({Click(4796)});
        AboutBox about;
        RunPage(host, kAboutDialog, about);
      },
      "dialog 4550 has no control 4796");
}

TEST(ScriptedHost, ActionsNeverPlayedFailWhenTheHostGoes) {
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
  host.AnswerChooser("/a/b.c");
  host.ShowMessage(nullptr, "text", "caption", MessageIcon::kWarning);
  OpenFileRequest request;
  request.initial_dir = "/a/";
  EXPECT_EQ(host.ChooseOpenFile(nullptr, request), "/a/b.c");
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].owner_id, 0);
  EXPECT_EQ(host.Messages()[0].icon, MessageIcon::kWarning);
  ASSERT_EQ(host.ChooserRequests().size(), 1u);
  EXPECT_EQ(host.ChooserRequests()[0].request.initial_dir, "/a/");
}

}  // namespace
}  // namespace brisk
