// Boxes are dialogs: their keys are the Dialog's, the same in every front
// end, and what a pending exit does to them is decided once.
#include "ui/box.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "testing/fake_host.h"
#include "testing/test_dialog.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {
namespace {

// One input of the user's, as a front end hands it to the Dialog.
using Input = std::function<void(Dialog&)>;
Input Key(DialogKey key) {
  return [key](Dialog& d) { d.UserKey(key); };
}
Input Alt(char letter) {
  return [letter](Dialog& d) { d.UserMnemonic(letter); };
}
Input Letter(char letter) {
  return [letter](Dialog& d) { d.UserLetter(letter); };
}
Input ClickOn(int id) {
  return [id](Dialog& d) { d.UserClick(d.IndexOf(id)); };
}

class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExitRequestForTesting();
    host_.script = [this](Dialog& d) {
      if (inputs_.empty()) {
        ADD_FAILURE() << "the box is still open";
        d.End(-1);
        return;
      }
      shown_.push_back(&d);
      const Input input = std::move(inputs_.front());
      inputs_.pop_front();
      input(d);
    };
  }
  void TearDown() override { ResetExitRequestForTesting(); }

  int Run(const Box& box, std::vector<Input> inputs,
          const Dialog* owner = nullptr) {
    inputs_.assign(inputs.begin(), inputs.end());
    const int answer = RunBox(host_, owner, box);
    EXPECT_TRUE(inputs_.empty()) << inputs_.size() << " inputs left over";
    return answer;
  }

  FakeHost host_;
  std::deque<Input> inputs_;
  std::vector<const Dialog*> shown_;
};

TEST_F(BoxTest, AMessageBoxClosesWithOkByEveryKeyOfItsButton) {
  const Box message = OkBox("text", "caption", MessageIcon::kWarning);
  ASSERT_EQ(message.buttons.size(), 1u);
  EXPECT_EQ(message.buttons[0].caption, "&OK");
  const struct {
    const char* what;
    std::vector<Input> inputs;
  } cases[] = {
      {"Enter", {Key(DialogKey::kEnter)}},
      {"Space", {Key(DialogKey::kSpace)}},
      {"Escape", {Key(DialogKey::kEscape)}},
      {"Alt+O", {Alt('O')}},
      {"o", {Letter('o')}},
      {"Tab, Down, x, Alt+N, then Enter",
       {Key(DialogKey::kTab), Key(DialogKey::kDown), Letter('x'), Alt('n'),
        Key(DialogKey::kEnter)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(message, c.inputs), kIdOk);
  }
}

TEST_F(BoxTest, NoIsTheQuestionsDefaultAndOnlyAChosenYesSaysYes) {
  const Box question = YesNoBox(
      "main.c holds changes that were not generated. Replace it? The current "
      "file is kept as main.c.orig.",
      "Code generator message", MessageIcon::kWarning);
  const struct {
    const char* what;
    std::vector<Input> inputs;
    int answer;
  } cases[] = {
      {"Enter at once", {Key(DialogKey::kEnter)}, kIdNo},
      {"Space at once", {Key(DialogKey::kSpace)}, kIdNo},
      {"Escape", {Key(DialogKey::kEscape)}, kIdNo},
      {"Tab, Enter", {Key(DialogKey::kTab), Key(DialogKey::kEnter)}, kIdYes},
      {"Left, Space", {Key(DialogKey::kLeft), Key(DialogKey::kSpace)}, kIdYes},
      {"Right, Enter",
       {Key(DialogKey::kRight), Key(DialogKey::kEnter)},
       kIdYes},
      {"Tab, Shift+Tab, Enter",
       {Key(DialogKey::kTab), Key(DialogKey::kShiftTab),
        Key(DialogKey::kEnter)},
       kIdNo},
      {"Tab, Escape", {Key(DialogKey::kTab), Key(DialogKey::kEscape)}, kIdNo},
      {"Alt+Y", {Alt('y')}, kIdYes},
      {"Y", {Letter('Y')}, kIdYes},
      {"Tab, Alt+N", {Key(DialogKey::kTab), Alt('n')}, kIdNo},
      {"Tab, n", {Key(DialogKey::kTab), Letter('n')}, kIdNo},
      {"a click on Yes", {ClickOn(kIdYes)}, kIdYes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shown_.clear();
    EXPECT_EQ(Run(question, c.inputs), c.answer);
    ASSERT_FALSE(shown_.empty());
  }
  // The box opens with the focus, and the default look, on No.
  host_.script = [](Dialog& d) {
    EXPECT_EQ(d.Focus(), d.IndexOf(kIdNo));
    EXPECT_EQ(d.DefaultLook(), d.IndexOf(kIdNo));
    EXPECT_EQ(d.EnterTarget(), d.IndexOf(kIdNo));
    EXPECT_EQ(d.Template().caption, std::string("Q"));
    d.UserEscape();
  };
  EXPECT_FALSE(host_.AskYesNo(nullptr, "Replace it?", "Q", MessageIcon::kNone));
}

// A button with an action does it, with the box as the owner of what it
// opens, and the box stays for the answer.
TEST_F(BoxTest, AButtonWithAnActionRunsItAndComesBackToTheBox) {
  constexpr int kIdShow = 8;
  std::vector<const Dialog*> owners;
  Box question = YesNoBox("Replace it?", "Q", MessageIcon::kWarning);
  question.buttons.push_back(
      {"&Show changes", kIdShow, false, [&](Dialog& box) {
         owners.push_back(&box);
         RecordingProc view;
         view.on_command = [](Dialog& d, int id) { d.End(id); };
         RunModal(host_, *FindTemplate(kAboutDialog), view, &box);
       }});
  const int answer =
      Run(question, {Alt('s'), Key(DialogKey::kEnter),  // the view's OK
                     Letter('S'), Key(DialogKey::kEscape),
                     Key(DialogKey::kEnter)});  // No, still the default
  EXPECT_EQ(answer, kIdNo);
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0], shown_[0]);
  // The view opened over the box, and the box was waited on again after it.
  EXPECT_EQ(host_.owners[1], shown_[0]);
  EXPECT_EQ(shown_.back(), shown_[0]);
}

TEST_F(BoxTest, AnExitRequestAnswersAsEscapeDoes) {
  const Box question = YesNoBox("Replace it?", "Q", MessageIcon::kWarning);
  // Pending before: the box never opens.
  RequestExit();
  EXPECT_EQ(Run(question, {}), kIdNo);
  EXPECT_EQ(host_.loops, 0);
  EXPECT_FALSE(host_.AskYesNo(nullptr, "Replace it?", "Q", MessageIcon::kNone));
  host_.ShowMessage(nullptr, "not shown", "", MessageIcon::kNone);
  EXPECT_EQ(host_.loops, 0);

  // Arriving while it is open, even with the key that chose Yes.
  ResetExitRequestForTesting();
  EXPECT_EQ(Run(question, {[](Dialog&) { RequestExit(); }}), kIdNo);
  ResetExitRequestForTesting();
  EXPECT_EQ(Run(question, {[](Dialog& d) {
                  d.UserLetter('y');
                  RequestExit();
                }}),
            kIdNo);

  // Arriving while an action's view is open: the view and the box close.
  ResetExitRequestForTesting();
  Box with_view = question;
  with_view.buttons.push_back(
      {"&View", 8, false, [&](Dialog& box) {
         RecordingProc view;
         view.on_command = [](Dialog& d, int id) { d.End(id); };
         RunModal(host_, *FindTemplate(kAboutDialog), view, &box);
       }});
  EXPECT_EQ(Run(with_view, {Alt('v'), [](Dialog&) { RequestExit(); }}), kIdNo);
}

TEST_F(BoxTest, TheBoxKeepsItsTextIconAndButtonsForTheFrontEnds) {
  Box box;
  box.text = "Copy R&D's file?\nIt is 50% done.";
  box.caption = "A & B";
  box.icon = MessageIcon::kError;
  box.buttons = {{"&Retry", 4, false, nullptr},
                 {"&Cancel", kIdCancel, true, nullptr},
                 {"&Help", 9, false, [](Dialog&) {}}};
  box.escape_id = kIdCancel;
  host_.script = [&](Dialog& d) {
    const Box* shown = BoxOf(d);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, box.text);
    EXPECT_EQ(shown->icon, MessageIcon::kError);
    EXPECT_EQ(d.Template().id, kBoxDialog);
    EXPECT_EQ(d.Template().caption, std::string("A & B"));
    ASSERT_EQ(d.ControlCount(), 3);
    EXPECT_EQ(d.Control(1).tmpl->kind, ControlKind::kDefPushButton);
    EXPECT_EQ(d.Control(0).text, "&Retry");
    EXPECT_EQ(d.Focus(), 1);
    // The text's '&' marks nothing: D is no key.
    EXPECT_FALSE(d.UserLetter('d'));
    // Escape presses the Cancel button.
    d.UserEscape();
  };
  EXPECT_EQ(RunBox(host_, nullptr, box), kIdCancel);

  // A page is no box.
  RecordingProc page;
  Dialog start(*FindTemplate(kStartDialog), page, nullptr);
  EXPECT_EQ(BoxOf(start), nullptr);
  // None of the templates has the box's number.
  for (const DialogTemplate* t : AllTemplates()) EXPECT_NE(t->id, kBoxDialog);
}

TEST(IconWord, NamesEachIcon) {
  EXPECT_EQ(IconWord(MessageIcon::kError), "Error");
  EXPECT_EQ(IconWord(MessageIcon::kWarning), "Warning");
  EXPECT_EQ(IconWord(MessageIcon::kInformation), "Information");
  EXPECT_EQ(IconWord(MessageIcon::kNone), "");
}

}  // namespace
}  // namespace brisk
