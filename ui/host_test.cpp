// The chooser as every host runs it: what a pending exit does to it and how
// its problems are told.
#include "ui/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/templates.h"
#include "testing/fake_host.h"
#include "testing/temp_dir.h"
#include "testing/test_dialog.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"
#include "ui/file_choice.h"
#include "ui/file_chooser.h"

namespace brisk {
namespace {

class ChooseOpenFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetExitRequestForTesting(); }
  void TearDown() override { ResetExitRequestForTesting(); }

  TempDir dir_;
  FakeHost host_;
  OpenFileRequest request_{{{"C Files(*.c)", "*.c"}}, dir_.Path(), "main.c"};
};

TEST_F(ChooseOpenFileTest, ReturnsTheFileChosenInTheFolderAsked) {
  host_.chooser_script = [this](FileChooser& chooser) {
    EXPECT_EQ(chooser.Folder(), dir_.Path());
    EXPECT_EQ(chooser.Name(), "main.c");
    EXPECT_EQ(chooser.Request().filters.size(), 1u);
    chooser.UserOpen(false);
  };
  EXPECT_EQ(host_.ChooseOpenFile(nullptr, request_), dir_.File("main.c"));
  EXPECT_EQ(host_.events,
            (std::vector<std::string>{"open chooser", "wait chooser",
                                      "close chooser"}));
  host_.chooser_script = [](FileChooser& chooser) { chooser.UserCancel(); };
  EXPECT_EQ(host_.ChooseOpenFile(nullptr, request_), std::nullopt);
}

// A name in a folder that does not exist is told in a warning box owned by
// the chooser's owner; the chooser stays open for another name.
TEST_F(ChooseOpenFileTest, AProblemIsToldInAWarningBoxAndTheChooserStays) {
  RecordingProc page_proc;
  Dialog page(*FindTemplate(kStartDialog), page_proc, nullptr);
  int waits = 0;
  host_.chooser_script = [&](FileChooser& chooser) {
    chooser.SetName(++waits == 1 ? "missing/out.c" : "out.c");
    chooser.UserOpen(false);
  };
  std::vector<std::string> told;
  host_.script = [&](Dialog& box) {
    ASSERT_NE(BoxOf(box), nullptr);
    EXPECT_EQ(BoxOf(box)->caption, "Open");
    EXPECT_EQ(BoxOf(box)->icon, MessageIcon::kWarning);
    EXPECT_EQ(box.Owner(), &page);
    told.push_back(BoxOf(box)->text);
    box.UserKey(DialogKey::kEnter);
  };
  EXPECT_EQ(host_.ChooseOpenFile(&page, request_), dir_.File("out.c"));
  EXPECT_EQ(told, std::vector<std::string>{
                      ChosenFileProblem(dir_.File("missing/out.c"))});
  EXPECT_EQ(waits, 2);
}

TEST_F(ChooseOpenFileTest, AnExitRequestKeepsItClosedOrClosesItAsCancel) {
  RequestExit();
  EXPECT_EQ(host_.ChooseOpenFile(nullptr, request_), std::nullopt);
  EXPECT_TRUE(host_.events.empty()) << "it never opened";

  // While it is open, with a name typed.
  ResetExitRequestForTesting();
  host_.chooser_script = [](FileChooser& chooser) {
    chooser.SetName("typed.c");
    RequestExit();
  };
  EXPECT_EQ(host_.ChooseOpenFile(nullptr, request_), std::nullopt);
  EXPECT_EQ(host_.events.back(), "close chooser");

  // While the warning box over it is open: both close.
  ResetExitRequestForTesting();
  host_.events.clear();
  host_.chooser_script = [](FileChooser& chooser) {
    chooser.SetName("missing/out.c");
    chooser.UserOpen(false);
  };
  host_.script = [](Dialog&) { RequestExit(); };
  EXPECT_EQ(host_.ChooseOpenFile(nullptr, request_), std::nullopt);
  EXPECT_EQ(host_.events.back(), "close chooser");
}

}  // namespace
}  // namespace brisk
