/*
 * Runs QtHost against real windows and a live event loop. RunModal() and the box calls block, so a
 * test first queues a step with Then(), which runs inside the nested loop, presses keys or clicks,
 * and copies what it sees into the test's locals. The page's side is played by a RecordingProc,
 * whose on_init, on_command and end_on say how the page reacts and whose commands list what
 * reached it. Dialogs over dialogs repeat the pattern: a command handler queues its own step and
 * then blocks in turn. The exit request is shared by the whole process, so the fixture clears it
 * around each test.
 */
#include "frontends/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "frontends/qt/dialog_font.h"
#include "frontends/qt/dialog_window.h"
#include "frontends/qt/file_chooser.h"
#include "frontends/qt/qt_test_support.h"
#include "frontends/qt/text_view_window.h"
#include "resources/templates.h"
#include "testing/temp_dir.h"
#include "testing/test_dialog.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {
namespace {

// The pointer is dereferenced unchecked, so `id` must be one that FindTemplate() knows.
const DialogTemplate& Tmpl(int id) { return *FindTemplate(id); }

// What a box showed.
struct ShownBox {
  // Set only by the step that found the box, so that a box with empty fields differs from one that
  // never opened.
  bool shown = false;
  QString title;
  QString text;
  MessageIcon icon = MessageIcon::kNone;
  // True when a picture is really on the label; `icon` is only what the box asked for.
  bool icon_drawn = false;
  int buttons = 0;
  QWidget* parent = nullptr;
};

// The box window that is open now, once it has the focus; a test failure
// and nullptr when none is.
DialogWindow* OpenBoxWindow(const QtHost& host) {
  // The cast gives nullptr when nothing is open and also when the dialog on top is not a
  // DialogWindow; both count as the same failure.
  auto* box = qobject_cast<DialogWindow*>(host.OpenBox());
  EXPECT_NE(box, nullptr) << "no box is open";
  // A DialogWindow also serves the pages built from templates; only a box has something behind
  // BoxOf().
  if (box != nullptr && BoxOf(box->ShownDialog()) == nullptr) {
    ADD_FAILURE() << "the window on top is no box";
    return nullptr;
  }
  // Keys go to the active window, so a step that pressed one earlier could hit the page below. A
  // timeout is reported, but the box is still returned so that the step can go on and close it.
  if (box != nullptr) {
    EXPECT_TRUE(QTest::qWaitFor(
        [box] { return QApplication::activeWindow() == box; }, 5000));
  }
  return box;
}

// Goes from the control id to its index in the dialog and from there to the widget, so the box
// must have a button with this id.
QWidget* ButtonOf(DialogWindow& box, int id) {
  return box.ControlWidget(box.ShownDialog().IndexOf(id));
}

// Owns the host under test and a timer that breaks a stuck wait. Since the tests block in modal
// calls, a window that nobody closes would otherwise stop the whole run.
class QtHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExitSignalHandlers();
    // A request left over from before would keep boxes and choosers from opening and would escape
    // the first page.
    ResetExitRequestForTesting();
    host_ = std::make_unique<QtHost>(DialogFont());
    // A test that leaves a window open fails instead of hanging.
    QObject::connect(&guard_, &QTimer::timeout, [this] {
      ADD_FAILURE() << "a window was still open";
      if (QDialog* box = host_->OpenBox()) box->reject();
      // Looked up after the box was rejected. The nested loop runs until the window emits a signal
      // it waits for, so the signal is sent by hand after End().
      if (DialogWindow* top = host_->TopWindow()) {
        top->ShownDialog().End(-1);
        emit top->DialogEnded();
      }
    });
    // The timer repeats, so windows that are still open after one round get another 20 seconds
    // later.
    guard_.start(20000);
  }
  void TearDown() override { ResetExitRequestForTesting(); }

  // Runs `step` when the event loop next runs: inside the modal loop that
  // the test is about to start (or that its last action started).
  static void Then(std::function<void()> step) {
    // The steps mostly capture locals by reference, so the blocking call must follow in the same
    // scope: it keeps those locals alive until the step has run.
    QTimer::singleShot(0, std::move(step));
  }
  // For steps that run while a dialog is open. The reference lasts as long as that dialog does, so
  // a step reads what it needs before it sends the key that ends it.
  DialogWindow& Top() {
    DialogWindow* top = host_->TopWindow();
    EXPECT_NE(top, nullptr);
    // A dialog over an owner counts as active for Qt as soon as its owner is;
    // wait until it really has the focus.
    EXPECT_TRUE(QTest::qWaitFor(
        [top] { return QApplication::activeWindow() == top; }, 5000));
    return *top;
  }
  // Schedules closing the next message box with its OK button, noting what
  // it showed.
  void CloseNextBox(ShownBox& seen) {
    // Call this before the call that opens the box, since that one blocks. `seen` must live until
    // the box has closed. If no box is found the step stops early and `seen.shown` stays false.
    Then([this, &seen] {
      DialogWindow* box = OpenBoxWindow(*host_);
      ASSERT_NE(box, nullptr);
      seen.shown = true;
      seen.title = box->windowTitle();
      seen.text = box->BoxText()->text();
      seen.icon = BoxOf(box->ShownDialog())->icon;
      // Covers both a box without an icon label and a label without a picture.
      seen.icon_drawn =
          box->BoxIcon() != nullptr && !box->BoxIcon()->pixmap().isNull();
      // The text and the icon are not controls of the dialog, so this counts the buttons: 1 for an
      // OK box, 2 for a question.
      seen.buttons = box->ShownDialog().ControlCount();
      seen.parent = box->parentWidget();
      // Comes last, because the click ends the box and its widgets must not be read after that.
      QTest::mouseClick(ButtonOf(*box, kIdOk), Qt::LeftButton);
    });
  }

  std::unique_ptr<QtHost> host_;
  // Declared after host_ and so destroyed before it: the timeout handler uses the host.
  QTimer guard_;
};

TEST_F(QtHostTest, RunsAPageUntilItEndsAndThenTakesItsWindowDown) {
  RecordingProc proc;
  // Maps a command to the result that the page ends with. Escape reaches the page as kIdCancel, so
  // this entry is what lets the key close it.
  proc.end_on[kIdCancel] = kIdCancel;
  // Turns null when the window is deleted, which tells a destroyed window from one that is merely
  // hidden.
  QPointer<DialogWindow> window;
  Then([&] {
    window = &Top();
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->parentWidget(), nullptr) << "a page is the desktop's";
    Press(Qt::Key_Escape);
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kTasksDialog), proc, nullptr), kIdCancel);
  EXPECT_EQ(host_->TopWindow(), nullptr);
  EXPECT_TRUE(window.isNull());
}

TEST_F(QtHostTest, TheFinishPageKeepsTheSizeItWasGivenForTheRun) {
  RecordingProc proc;
  proc.end_on[kIdCancel] = kIdCancel;
  QSize base;
  // The two amounts differ, so width and height cannot be swapped unnoticed.
  const QSize larger_by(240, 130);
  Then([&] {
    DialogWindow& w = Top();
    // Read before the resize: the size from the template is the base for the checks in the second
    // run.
    base = w.size();
    w.resize(base + larger_by);
    Press(Qt::Key_Escape);
  });
  RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr);
  Then([&] {
    DialogWindow& w = Top();
    // This is a new window for the same template, so the size can only have come from the host,
    // which keeps it by template number.
    EXPECT_EQ(w.size(), base + larger_by);
    // The summary has the room; the buttons are as far from the right edge
    // as before.
    QWidget* summary = w.ControlWidget(w.ShownDialog().IndexOf(kIdSummary));
    QWidget* finish = w.ControlWidget(w.ShownDialog().IndexOf(kIdOk));
    const QRect summary_at =
        w.Metrics().RectOf(Tmpl(kFinishDialog).controls[0].rect);
    // The summary takes up all of the growth: 240 pixels more in width and 130 in height than its
    // template rectangle.
    EXPECT_EQ(summary->size(), summary_at.size() + larger_by);
    // Compares the gap between button and window edge. If the base is 600 wide with the button's
    // right at 580, the gap is 20, and at 840 the button must end at 820. Both sides use right(),
    // so its being one pixel short of the true edge cancels out.
    EXPECT_EQ(
        w.width() - finish->geometry().right(),
        base.width() -
            w.Metrics().RectOf(Tmpl(kFinishDialog).controls[1].rect).right());
    Press(Qt::Key_Escape);
  });
  RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr);
  // Another page keeps its own size.
  Then([&] {
    DialogWindow& w = Top();
    EXPECT_EQ(w.size(), w.Metrics().SizeOf(Tmpl(kTasksDialog).rect));
    Press(Qt::Key_Escape);
  });
  RunModal(*host_, Tmpl(kTasksDialog), proc, nullptr);
}

TEST_F(QtHostTest, EnterAndClicksReachThePage) {
  RecordingProc proc;
  proc.end_on[kIdNext] = kIdNext;
  Then([&] {
    DialogWindow& w = Top();
    QTest::mouseClick(w.ControlWidget(w.ShownDialog().IndexOf(kIdUseInterrupt)),
                      Qt::LeftButton);
    Press(Qt::Key_Return);  // focus on the file name edit
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kStartDialog), proc, nullptr), kIdNext);
  // The exact list also shows that each input gave one command, in the order of the input.
  EXPECT_EQ(proc.commands, (std::vector<int>{kIdUseInterrupt, kIdNext}));
}

TEST_F(QtHostTest, APageOpensAtTheTopLeftOfTheScreenOrWhereItWasMoved) {
  const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
  struct Case {
    bool move;
    QPoint expected;
  };
  for (const Case& c : {Case{false, screen}, Case{true, QPoint(120, 80)}}) {
    SCOPED_TRACE(c.move);
    RecordingProc proc;
    // Runs while the page is being set up, so a position given here is where the window first
    // appears.
    proc.on_init = [&](Dialog& d) {
      if (c.move) d.MoveTo({120, 80});
    };
    proc.end_on[kIdCancel] = kIdCancel;
    QPoint frame;
    ScreenPoint reported;
    Then([&] {
      DialogWindow& w = Top();
      // The frame's corner, not the client area's: positions in the dialog layer are compared with
      // this one.
      frame = w.frameGeometry().topLeft();
      reported = w.ShownDialog().Position();
      // Holds in both cases: a page that never called MoveTo() still learns where the host put it.
      EXPECT_TRUE(w.ShownDialog().HasPosition());
      Press(Qt::Key_Escape);
    });
    RunModal(*host_, Tmpl(kPortsDialog), proc, nullptr);
    EXPECT_EQ(frame, c.expected);
    EXPECT_EQ(reported, (ScreenPoint{c.expected.x(), c.expected.y()}));
  }
}

TEST_F(QtHostTest, MovesAreReportedAndThePageCanMoveItsWindow) {
  RecordingProc proc;
  proc.on_command = [](Dialog& d, int id) {
    if (id == kIdAddTask) d.MoveTo({40, 30});  // "Add..." moves the page here
  };
  proc.end_on[kIdCancel] = kIdCancel;
  ScreenPoint after_user_move;
  QPoint after_page_move;
  Then([&] {
    DialogWindow& w = Top();
    w.move(300, 200);  // as the window manager does when the user drags
    // The dialog hears of a move through the event loop, so its position is polled. Waiting for x
    // is enough, as x and y change in one move.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.ShownDialog().Position().x == 300; }, 2000));
    // Copied now, because the click below moves the page again and overwrites it.
    after_user_move = w.ShownDialog().Position();
    QTest::mouseClick(w.ControlWidget(w.ShownDialog().IndexOf(kIdAddTask)),
                      Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.frameGeometry().topLeft().x() == 40; }, 2000));
    after_page_move = w.frameGeometry().topLeft();
    Press(Qt::Key_Escape);
  });
  RunModal(*host_, Tmpl(kTasksDialog), proc, nullptr);
  EXPECT_EQ(after_user_move, (ScreenPoint{300, 200}));
  EXPECT_EQ(after_page_move, QPoint(40, 30));
}

TEST_F(QtHostTest, AboutBoxOpensAtItsTemplatePositionOverTheStartPage) {
  RecordingProc about;
  about.end_on[kIdOk] = kIdOk;
  RecordingProc start;
  // Away from the screen's corner, so that a box placed relative to the screen instead of its
  // owner would land elsewhere and fail.
  start.on_init = [](Dialog& d) { d.MoveTo({200, 150}); };
  start.end_on[kIdCancel] = kIdCancel;
  QPoint expected;
  QPoint frame;
  QWidget* about_parent = nullptr;
  QWidget* start_window = nullptr;
  int about_result = -1;
  start.on_command = [&](Dialog& d, int id) {
    if (id != kIdAbout) return;
    // Queued before the inner RunModal() blocks, so it runs in the About box's loop, where Top()
    // is the About box and no longer the Start page.
    Then([&] {
      DialogWindow& w = Top();
      frame = w.frameGeometry().topLeft();
      about_parent = w.parentWidget();
      Press(Qt::Key_Return);
    });
    about_result = RunModal(*host_, Tmpl(kAboutDialog), about, &d);
  };
  Then([&] {
    DialogWindow& w = Top();
    start_window = &w;
    // 94,52 dialog units from the owner's client area.
    expected = w.mapToGlobal(QPoint(0, 0)) + w.Metrics().ToPixels(94, 52);
    // The click runs the Start page's handler, which stays in the About box's loop; mouseClick()
    // therefore returns only after that box has closed.
    QTest::mouseClick(w.ControlWidget(w.ShownDialog().IndexOf(kIdAbout)),
                      Qt::LeftButton);
    // Opening a box over the page must not disturb the page's own position.
    EXPECT_EQ(w.ShownDialog().Position(), (ScreenPoint{200, 150}));
    // The Start page has the focus again once the box is gone.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == &w; }, 5000));
    Press(Qt::Key_Escape);
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kStartDialog), start, nullptr), kIdCancel);
  EXPECT_EQ(about_result, kIdOk);
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(about_parent, start_window) << "owned by the Start page";
}

TEST_F(QtHostTest, MessageBoxesShowCaptionTextAndIconOverTheirPage) {
  struct Case {
    MessageIcon icon;
  };
  const Case cases[] = {
      {MessageIcon::kNone},
      {MessageIcon::kError},
      {MessageIcon::kWarning},
      {MessageIcon::kInformation},
  };
  // The line break is part of the check: the label must give the text back unchanged.
  const std::string text =
      "With the current clock and prescaler rates a timer timeout\n"
      "can be between 16sec and 65msec";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.icon));
    RecordingProc proc;
    // Made anew for each case, so nothing noted for the previous box can satisfy this one.
    ShownBox seen;
    QWidget* page = nullptr;
    bool returned = false;
    proc.on_command = [&](Dialog& d, int id) {
      if (id != kIdOk) return;
      CloseNextBox(seen);
      host_->ShowMessage(&d, text, "Invalid timer", c.icon);
      returned = true;
      // The focus returns to the page a moment after ShowMessage() does, so it is awaited before
      // the page ends.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return QApplication::activeWindow() == page; }, 5000));
      d.End(kIdOk);
    };
    Then([&] {
      page = &Top();
      Press(Qt::Key_Return);  // Finish
    });
    RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr);
    EXPECT_TRUE(returned);
    // Fatal, since the checks below would otherwise compare default values.
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Invalid timer");
    EXPECT_EQ(seen.text.toStdString(), text);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.icon_drawn, c.icon != MessageIcon::kNone);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.parent, page);
  }
}

// A box opens over the middle of its page, but never off the screen: a box
// wider than a page in the screen's corner starts at the screen's edge.
TEST_F(QtHostTest, ABoxOpensCentredOverItsPageAndWholeOnTheScreen) {
  // The area without panels or docks, within which the box has to start.
  const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    ScreenPoint page;
    std::string text;
    bool centred;
  };
  const Case cases[] = {
      {{300, 200}, "Replace it?", true},
      {{0, 0},
       "A text much wider than the page it belongs to: " + std::string(60, 'w'),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingProc proc;
    proc.on_init = [&](Dialog& d) { d.MoveTo(c.page); };
    QRect page_frame;
    QRect box_frame;
    proc.on_command = [&](Dialog& d, int id) {
      if (id != kIdOk) return;
      Then([&] {
        DialogWindow* box = OpenBoxWindow(*host_);
        ASSERT_NE(box, nullptr);
        box_frame = box->frameGeometry();
        // A box with only an OK button closes on Escape too.
        Press(Qt::Key_Escape);
      });
      host_->ShowMessage(&d, c.text, "M", MessageIcon::kWarning);
      d.End(kIdOk);
    };
    Then([&] {
      page_frame = Top().frameGeometry();
      Press(Qt::Key_Return);
    });
    RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr);
    // An empty rectangle means that the step never saw a box.
    ASSERT_FALSE(box_frame.isEmpty());
    EXPECT_TRUE(desk.contains(box_frame.topLeft())) << box_frame.x();
    if (c.centred) {
      // Each centre rounds down by up to a pixel.
      EXPECT_LE(std::abs(box_frame.center().x() - page_frame.center().x()), 2);
      EXPECT_LE(std::abs(box_frame.center().y() - page_frame.center().y()), 2);
    } else {
      // Makes sure that the case tests something: the box must be the wider one. Over a page 400
      // wide at x 0, a centred box 700 wide would start at 200 - 350 = -150, so it is moved to the
      // screen's left edge.
      EXPECT_GT(box_frame.width(), page_frame.width());
      EXPECT_EQ(box_frame.left(), desk.left());
    }
  }
}

// "Show changes" on a box: the text in a monospace, read-only view over the
// box, closed with Escape, and the box is back with the focus; an exit
// request closes the view too.
TEST_F(QtHostTest, ALongTextOpensInAMonospaceViewOverTheBox) {
  // Mixes both kinds of line end and a tab, to show what the view makes of them.
  std::string text = "--- a\n+++ b\n@@ -1 +1 @@\n-old\r\n+new\tline\r\n";
  RecordingProc proc;
  int shown = 0;
  bool back_on_box = false;
  proc.on_command = [&](Dialog& d, int id) {
    if (id != kIdOk) return;
    Box box =
        OkBox("Conflicts.", "Code generator message", MessageIcon::kWarning);
    // The action runs inside the box's own loop and gets the box's dialog, so the view opens over
    // the box, which stays open meanwhile.
    box.buttons.push_back(
        {"&Show changes", kIdShowChanges, false, [&](Dialog& owner) {
           ++shown;
           Then([&] {
             // OpenTextView() is polled, so the step does not depend on the view being up at the
             // moment it starts.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return host_->OpenTextView() != nullptr; }, 5000));
             QtTextViewWindow* view = host_->OpenTextView();
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return QApplication::activeWindow() == view; }, 5000));
             EXPECT_EQ(view->windowTitle(), "Changes from a to b");
             EXPECT_TRUE(view->View()->isReadOnly());
             EXPECT_TRUE(QFontInfo(view->View()->font()).fixedPitch());
             // CR LF becomes a plain line end, the last line end leaves no empty line, and the tab
             // after the four columns of "+new" becomes four blanks.
             EXPECT_EQ(view->View()->toPlainText().toStdString(),
                       "--- a\n+++ b\n@@ -1 +1 @@\n-old\n+new    line");
             EXPECT_EQ(view->parentWidget(), host_->OpenBox());
             Press(Qt::Key_Escape);
           });
           host_->ShowText(&owner, "Changes from a to b", text);
           EXPECT_EQ(host_->OpenTextView(), nullptr);
           // Kept in a variable and checked at the end, as the exit request below takes the box
           // and the page down.
           back_on_box = QTest::qWaitFor(
               [&] { return QApplication::activeWindow() == host_->OpenBox(); },
               5000);
           // Once more, ended by an exit request this time.
           Then([&] {
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return host_->OpenTextView() != nullptr; }, 5000));
             // Ends all three levels: ShowText() returns first, then the box closes, then the page
             // gets its Escape.
             RequestExit();
           });
           host_->ShowText(&owner, "Changes from a to b", text);
         }});
    Then([&] {
      DialogWindow* window = OpenBoxWindow(*host_);
      ASSERT_NE(window, nullptr);
      QTest::mouseClick(ButtonOf(*window, kIdShowChanges), Qt::LeftButton);
    });
    RunBox(*host_, &d, box);
  };
  // The Escape from the exit request arrives as this command; without the entry the page would
  // stay open.
  proc.end_on[kIdCancel] = kIdCancel;
  Then([&] {
    Top();
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr), kIdCancel);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(back_on_box);
  EXPECT_EQ(host_->OpenTextView(), nullptr);
}

TEST_F(QtHostTest, DiagnosticsGoToStandardErrorAtOnceWithTheProgramName) {
  ::testing::internal::CaptureStderr();
  // Two calls, to show that each message gets its own prefix and line end.
  host_->ShowDiagnostic("Cannot lock /x/velmo.ini.lock: Permission denied");
  host_->ShowDiagnostic("the settings were not saved");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "brisk: Cannot lock /x/velmo.ini.lock: Permission denied\n"
            "brisk: the settings were not saved\n");
  EXPECT_EQ(host_->OpenBox(), nullptr);
}

TEST_F(QtHostTest, QuestionsDefaultToNoAndOnlyYesSaysYes) {
  struct Case {
    const char* what;
    std::function<void(DialogWindow&)> answer;
    bool yes;
  } cases[] = {
      {"Enter", [](DialogWindow&) { Press(Qt::Key_Return); }, false},
      {"Escape", [](DialogWindow&) { Press(Qt::Key_Escape); }, false},
      {"Y", [](DialogWindow&) { Press(Qt::Key_Y); }, true},
      {"Alt+Y", [](DialogWindow&) { Press(Qt::Key_Y, Qt::AltModifier); }, true},
      {"Tab, Space",
       [](DialogWindow&) {
         // The focus starts on No and there are only two buttons, so one Tab reaches Yes.
         Press(Qt::Key_Tab);
         Press(Qt::Key_Space);
       },
       true},
      {"a click on Yes",
       [](DialogWindow& box) {
         QTest::mouseClick(ButtonOf(box, kIdYes), Qt::LeftButton);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingProc proc;
    // Starts as the wrong answer, so a question that was never asked fails the check.
    bool answer = !c.yes;
    QWidget* page = nullptr;
    QWidget* parent = nullptr;
    QString text;
    proc.on_command = [&](Dialog& d, int id) {
      if (id != kIdOk) return;
      Then([&] {
        DialogWindow* box = OpenBoxWindow(*host_);
        ASSERT_NE(box, nullptr);
        auto* no = qobject_cast<QPushButton*>(ButtonOf(*box, kIdNo));
        ASSERT_NE(no, nullptr);
        // Both are checked: the default button is what Enter stands for, while the focus decides
        // what Space presses and where Tab starts.
        EXPECT_TRUE(no->isDefault());
        EXPECT_TRUE(no->hasFocus());
        EXPECT_EQ(box->ShownDialog().ControlCount(), 2);
        parent = box->parentWidget();
        text = box->BoxText()->text();
        c.answer(*box);
      });
      answer = host_->AskYesNo(&d, "Replace it?", "Code generator message",
                               MessageIcon::kWarning);
      d.End(kIdOk);
    };
    Then([&] {
      page = &Top();
      Press(Qt::Key_Return);
    });
    RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr);
    EXPECT_EQ(answer, c.yes);
    EXPECT_EQ(parent, page);
    EXPECT_EQ(text.toStdString(), "Replace it?");
  }
}

TEST_F(QtHostTest, FileChooserIsOwnedByThePageAndCancelGivesNothing) {
  const brisk::TempDir dir;
  RecordingProc proc;
  // Holds a value at first, so finding it empty later proves that the call returned nothing.
  std::optional<std::string> chosen = std::string("unset");
  QWidget* parent = nullptr;
  QWidget* page = nullptr;
  proc.on_command = [&](Dialog& d, int id) {
    if (id != kIdBrowseFile) return;
    Then([&] {
      // Taken straight from the host: OpenBoxWindow() accepts only message boxes and would report
      // a failure for the chooser.
      QDialog* box = host_->OpenBox();
      ASSERT_NE(box, nullptr);
      parent = box->parentWidget();
      // Stands for the user's Cancel, without relying on how the chooser lays out its buttons.
      box->reject();
    });
    chosen =
        host_->ChooseOpenFile(&d, {{{"C Files(*.c)", "*.c"}}, dir.Path(), ""});
    // No end_on entry is set here, so the handler closes the page itself.
    d.End(0);
  };
  Then([&] {
    DialogWindow& w = Top();
    page = &w;
    QTest::mouseClick(w.ControlWidget(w.ShownDialog().IndexOf(kIdBrowseFile)),
                      Qt::LeftButton);
  });
  RunModal(*host_, Tmpl(kStartDialog), proc, nullptr);
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(parent, page);
}

TEST_F(QtHostTest, ExitRequestEscapesTheOpenPage) {
  RecordingProc proc;
  proc.end_on[kIdCancel] = kIdCancel;
  Then([&] {
    Top();
    // Nothing else is sent to the page: the wait must wake up on the request alone.
    RequestExit();
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kTimersDialog), proc, nullptr), kIdCancel);
  // Exactly one command: a single request must not escape the same page twice.
  EXPECT_EQ(proc.commands, std::vector<int>{kIdCancel});
}

TEST_F(QtHostTest, ExitRequestClosesAMessageBoxAndThenThePage) {
  RecordingProc proc;
  proc.end_on[kIdCancel] = kIdCancel;
  bool box_returned = false;
  proc.on_command = [&](Dialog& d, int id) {
    if (id != kIdOk) return;
    Then([&] {
      ASSERT_NE(host_->OpenBox(), nullptr);
      // Sent while the box has the innermost wait, so the box is the first to close.
      RequestExit();
    });
    host_->ShowMessage(&d, "The file x was successfully generated.",
                       "Code generator message", MessageIcon::kNone);
    box_returned = true;
    // Later boxes do not open at all.
    host_->ShowMessage(&d, "again", "again", MessageIcon::kNone);
  };
  Then([&] {
    Top();
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kFinishDialog), proc, nullptr), kIdCancel);
  EXPECT_TRUE(box_returned);
  // The Cancel comes second because the page gets its Escape only after its own handler has
  // returned.
  EXPECT_EQ(proc.commands, (std::vector<int>{kIdOk, kIdCancel}));
}

TEST_F(QtHostTest, ExitRequestEndsANestedDialogAndItsOwner) {
  RecordingProc inner;
  // A result of 0 instead of kIdCancel tells the inner dialog's ending from the outer one's.
  inner.end_on[kIdCancel] = 0;
  RecordingProc outer;
  outer.end_on[kIdCancel] = kIdCancel;
  int inner_result = -1;
  std::optional<std::string> chosen = std::string("unset");
  outer.on_command = [&](Dialog& d, int id) {
    if (id == kIdAddTask) {
      Then([&] {
        Top();
        RequestExit();
      });
      // Returns once the request has closed the inner dialog, while the outer page is still in its
      // handler.
      inner_result = RunModal(*host_, Tmpl(kTaskNameDialog), inner, &d);
      // The chooser does not open once the exit was asked for.
      chosen = host_->ChooseOpenFile(&d, {});
    }
  };
  Then([&] {
    DialogWindow& w = Top();
    QTest::mouseClick(w.ControlWidget(w.ShownDialog().IndexOf(kIdAddTask)),
                      Qt::LeftButton);
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kTasksDialog), outer, nullptr), kIdCancel);
  EXPECT_EQ(inner_result, 0);
  EXPECT_FALSE(chosen.has_value());
  // The outer page sees only its own commands; the inner dialog's Cancel went to `inner`.
  EXPECT_EQ(outer.commands, (std::vector<int>{kIdAddTask, kIdCancel}));
}

TEST_F(QtHostTest, ExitRequestClosesTheFileChooser) {
  RecordingProc proc;
  proc.end_on[kIdCancel] = kIdCancel;
  std::optional<std::string> chosen = std::string("unset");
  proc.on_command = [&](Dialog& d, int id) {
    if (id != kIdBrowseFile) return;
    Then([&] {
      ASSERT_NE(host_->OpenBox(), nullptr);
      // No file is picked and the chooser is not rejected by hand, so only the request can end its
      // wait.
      RequestExit();
    });
    chosen = host_->ChooseOpenFile(&d, {{{"C Files(*.c)", "*.c"}}, "", ""});
  };
  Then([&] {
    DialogWindow& w = Top();
    QTest::mouseClick(w.ControlWidget(w.ShownDialog().IndexOf(kIdBrowseFile)),
                      Qt::LeftButton);
  });
  EXPECT_EQ(RunModal(*host_, Tmpl(kStartDialog), proc, nullptr), kIdCancel);
  // A chooser closed by an exit request looks to the page like a cancelled one.
  EXPECT_FALSE(chosen.has_value());
}

}  // namespace
}  // namespace brisk
