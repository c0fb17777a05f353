#include "frontends/tty/tty_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "testing/temp_dir.h"
#include "testing/test_dialog.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"
#include "ui/exit_signal.h"

namespace brisk {
namespace {

// A terminal that plays a script: each step either hands over a key or
// does something (resize, a signal, look at the screen). When the script
// runs out it requests an exit, so that every loop ends.
class FakeTerminal : public Terminal {
 public:
  using Step = std::function<std::optional<Key>(FakeTerminal&)>;

  explicit FakeTerminal(CellSize size) : size_(size), canvas_(size) {}

  void Press(const Key& key) {
    steps_.push_back([key](FakeTerminal&) { return std::optional(key); });
  }
  void Type(const std::string& text) {
    for (char ch : text) Press(Key::Char(ch));
  }
  void Do(std::function<void(FakeTerminal&)> action) {
    steps_.push_back([action](FakeTerminal& t) -> std::optional<Key> {
      action(t);
      return std::nullopt;
    });
  }
  // Keeps the screen as it is now, for the test to read later.
  void Snapshot() {
    Do([](FakeTerminal& t) { t.snapshots.push_back(t.screen_); });
  }
  void Resize(CellSize size) {
    Do([size](FakeTerminal& t) { t.size_ = size; });
    Press(Key::Of(Key::kResize));
  }

  CellSize Size() const override { return size_; }
  Look ScreenLook() const override { return Look{}; }
  Canvas& BeginFrame() override {
    canvas_ = MemoryCanvas(size_);
    return canvas_;
  }
  void EndFrame(std::optional<CellPoint> cursor) override {
    screen_ = canvas_.Dump();
    cursor_ = cursor;
    ++frames;
  }
  std::optional<Key> WaitKey() override {
    if (steps_.empty()) {
      ran_out = true;
      RequestExit();
      // A window that ignores the request would wait for ever.
      if (++waits_after_end_ > 100) {
        throw std::runtime_error("the windows stay open after an exit request");
      }
      return std::nullopt;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step(*this);
  }
  void Repaint() override { ++repaints; }

  const std::string& screen() const { return screen_; }
  std::string Row(int row) const {
    size_t start = 0;
    for (int r = 0; r < row && start != std::string::npos; ++r) {
      start = screen_.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return screen_.substr(start, screen_.find('\n', start) - start);
  }

  std::vector<std::string> snapshots;
  bool ran_out = false;
  int frames = 0;
  int repaints = 0;

 private:
  CellSize size_;
  MemoryCanvas canvas_;
  std::string screen_;
  std::optional<CellPoint> cursor_;
  std::deque<Step> steps_;
  int waits_after_end_ = 0;
};

class TtyHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetExitRequestForTesting(); }
  void TearDown() override { ResetExitRequestForTesting(); }
};

TEST_F(TtyHostTest, KeysReachTheDialogUntilItEnds) {
  FakeTerminal terminal({24, 80});
  terminal.Type("out.c");
  terminal.Press(Key::Of(Key::kTab));
  terminal.Press(Key::Of(Key::kTab));
  terminal.Press(Key::Char(' '));  // "Will you use interrupts"
  terminal.Press(Key::Alt('n'));
  TtyHost host(terminal, "/");
  RecordingProc proc;
  Dialog* shown = nullptr;
  proc.on_init = [&shown](Dialog& d) { shown = &d; };
  proc.on_command = [](Dialog& d, int id) {
    if (id == kIdNext) {
      EXPECT_EQ(d.GetItemText(kIdFileName), "out.c");
      EXPECT_TRUE(d.IsButtonChecked(kIdUseInterrupt));
      d.End(id);
    }
  };
  EXPECT_EQ(RunModal(host, *FindTemplate(kStartDialog), proc, nullptr),
            kIdNext);
  EXPECT_EQ(proc.commands, (std::vector<int>{kIdUseInterrupt, kIdNext}));
  EXPECT_FALSE(terminal.ran_out);
}

// The width of the frame whose top-left corner is at the start of row 0.
int FrameWidth(const std::string& screen) {
  const std::string top = screen.substr(0, screen.find('\n'));
  return static_cast<int>(top.find_last_of('+')) + 1;
}

TEST_F(TtyHostTest, TheFinishPageGrowsIntoALargerTerminal) {
  const std::string long_line =
      std::string(17, ' ') + "warning: " + std::string(50, 'w') + " end";
  FakeTerminal terminal({40, 120});
  terminal.Snapshot();
  terminal.Resize({24, 80});
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEscape));
  TtyHost host(terminal, "/");
  RecordingProc proc;
  proc.end_on[kIdCancel] = kIdCancel;
  proc.on_init = [&](Dialog& d) { d.SetItemText(kIdSummary, long_line); };
  RunModal(host, *FindTemplate(kFinishDialog), proc, nullptr);
  ASSERT_EQ(terminal.snapshots.size(), 2u);
  const std::string& large = terminal.snapshots[0];
  // 68 x 23 and the 40 columns and 16 rows beyond 80 x 24, to the help line.
  EXPECT_EQ(FrameWidth(large), 108);
  const auto row = [](const std::string& screen, int r) {
    size_t at = 0;
    for (int i = 0; i < r; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  };
  EXPECT_EQ(row(large, 38).substr(0, 2), "+-");
  EXPECT_EQ(row(large, 39).substr(0, 4), "Tab:");
  // The buttons stay at the right edge, the summary uses the room: the
  // whole line fits.
  EXPECT_EQ(row(large, 2).find("<  Finish   >"), 93u);  // 40 right of 53
  EXPECT_NE(large.find(std::string(50, 'w') + " end"), std::string::npos);
  EXPECT_EQ(row(terminal.snapshots[1], 2).find("<  Finish   >"), 53u);
  // Back at 80 x 24 it is the template's size again.
  EXPECT_EQ(FrameWidth(terminal.snapshots[1]), 68);
}

TEST_F(TtyHostTest, PagesAreDrawnWhereTheyAskAndReportWhereThatWas) {
  struct Case {
    CellSize screen;
    std::optional<ScreenPoint> asked;  // Dialog::MoveTo in OnInit
    ScreenPoint drawn;
  };
  const Case cases[] = {
      {{24, 80}, std::nullopt, {0, 0}},  // the template position: top-left
      {{40, 120}, ScreenPoint{30, 5}, {30, 5}},
      // Moved onto the screen where it would not fit, above the help line.
      {{24, 80}, ScreenPoint{30, 5}, {12, 0}},
      {{30, 100}, ScreenPoint{-4, -2}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.cols << "x" << c.screen.rows);
    FakeTerminal terminal(c.screen);
    terminal.Snapshot();
    terminal.Press(Key::Of(Key::kEscape));
    TtyHost host(terminal, "/");
    RecordingProc proc;
    ScreenPoint left_at{-1, -1};
    proc.on_init = [&c](Dialog& d) {
      if (c.asked) d.MoveTo(*c.asked);
    };
    proc.on_command = [&left_at](Dialog& d, int id) {
      left_at = d.Position();
      d.End(id);
    };
    RunModal(host, *FindTemplate(kTimersDialog), proc, nullptr);
    EXPECT_EQ(left_at, c.drawn);
    ASSERT_EQ(terminal.snapshots.size(), 1u);
    // The frame's corner is where the position says.
    const std::string& screen = terminal.snapshots[0];
    const size_t row_start = [&] {
      size_t at = 0;
      for (int r = 0; r < c.drawn.y; ++r) at = screen.find('\n', at) + 1;
      return at;
    }();
    EXPECT_EQ(screen.substr(row_start + c.drawn.x, 10), "+- Timers ");
  }
}

TEST_F(TtyHostTest, OwnedDialogsOpenOverTheirOwnerAndTakeTheKeys) {
  FakeTerminal terminal({24, 80});
  terminal.Press(Key::Char(' '));  // the focus is on "Add...": open Task Name
  terminal.Type("blink");
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEnter));  // OK in the Task Name dialog
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEscape));  // Exit on the page
  TtyHost host(terminal, "/");
  RecordingProc page;
  RecordingProc name;
  std::string typed;
  ScreenPoint name_at;
  page.on_command = [&](Dialog& d, int id) {
    if (id == kIdAddTask) {
      RunModal(host, *FindTemplate(kTaskNameDialog), name, &d);
    } else {
      d.End(id);
    }
  };
  name.on_command = [&](Dialog& d, int id) {
    typed = d.GetItemText(kIdTaskName);
    name_at = d.Position();
    d.End(id);
  };
  // Focus on "Add..." first: the list is empty, so Tab moves there.
  page.on_init = [](Dialog& d) {
    d.MoveTo({4, 0});
    d.EnableItem(kIdTaskListBox, false);
  };
  EXPECT_EQ(RunModal(host, *FindTemplate(kTasksDialog), page, nullptr),
            kIdCancel);
  EXPECT_EQ(typed, "blink");
  EXPECT_EQ(name.commands, (std::vector<int>{kIdOk}));
  EXPECT_EQ(page.commands, (std::vector<int>{kIdAddTask, kIdCancel}));
  // At its template position (0,0) in the page's client area.
  EXPECT_EQ(name_at, (ScreenPoint{5, 1}));
  ASSERT_EQ(terminal.snapshots.size(), 2u);
  EXPECT_NE(terminal.snapshots[0].find("+- Task Name "), std::string::npos);
  EXPECT_NE(terminal.snapshots[0].find("[blink"), std::string::npos);
  EXPECT_EQ(terminal.snapshots[1].find("+- Task Name "), std::string::npos);
  EXPECT_NE(terminal.snapshots[1].find("+- Tasks "), std::string::npos);
  EXPECT_FALSE(terminal.ran_out);
}

TEST_F(TtyHostTest, AnOwnedDialogThatWouldRunOffTheScreenIsKeptOnIt) {
  // The About box sits at 94,52 units (23 columns, 7 rows) inside the page:
  // 59 x 18 cells from (24, 8) would end past an 80 x 24 screen and its
  // key-help line.
  struct Case {
    CellSize screen;
    ScreenPoint about;
  };
  const Case cases[] = {
      {{40, 120}, {24, 8}},
      {{24, 80}, {21, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.cols << "x" << c.screen.rows);
    FakeTerminal terminal(c.screen);
    terminal.Press(Key::Of(Key::kBackTab));  // from the first stop to "About"
    terminal.Press(Key::Char(' '));
    terminal.Press(Key::Of(Key::kEnter));  // OK in the About box
    terminal.Press(Key::Of(Key::kEscape));
    TtyHost host(terminal, "/");
    RecordingProc page;
    RecordingProc about;
    ScreenPoint about_at{-1, -1};
    page.on_init = [](Dialog& d) { d.MoveTo({0, 0}); };
    page.on_command = [&](Dialog& d, int id) {
      if (id == kIdAbout) {
        RunModal(host, *FindTemplate(kAboutDialog), about, &d);
      } else {
        d.End(id);
      }
    };
    about.on_command = [&](Dialog& d, int id) {
      about_at = d.Position();
      d.End(id);
    };
    RunModal(host, *FindTemplate(kStartDialog), page, nullptr);
    EXPECT_EQ(about_at, c.about);
    EXPECT_EQ(about.commands, (std::vector<int>{kIdOk}));
    EXPECT_FALSE(terminal.ran_out);
  }
}

TEST_F(TtyHostTest, MessageBoxesShowCaptionIconTextAndOk) {
  FakeTerminal terminal({24, 80});
  terminal.Press(Key::Alt('f'));
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEnter));  // closes the message box
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEscape));
  TtyHost host(terminal, "/");
  RecordingProc page;
  page.on_command = [&](Dialog& d, int id) {
    if (id == kIdOk) {
      host.ShowMessage(&d,
                       "With the current clock and prescaler rates a timer "
                       "timeout\ncan be between 16sec and 65msec",
                       "Invalid timer", MessageIcon::kError);
    } else {
      d.End(id);
    }
  };
  RunModal(host, *FindTemplate(kFinishDialog), page, nullptr);
  EXPECT_EQ(page.commands, (std::vector<int>{kIdOk, kIdCancel}));
  ASSERT_EQ(terminal.snapshots.size(), 2u);
  const std::string& box = terminal.snapshots[0];
  EXPECT_NE(box.find("- Invalid timer -"), std::string::npos);
  EXPECT_NE(box.find("Error  With the current clock and prescaler rates a "
                     "timer timeout"),
            std::string::npos);
  EXPECT_NE(box.find("       can be between 16sec and 65msec"),
            std::string::npos);
  EXPECT_NE(box.find("<   OK   >"), std::string::npos);
  EXPECT_EQ(terminal.snapshots[1].find("Invalid timer"), std::string::npos);
}

// A long text from a box's button: a full-screen pager that pages with
// the keys and gives the box back on Escape.
TEST_F(TtyHostTest, ALongTextIsAPagerOverTheBoxUntilEscape) {
  std::string text;
  for (int i = 1; i <= 60; ++i) {
    text += "+line " + std::to_string(i) + "\r\n";
  }
  text += std::string(100, 'x') + "\n";
  FakeTerminal terminal({24, 80});
  terminal.Press(Key::Alt('f'));
  terminal.Press(Key::Char('s'));  // "&Show changes"
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kPageDown));
  terminal.Press(Key::Of(Key::kDown));
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEnd));
  terminal.Press(Key::Of(Key::kPageDown));  // at the end already
  terminal.Snapshot();
  terminal.Press(Key::Char('x'));  // no key of the pager
  terminal.Press(Key::Of(Key::kEscape));
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEnter));  // OK closes the box
  terminal.Press(Key::Of(Key::kEscape));
  TtyHost host(terminal, "/");
  RecordingProc page;
  int shown = 0;
  page.on_command = [&](Dialog& d, int id) {
    if (id != kIdOk) {
      d.End(id);
      return;
    }
    Box box =
        OkBox("Conflicts.", "Code generator message", MessageIcon::kWarning);
    box.buttons.push_back({"&Show changes", 10, false, [&](Dialog& owner) {
                             ++shown;
                             host.ShowText(&owner, "Changes from a to b", text);
                           }});
    RunBox(host, &d, box);
  };
  RunModal(host, *FindTemplate(kFinishDialog), page, nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(terminal.ran_out);
  ASSERT_EQ(terminal.snapshots.size(), 4u);
  const auto row = [&](size_t snapshot, int r) {
    const std::string& screen = terminal.snapshots[snapshot];
    size_t start = 0;
    for (int i = 0; i < r; ++i) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
  };
  // The caption on top, 21 rows of text, where the page stands, the keys.
  EXPECT_EQ(row(0, 0), PadCells(" Changes from a to b", 80));
  EXPECT_EQ(row(0, 1), PadCells("+line 1", 80));
  EXPECT_EQ(row(0, 21), PadCells("+line 21", 80));
  EXPECT_EQ(row(0, 22), PadCells(" lines 1-21 of 62", 80));
  EXPECT_EQ(row(0, 23),
            PadCells("Up/Down: line  PgUp/PgDn: page  Home/End: start/end  "
                     "Esc: back",
                     80));
  EXPECT_EQ(row(1, 1), PadCells("+line 23", 80));
  // The long line goes on on the next row.
  EXPECT_EQ(row(2, 20), std::string(80, 'x'));
  EXPECT_EQ(row(2, 21), PadCells(std::string(20, 'x'), 80));
  EXPECT_EQ(row(2, 22), PadCells(" lines 42-62 of 62", 80));
  // Back on the box.
  EXPECT_EQ(terminal.snapshots[3].find("+line"), std::string::npos);
  EXPECT_NE(terminal.snapshots[3].find("Conflicts."), std::string::npos);
  EXPECT_NE(terminal.snapshots[3].find("[ Show changes ]"), std::string::npos);
}

TEST_F(TtyHostTest, DiagnosticsAreKeptForLaterAndNeitherDrawnNorWritten) {
  FakeTerminal terminal({24, 80});
  TtyHost host(terminal, "/");
  // Standard error is the screen that curses draws on: a write now would
  // be drawn over and lost.
  ::testing::internal::CaptureStderr();
  host.ShowDiagnostic("Cannot lock /x/velmo.ini.lock: Permission denied");
  host.ShowDiagnostic("the settings were not saved");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(host.diagnostics(),
            (std::vector<std::string>{
                "Cannot lock /x/velmo.ini.lock: Permission denied",
                "the settings were not saved"}));
  EXPECT_EQ(terminal.frames, 0);
  EXPECT_EQ(Host::DiagnosticLine("the settings were not saved"),
            "brisk: the settings were not saved\n");
}

TEST_F(TtyHostTest, AnExitRequestClosesEveryOpenWindowAsEscapeDoes) {
  FakeTerminal terminal({24, 80});
  terminal.Press(Key::Alt('n'));  // the page opens its small dialog
  terminal.Do([](FakeTerminal&) { RequestExit(); });
  TtyHost host(terminal, "/");
  RecordingProc page;
  RecordingProc inner;
  bool message_returned = false;
  page.on_command = [&](Dialog& d, int id) {
    if (id == kIdNext) {
      RunModal(host, *FindTemplate(kAboutDialog), inner, &d);
      // The program goes on to tell something: the box does not wait.
      host.ShowMessage(&d, "text", "caption", MessageIcon::kNone);
      message_returned = true;
    } else {
      d.End(id);
    }
  };
  inner.on_command = [](Dialog& d, int id) { d.End(id); };
  EXPECT_EQ(RunModal(host, *FindTemplate(kStartDialog), page, nullptr),
            kIdCancel);
  EXPECT_EQ(inner.commands, (std::vector<int>{kIdCancel}));
  EXPECT_EQ(page.commands, (std::vector<int>{kIdNext, kIdCancel}));
  EXPECT_TRUE(message_returned);
  EXPECT_FALSE(terminal.ran_out);
  EXPECT_EQ(host.ChooseOpenFile(nullptr, OpenFileRequest{}), std::nullopt);
}

TEST_F(TtyHostTest, ASmallTerminalAsksForMoreRoomAndWaits) {
  FakeTerminal terminal({20, 60});
  terminal.Snapshot();
  terminal.Type("lost");  // typed while the page cannot be seen
  terminal.Resize({24, 80});
  terminal.Snapshot();
  terminal.Type("kept");
  terminal.Press(Key::Of(Key::kEscape));
  TtyHost host(terminal, "/");
  RecordingProc page;
  std::string text;
  ScreenPoint left_at;
  page.on_init = [](Dialog& d) { d.MoveTo({3, 1}); };
  page.on_command = [&](Dialog& d, int id) {
    text = d.GetItemText(kIdFileName);
    left_at = d.Position();
    d.End(id);
  };
  RunModal(host, *FindTemplate(kStartDialog), page, nullptr);
  ASSERT_EQ(terminal.snapshots.size(), 2u);
  EXPECT_NE(terminal.snapshots[0].find("This terminal has 60 x 20 cells."),
            std::string::npos);
  EXPECT_NE(terminal.snapshots[0].find(
                "The wizard needs at least 80 x 24: please make it larger."),
            std::string::npos);
  EXPECT_NE(terminal.snapshots[0].find("Esc ends the wizard"),
            std::string::npos);
  EXPECT_EQ(terminal.snapshots[0].find("Start Gode Generator"),
            std::string::npos);
  EXPECT_NE(terminal.snapshots[1].find("Start Gode Generator"),
            std::string::npos);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(page.commands, (std::vector<int>{kIdCancel}));
  // The page kept its place through the small spell (the row above the
  // help line being the lowest it can have).
  EXPECT_EQ(left_at, (ScreenPoint{3, 0}));
}

// 80 x 24 is the rule: a page of 68 x 23 cells and the 79-column key-help
// line below it. One cell less either way asks for more room.
TEST_F(TtyHostTest, EightyByTwentyFourShowsThePageAndItsHelpLine) {
  struct Case {
    CellSize screen;
    bool fits;
  };
  const Case cases[] = {
      {{24, 80}, true},  {{23, 80}, false}, {{24, 79}, false},
      {{23, 68}, false}, {{40, 120}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.cols << "x" << c.screen.rows);
    ResetExitRequestForTesting();
    FakeTerminal terminal(c.screen);
    terminal.Snapshot();
    TtyHost host(terminal, "/");
    RecordingProc page;
    page.on_init = [](Dialog& d) { d.MoveTo({0, 30}); };
    page.end_on[kIdCancel] = kIdCancel;
    RunModal(host, *FindTemplate(kTimersDialog), page, nullptr);
    ASSERT_EQ(terminal.snapshots.size(), 1u);
    const std::string& screen = terminal.snapshots[0];
    const std::string last_row = screen.substr(screen.rfind('\n') + 1);
    EXPECT_EQ(screen.find("please make it larger") == std::string::npos,
              c.fits);
    EXPECT_EQ(last_row.rfind("Tab: move", 0) == 0, c.fits) << last_row;
    EXPECT_EQ(screen.find("+- Timers ") != std::string::npos, c.fits);
  }
  EXPECT_EQ(NeededScreen({}), kMinimumScreen);
  EXPECT_EQ(NeededScreen({{23, 68}}), (CellSize{24, 80}));
  EXPECT_EQ(NeededScreen({{30, 90}}), (CellSize{31, 90}));
}

// On the "make it larger" screen Escape is not lost: it ends the wizard as
// Exit does, from a small dialog over a page too.
TEST_F(TtyHostTest, EscapeOnTheSmallTerminalScreenEndsTheWizard) {
  FakeTerminal terminal({24, 80});
  terminal.Press(Key::Alt('n'));  // the page opens its small dialog
  terminal.Resize({20, 60});
  terminal.Press(Key::Of(Key::kEscape));
  TtyHost host(terminal, "/");
  RecordingProc page;
  RecordingProc inner;
  page.on_command = [&](Dialog& d, int id) {
    if (id == kIdNext) {
      RunModal(host, *FindTemplate(kTaskNameDialog), inner, &d);
    } else {
      d.End(id);
    }
  };
  inner.on_command = [](Dialog& d, int id) { d.End(id); };
  EXPECT_EQ(RunModal(host, *FindTemplate(kStartDialog), page, nullptr),
            kIdCancel);
  EXPECT_EQ(inner.commands, (std::vector<int>{kIdCancel}));
  EXPECT_EQ(page.commands, (std::vector<int>{kIdNext, kIdCancel}));
  EXPECT_TRUE(ExitRequested());
  EXPECT_FALSE(terminal.ran_out);
}

// The help line says what Enter presses: the focused push button, else the
// default button; and it fits 79 columns for every control of every page.
TEST_F(TtyHostTest, TheBottomLineSaysWhatEnterDoesAndCtrlLRepaints) {
  FakeTerminal terminal({24, 80});
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kRedraw));
  terminal.Press(Key::Of(Key::kBackTab));  // Exit
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kBackTab));  // Back
  terminal.Snapshot();
  terminal.Press(Key::Alt('b'));
  TtyHost host(terminal, "/");
  RecordingProc page;
  page.on_init = [](Dialog& d) { d.SetItemText(kIdCancel, "Exit"); };
  page.on_command = [](Dialog& d, int id) { d.End(id); };
  RunModal(host, *FindTemplate(kPortsDialog), page, nullptr);
  EXPECT_EQ(terminal.repaints, 1);
  ASSERT_EQ(terminal.snapshots.size(), 3u);
  const auto last_row = [](const std::string& screen) {
    return screen.substr(screen.rfind('\n') + 1);
  };
  EXPECT_EQ(
      last_row(terminal.snapshots[0])
          .rfind(
              "Tab: move  Space: check  Enter: Next  Esc: Exit  Alt+letter "),
      0u);
  EXPECT_NE(last_row(terminal.snapshots[1]).find("Space: press  Enter: Exit "),
            std::string::npos);
  EXPECT_NE(last_row(terminal.snapshots[2]).find("Space: press  Enter: Back "),
            std::string::npos);
}

TEST_F(TtyHostTest, TheChooserReturnsTheFullPathOfTheFileNamed) {
  brisk::TempDir dir;
  brisk::WriteFileBytes(dir.File("old.c"), "x");
  const OpenFileRequest request{
      {{"C Files(*.c)", "*.c"}, {"All Files(*.*)", "*.*"}}, dir.Path(), ""};
  struct Case {
    std::function<void(FakeTerminal&)> script;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      // A new name typed into the name field.
      {[](FakeTerminal& t) {
         t.Type("new.c");
         t.Press(Key::Of(Key::kEnter));
       },
       dir.File("new.c")},
      // A file chosen in the listing: "..", "old.c".
      {[](FakeTerminal& t) {
         t.Press(Key::Of(Key::kBackTab));
         t.Press(Key::Of(Key::kDown));
         t.Press(Key::Of(Key::kEnter));
       },
       dir.File("old.c")},
      // A folder that does not exist is told, the chooser stays.
      {[](FakeTerminal& t) {
         t.Type("no/such.c");
         t.Press(Key::Alt('o'));
         t.Snapshot();
         t.Press(Key::Of(Key::kEnter));  // closes the message
         for (int i = 0; i < 9; ++i) t.Press(Key::Of(Key::kBackspace));
         t.Type("x.asm");
         t.Press(Key::Of(Key::kEnter));
       },
       dir.File("x.asm")},
      {[](FakeTerminal& t) { t.Press(Key::Of(Key::kEscape)); }, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ResetExitRequestForTesting();
    FakeTerminal terminal({24, 80});
    cases[i].script(terminal);
    TtyHost host(terminal, "/");
    EXPECT_EQ(host.ChooseOpenFile(nullptr, request), cases[i].path);
    EXPECT_FALSE(terminal.ran_out);
    for (const std::string& shot : terminal.snapshots) {
      EXPECT_NE(shot.find("does not exist"), std::string::npos);
    }
  }
}

TEST_F(TtyHostTest, TheChooserShowsTheFolderAndItsListing) {
  brisk::TempDir dir;
  brisk::WriteFileBytes(dir.File("a.c"), "x");
  brisk::WriteFileBytes(dir.File("b.asm"), "x");
  FakeTerminal terminal({24, 80});
  terminal.Snapshot();
  terminal.Press(Key::Alt('t'));
  terminal.Press(Key::Of(Key::kDown));  // All Files
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEscape));
  TtyHost host(terminal, "/");
  host.ChooseOpenFile(nullptr, OpenFileRequest{{{"C Files(*.c)", "*.c"},
                                                {"All Files(*.*)", "*.*"}},
                                               dir.Path(),
                                               "/elsewhere/proposed.c"});
  ASSERT_EQ(terminal.snapshots.size(), 2u);
  const std::string& first = terminal.snapshots[0];
  EXPECT_NE(first.find("- Open -"), std::string::npos);
  EXPECT_NE(first.find("Look in: " + dir.Path()), std::string::npos);
  EXPECT_NE(first.find("|>../"), std::string::npos);
  EXPECT_NE(first.find("| a.c "), std::string::npos);
  EXPECT_EQ(first.find("b.asm"), std::string::npos);
  EXPECT_NE(first.find("File name:     [proposed.c "), std::string::npos);
  EXPECT_NE(first.find("Files of type: [C Files(*.c) "), std::string::npos);
  EXPECT_NE(terminal.snapshots[1].find("| b.asm "), std::string::npos);
  EXPECT_NE(terminal.snapshots[1].find("[All Files(*.*) "), std::string::npos);
}

// In the chooser too, the default look and the help line go with what Enter
// does: Open, except on Cancel.
TEST_F(TtyHostTest, TheChoosersButtonsShowWhatEnterDoes) {
  brisk::TempDir dir;
  FakeTerminal terminal({24, 80});
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kTab));
  terminal.Press(Key::Of(Key::kTab));
  terminal.Press(Key::Of(Key::kTab));  // name, type, Open, Cancel
  terminal.Snapshot();
  terminal.Press(Key::Of(Key::kEnter));
  TtyHost host(terminal, "/");
  EXPECT_EQ(
      host.ChooseOpenFile(
          nullptr, OpenFileRequest{{{"C Files(*.c)", "*.c"}}, dir.Path(), ""}),
      std::nullopt);
  ASSERT_EQ(terminal.snapshots.size(), 2u);
  const auto last_row = [](const std::string& screen) {
    return screen.substr(screen.rfind('\n') + 1);
  };
  EXPECT_NE(terminal.snapshots[0].find("<  Open  >"), std::string::npos);
  EXPECT_NE(terminal.snapshots[0].find("[ Cancel ]"), std::string::npos);
  EXPECT_EQ(last_row(terminal.snapshots[0]).rfind("Tab: move  Enter: Open ", 0),
            0u);
  EXPECT_NE(terminal.snapshots[1].find("[  Open  ]"), std::string::npos);
  EXPECT_NE(terminal.snapshots[1].find("< Cancel >"), std::string::npos);
  EXPECT_EQ(
      last_row(terminal.snapshots[1]).rfind("Tab: move  Enter: Cancel ", 0),
      0u);
  EXPECT_FALSE(terminal.ran_out);
}

}  // namespace
}  // namespace brisk
