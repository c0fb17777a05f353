/*
 * Renders dialogs into an in-memory canvas and checks the characters and style bits of single
 * cells. Drawn holds the dialog, its controller and the canvas together. A test sets up state
 * through the init callback, changes it on the dialog or by sending keys to the controller, and
 * calls Draw again before it reads the canvas, which holds only the last drawing. The help line
 * test works without a canvas and asks a TtyDialogWindow for its text.
 */
#include "frontends/tty/dialog_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "frontends/tty/dialog_window.h"
#include "resources/caption.h"
#include "resources/templates.h"
#include "ui/dialog_proc.h"

namespace brisk {
namespace {

// Lets a test fill in the dialog from a lambda in place of a class of its own. Commands are
// ignored, so pressing a button has no effect through this class.
class InitProc : public DialogProc {
 public:
  explicit InitProc(std::function<void(Dialog&)> init)
      : init_(std::move(init)) {}
  void OnInit(Dialog& dialog) override {
    // An empty std::function throws when called, and Drawn passes one by default.
    if (init_) init_(dialog);
  }
  void OnCommand(Dialog&, int) override {}

 private:
  std::function<void(Dialog&)> init_;
};

// One dialog drawn at the top-left corner of a canvas of its own size.
struct Drawn {
  explicit Drawn(int template_id, std::function<void(Dialog&)> init = nullptr)
      : proc(std::move(init)),
        dialog(*FindTemplate(template_id), proc, nullptr),
        canvas(WindowCells(FindTemplate(template_id)->rect)) {
    dialog.Init();
    // Made only after Init, so the controller starts from a dialog that is already set up.
    controller = std::make_unique<DialogController>(dialog);
  }
  std::optional<CellPoint> Draw(Look look = Look{}, bool active = true) {
    const CellSize size = canvas.Size();
    // A new canvas for each drawing, so no cell from an earlier one can satisfy a check.
    canvas = MemoryCanvas(size);
    return DrawDialog(canvas, *controller, CellRect{0, 0, size.rows, size.cols},
                      look, active);
  }
  // Where control `id` starts on the canvas.
  CellPoint At(int id) const {
    const CellRect& body =
        controller->Layout().controls[dialog.IndexOf(id)].body;
    // Draw puts the frame at (0, 0), so its border shifts each layout position by one row and one
    // column.
    return CellPoint{body.row + 1, body.col + 1};
  }
  // substr counts bytes, so columns match cells only where the row is ASCII up to the end of the
  // piece.
  std::string TextAt(int id, int cols) const {
    const CellPoint p = At(id);
    return canvas.Row(p.row).substr(p.col, cols);
  }

  // The order matters: the dialog is built with proc, and the controller with the dialog. Members
  // are destroyed in reverse, so the controller goes before the dialog and the dialog before proc.
  InitProc proc;
  Dialog dialog;
  std::unique_ptr<DialogController> controller;
  MemoryCanvas canvas;
};

TEST(DialogView, FrameCarriesTheCaptionAndButtonsTheirLook) {
  Drawn d(kStartDialog, [](Dialog& dialog) {
    dialog.SetItemText(kIdCancel, "Exit");
    dialog.CheckButton(kIdUseInterrupt, true);
  });
  d.Draw();
  EXPECT_EQ(d.canvas.Row(0).substr(0, 25), "+- Start Gode Generator -");
  // Column 3 is the first letter of the title, after the corner, one line cell and the title's
  // leading space.
  EXPECT_EQ(d.canvas.StyleAt(0, 3), kStyleTitle);
  EXPECT_EQ(d.TextAt(kIdNext, 13), "<   Next    >");  // the default button
  EXPECT_EQ(d.TextAt(2, 13), "[   Exit    ]");
  EXPECT_EQ(d.TextAt(kIdBrowseFile, 5), "[...]");  // runs on past its 4 cells
  EXPECT_EQ(d.TextAt(kIdUseInterrupt, 27), "[x] Will you use interrupts");
  EXPECT_EQ(d.TextAt(kIdUseTask, 37), "[ ] Will you use multiple task system");
  // "&Next": the N is underlined and no '&' shows.
  const CellPoint next = d.At(kIdNext);
  // Column 4 follows the bracket and the three blanks that centre the caption in 13 cells.
  EXPECT_EQ(d.canvas.At(next.row, next.col + 4), 'N');
  EXPECT_NE(d.canvas.StyleAt(next.row, next.col + 4) & kStyleMnemonic, 0u);
  EXPECT_EQ(d.canvas.StyleAt(next.row, next.col + 5) & kStyleMnemonic, 0u);
  // The bracket cell has the default style too, as the style covers the whole button and not just
  // its caption.
  EXPECT_NE(d.canvas.StyleAt(next.row, next.col) & kStyleDefault, 0u);
}

TEST(DialogView, TheFocusedControlIsReversedInTheActiveWindowOnly) {
  Drawn d(kStartDialog);
  d.dialog.UserFocus(d.dialog.IndexOf(kIdUseInterrupt));
  d.Draw();
  const CellPoint focused = d.At(kIdUseInterrupt);
  const CellPoint other = d.At(kIdUseTask);
  EXPECT_NE(d.canvas.StyleAt(focused.row, focused.col) & kStyleFocus, 0u);
  // Column 8 lies in the caption, past the four cells of the box, so this shows that the focus
  // style covers both parts.
  EXPECT_NE(d.canvas.StyleAt(focused.row, focused.col + 8) & kStyleFocus, 0u);
  EXPECT_EQ(d.canvas.StyleAt(other.row, other.col) & kStyleFocus, 0u);
  // The dialog's own focus is unchanged; only the window's active flag differs from the drawing
  // above.
  d.Draw(Look{}, /*active=*/false);
  EXPECT_EQ(d.canvas.StyleAt(focused.row, focused.col) & kStyleFocus, 0u);
  EXPECT_NE(d.canvas.StyleAt(0, 3), kStyleTitle);
}

// Enter presses a focused push button, so that button is drawn as the
// default one; Next gets the look back once the focus leaves the buttons.
TEST(DialogView, TheDefaultLookGoesWithTheFocusedPushButton) {
  Drawn d(kStartDialog,
          [](Dialog& dialog) { dialog.SetItemText(kIdCancel, "Exit"); });
  struct Step {
    int focus;
    std::string next, exit, about;
  };
  // The file name, Next and task rows expect the same look for different reasons: Next is the
  // default while no button has the focus, and it also has the look when focused itself.
  const Step steps[] = {
      {kIdFileName, "<   Next    >", "[   Exit    ]", "[   About   ]"},
      {kIdAbout, "[   Next    ]", "[   Exit    ]", "<   About   >"},
      {kIdCancel, "[   Next    ]", "<   Exit    >", "[   About   ]"},
      {kIdNext, "<   Next    >", "[   Exit    ]", "[   About   ]"},
      {kIdUseTask, "<   Next    >", "[   Exit    ]", "[   About   ]"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.focus);
    d.dialog.UserFocus(d.dialog.IndexOf(step.focus));
    d.Draw();
    EXPECT_EQ(d.TextAt(kIdNext, 13), step.next);
    EXPECT_EQ(d.TextAt(kIdCancel, 13), step.exit);
    EXPECT_EQ(d.TextAt(kIdAbout, 13), step.about);
    const CellPoint next = d.At(kIdNext);
    // Ties the style bit to the bracket, so the two signs of a default button cannot drift apart.
    EXPECT_EQ((d.canvas.StyleAt(next.row, next.col) & kStyleDefault) != 0,
              step.next[0] == '<');
  }
}

TEST(DialogView, AnEditShowsUtf8TextAsCharactersAndItsSelection) {
  // "Señal€" is 9 bytes and 6 characters; "\xE9" alone is no UTF-8.
  Drawn d(kTaskNameDialog, [](Dialog& dialog) {
    // The literal is split because a hex escape takes as many hex digits as follow: "\xB1al" would
    // read the 'a' as part of the number.
    dialog.SetItemText(kIdTaskName,
                       "Se\xC3\xB1"
                       "al\xE2\x82\xAC\xE9x");
  });
  const std::optional<CellPoint> cursor = d.Draw();
  const CellPoint edit = d.At(kIdTaskName);
  const std::string row = d.canvas.Row(edit.row);
  const std::string shown = "[Señal€?x ";
  // Both sides are compared in bytes, starting from the bracket that is found, since multi-byte
  // characters make byte offsets and cell columns differ.
  EXPECT_EQ(row.substr(row.find('['), shown.size()), shown);
  // Opened with its whole text selected; the cursor stands after it.
  ASSERT_TRUE(cursor.has_value());
  // One cell for the bracket and eight for the characters: the six of "Señal€", the '?' shown for
  // the stray byte, and the 'x'.
  EXPECT_EQ(*cursor, (CellPoint{edit.row, edit.col + 1 + 8}));
  for (int col = 1; col <= 8; ++col) {
    EXPECT_NE(d.canvas.StyleAt(edit.row, edit.col + col) & kStyleTextSelected,
              0u)
        << "cell " << col;
  }
  // Cell 9 is where the cursor stands, just past the selected text.
  EXPECT_EQ(d.canvas.StyleAt(edit.row, edit.col + 9) & kStyleTextSelected, 0u);
  // Once the cursor moves, nothing is selected and it moves by characters.
  d.controller->HandleKey(Key::Of(Key::kEnd));
  // End puts the cursor at 8, and three steps left bring it to 5, on the '€'. That character takes
  // three bytes but a single cell.
  d.controller->HandleKey(Key::Of(Key::kLeft));
  d.controller->HandleKey(Key::Of(Key::kLeft));
  d.controller->HandleKey(Key::Of(Key::kLeft));
  EXPECT_EQ(d.Draw(), (CellPoint{edit.row, edit.col + 1 + 5}));
  EXPECT_EQ(d.canvas.StyleAt(edit.row, edit.col + 1) & kStyleTextSelected, 0u);
}

TEST(DialogView, TheOpenLanguageListDropsBelowItsField) {
  Drawn d(kStartDialog, [](Dialog& dialog) {
    dialog.AddString(kIdLanguage, "C (Tarn dialect)");
    dialog.AddString(kIdLanguage, "Asm (MPASM dialect)");
    dialog.SetCurSel(kIdLanguage, 0);
  });
  d.dialog.UserFocus(d.dialog.IndexOf(kIdLanguage));
  d.Draw();
  const CellPoint field = d.At(kIdLanguage);
  // Checks that the cells below the field are blank first, so the box found there later must come
  // from the open list.
  EXPECT_EQ(d.canvas.Row(field.row + 1).substr(field.col, 3), "   ");
  d.controller->HandleKey(Key::Of(Key::kF4));
  // Moves the highlight from row 0 to row 1; the chosen entry stays the first one.
  d.controller->HandleKey(Key::Of(Key::kDown));
  d.Draw();
  const std::string top = d.canvas.Row(field.row + 1);
  EXPECT_EQ(top.substr(field.col, 3), "+--");
  EXPECT_EQ(d.canvas.Row(field.row + 2).substr(field.col, 18),
            "| C (Tarn dialect)");
  EXPECT_EQ(d.canvas.Row(field.row + 3).substr(field.col, 21),
            "|>Asm (MPASM dialect)");
  EXPECT_EQ(d.canvas.Row(field.row + 4).substr(field.col, 3), "+--");
  // Column 0 is the border and column 1 the marker, so column 2 is the first letter of the entry.
  EXPECT_NE(d.canvas.StyleAt(field.row + 3, field.col + 2) & kStyleSelected,
            0u);
  // The field still shows the chosen row until Enter takes the highlight.
  EXPECT_EQ(d.TextAt(kIdLanguage, 17), "[C (Tarn dialect)");
}

// The help line fits the 79 columns of an 80-column terminal whatever has
// the focus, and names the button that Enter presses.
TEST(DialogView, TheHelpLineFitsAndNamesWhatEnterPresses) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    InitProc proc([](Dialog& dialog) {
      dialog.SetItemText(kIdCancel, "Exit");
      dialog.AddString(kIdLanguage, "C (Tarn dialect)");
    });
    Dialog dialog(*tmpl, proc, nullptr);
    dialog.Init();
    TtyDialogWindow window(dialog);
    for (int i = 0; i < dialog.ControlCount(); ++i) {
      dialog.UserFocus(i);
      // A control that does not take the focus leaves it elsewhere, and is skipped so that no
      // control is checked under the wrong index.
      if (dialog.Focus() != i) continue;
      const std::string help = window.HelpText();
      EXPECT_LE(CellCount(help), 79) << help;
      const int enter = dialog.EnterTarget();
      // An assertion that stops the test, because the value is used as a control index on the next
      // line.
      ASSERT_GE(enter, 0);
      const std::string caption = ParseCaption(dialog.Control(enter).text).text;
      // The two blanks after the caption make sure the whole name is matched, and not just the
      // start of a longer one.
      EXPECT_NE(help.find("Enter: " + caption + "  "), std::string::npos)
          << help;
    }
    dialog.UserFocus(dialog.IndexOf(kIdLanguage));
    // Checks the other help text only in dialogs where the key is accepted.
    if (dialog.UserKey(DialogKey::kDropDown)) {
      EXPECT_EQ(window.HelpText(),
                "Arrows: choose  Enter: take it  Esc: close the list");
    }
  }
}

TEST(DialogView, DisabledControlsAreDimOrDashedOnMonochrome) {
  Drawn d(kInterruptsDialog, [](Dialog& dialog) {
    dialog.CheckButton(kIdT0ie, true);
    dialog.EnableItem(kIdT0ie, false);
    dialog.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdPinClock);
    dialog.EnableItem(kIdPinClock, false);
  });
  d.Draw(Look{.dim = true});
  EXPECT_EQ(d.TextAt(kIdT0ie, 28), "[x] Timer Overflow interrupt");
  const CellPoint box = d.At(kIdT0ie);
  EXPECT_NE(d.canvas.StyleAt(box.row, box.col) & kStyleDisabled, 0u);
  // Column 10 is inside the caption, so the label has to be dim along with the box.
  EXPECT_NE(d.canvas.StyleAt(box.row, box.col + 10) & kStyleDisabled, 0u);
  // A control left enabled in the same dialog must not pick up the disabled style.
  EXPECT_EQ(
      d.canvas.StyleAt(d.At(kIdEeie).row, d.At(kIdEeie).col) & kStyleDisabled,
      0u);

  // Without dim text the brackets become dashes; the mark still shows.
  d.Draw(Look{.dim = false});
  EXPECT_EQ(d.TextAt(kIdT0ie, 28), "-x- Timer Overflow interrupt");
  EXPECT_EQ(d.TextAt(kIdPinClock, 8), "-*- Tran");
  // An enabled control keeps its real brackets on the same terminal.
  EXPECT_EQ(d.TextAt(kIdEeie, 8), "[ ] Flas");
}

TEST(DialogView, AnEditShowsItsScrolledTextAndTheCursor) {
  Drawn d(kTaskNameDialog);
  // 42 + 10 + 4 = 56 characters. The run of 'z' and the "_end" make the tail easy to tell from the
  // start.
  const std::string name = "a_task_name_that_is_longer_than_its_field_" +
                           std::string(10, 'z') + "_end";
  for (char ch : name) d.controller->HandleKey(Key::Char(ch));
  const std::optional<CellPoint> cursor = d.Draw();
  const CellPoint edit = d.At(kIdTaskName);
  const CellRect body =
      d.controller->Layout().controls[d.dialog.IndexOf(kIdTaskName)].body;
  const std::string shown = d.TextAt(kIdTaskName, body.cols);
  EXPECT_EQ(shown.front(), '[');
  EXPECT_EQ(shown.back(), ']');
  // The cells between the two brackets.
  const int inner = body.cols - 2;
  // The end of the text, then the cell the cursor stands on.
  EXPECT_EQ(shown.substr(1, inner),
            name.substr(name.size() - (inner - 1)) + " ");
  ASSERT_TRUE(cursor.has_value());
  // The bracket is at edit.col, so edit.col + inner is the last cell inside the field, the blank
  // one after the text.
  EXPECT_EQ(*cursor, (CellPoint{edit.row, edit.col + inner}));
  d.controller->HandleKey(Key::Of(Key::kHome));
  EXPECT_EQ(d.Draw(), (CellPoint{edit.row, edit.col + 1}));
  EXPECT_EQ(d.TextAt(kIdTaskName, 6), "[a_tas");
}

TEST(DialogView, ListsMarkTheSelectionAndShowHiddenRows) {
  Drawn d(kTasksDialog, [](Dialog& dialog) {
    // More entries than the box has rows, so that some stay hidden below.
    for (int i = 0; i < 30; ++i) {
      dialog.AddString(kIdTaskListBox, "task" + std::to_string(i));
    }
    dialog.SetCurSel(kIdTaskListBox, 1);
  });
  d.Draw();
  const CellPoint list = d.At(kIdTaskListBox);
  // The frame takes the first row and column, and the blank before "task0" is the place of the
  // marker.
  EXPECT_EQ(d.canvas.Row(list.row + 1).substr(list.col + 1, 6), " task0");
  EXPECT_EQ(d.canvas.Row(list.row + 2).substr(list.col + 1, 6), ">task1");
  const CellRect body =
      d.controller->Layout().controls[d.dialog.IndexOf(kIdTaskListBox)].body;
  const int right = list.col + body.cols - 1;
  EXPECT_EQ(d.canvas.At(list.row, right), '+');  // nothing hidden above
  // The down arrow replaces the lower right corner, because later entries are out of view.
  EXPECT_EQ(d.canvas.At(list.row + body.rows - 1, right), 'v');
  EXPECT_NE(d.canvas.StyleAt(list.row + 2, list.col + 2) & kStyleSelected, 0u);

  // The selection at the end scrolls the list to show it.
  d.dialog.SetCurSel(kIdTaskListBox, 29);
  // The selection was set on the dialog directly, so the controller has to catch up before its
  // scroll shows row 29.
  d.controller->Sync();
  d.Draw();
  // The bottom line of the frame is at body.rows - 1, so the last entry row is the one above it.
  const int last = list.row + body.rows - 2;
  EXPECT_EQ(d.canvas.Row(last).substr(list.col + 1, 7), ">task29");
  EXPECT_EQ(d.canvas.At(list.row, right), '^');
}

TEST(DialogView, TheSummaryBreaksItsLinesAtCrLf) {
  Drawn d(kFinishDialog, [](Dialog& dialog) {
    dialog.SetItemText(kIdSummary,
                       "Output file type:  C (Tarn dialect)\r\n"
                       "OPTION register: 10000111\r\n"
                       "INTCON register: 10100xxx\r\n");
  });
  d.Draw();
  const CellPoint box = d.At(kIdSummary);
  // The blank after the text shows that the line ends there and that no carriage return is left in
  // a cell.
  EXPECT_EQ(d.canvas.Row(box.row + 1).substr(box.col + 1, 36),
            "Output file type:  C (Tarn dialect) ");
  EXPECT_EQ(d.canvas.Row(box.row + 2).substr(box.col + 1, 26),
            "OPTION register: 10000111 ");
  EXPECT_EQ(d.canvas.Row(box.row + 3).substr(box.col + 1, 26),
            "INTCON register: 10100xxx ");
  // The text ends in a line break, so the fourth row is blank.
  EXPECT_EQ(d.canvas.Row(box.row + 4).substr(box.col + 1, 5), "     ");
  // An undecodable byte appears as '?' in the edit test above, so none may turn up anywhere on
  // this canvas.
  EXPECT_EQ(d.canvas.Dump().find('?'), std::string::npos);
}

}  // namespace
}  // namespace brisk
