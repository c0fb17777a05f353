/*
 * Checks how dialog units become terminal cells and how far captions may run, first on bare
 * numbers, then on the real templates, then on a small crowded dialog made for the purpose. The
 * layout tests read ComputeLayout's rectangles directly; the drawing tests build a Dialog, wrap it
 * in a DialogController, draw it into a MemoryCanvas and read the text back. CaptionsOf and
 * CaptionSpan feed both kinds, so the captions that are measured are also the ones that are drawn.
 * Layout cells are relative to the client area, while canvas cells include the window's frame,
 * hence the + 1 on rows and columns read from the canvas.
 */
#include "frontends/tty/cell_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frontends/tty/dialog_controller.h"
#include "frontends/tty/dialog_view.h"
#include "resources/caption.h"
#include "resources/templates.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"

namespace brisk {
namespace {

// Leaves the dialog exactly as the test set it up: neither initialising nor a command changes a
// caption.
class NullProc : public DialogProc {
 public:
  void OnInit(Dialog&) override {}
  void OnCommand(Dialog&, int) override {}
};

TEST(UnitMapping, ColumnsCutAndRowsRoundToTheNearestLine) {
  struct Case {
    int units;
    int column;
    int row;
  };
  // The halves and the negative values tell the two roundings apart. 4 units are half a row and go
  // up to row 1; 94 units are column 23.5, cut to 23, but row 11.75, rounded to 12. Below zero the
  // column cut goes down, not towards zero: -1 is column -1 and -5 is column -2. Rows still round
  // halves up: -4 is row -0.5 and gives 0, -5 is nearer to -1.
  const Case cases[] = {
      {0, 0, 0},     {1, 0, 0},     {3, 0, 0},   {4, 1, 1},   {7, 1, 1},
      {8, 2, 1},     {11, 2, 1},    {12, 3, 2},  {44, 11, 6}, {94, 23, 12},
      {169, 42, 21}, {267, 66, 33}, {-1, -1, 0}, {-4, -1, 0}, {-5, -2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(ColumnOf(c.units), c.column);
    EXPECT_EQ(RowOf(c.units), c.row);
  }
}

TEST(UnitMapping, OneLineControlsSitOnTheRowOfTheirCentre) {
  struct Case {
    int y;
    int cy;
    int row;
  };
  // A label and the edit beside it land on one row although their tops
  // differ ("Period:" at 20 beside the period edit at 17).
  const Case cases[] = {
      {7, 8, 1},  {7, 14, 1},  {20, 8, 3},    {17, 14, 3},
      {40, 8, 5}, {38, 14, 5}, {119, 10, 15}, {132, 10, 17},
  };
  // The centre is y + cy / 2, and the row is the one that holds it, without rounding: 7 + 14 / 2 =
  // 14 units is 1.75 rows and gives row 1. The label at 20 and the edit at 17 share the centre 24,
  // which is row 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << "," << c.cy);
    EXPECT_EQ(TextRowOf(c.y, c.cy), c.row);
  }
}

TEST(UnitMapping, APageFitsAnEightyByTwentyFourTerminalWithItsCaption) {
  const DialogRect page{0, 0, 267, 169};
  // 169 units are 21.1 rows and 267 units are 66.75 columns, so 21 x 66. The frame adds one cell
  // on each side, which makes the window 23 x 68 and leaves one row free on a 24-row terminal.
  EXPECT_EQ(ClientCells(page), (CellSize{21, 66}));
  const CellSize window = WindowCells(page);
  EXPECT_EQ(window, (CellSize{23, 68}));
  EXPECT_LE(window.rows, 24);
  EXPECT_LE(window.cols, 80);
  EXPECT_EQ(WindowCells(FindTemplate(kTaskNameDialog)->rect),
            (CellSize{8, 64}));
  EXPECT_EQ(WindowCells(FindTemplate(kAboutDialog)->rect), (CellSize{18, 59}));
}

TEST(Layout, BodiesStayInsideTheClientAreaAndNeverOverlap) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    const DialogLayout layout = ComputeLayout(*tmpl);
    const CellRect client{0, 0, layout.client.rows, layout.client.cols};
    for (size_t i = 0; i < layout.controls.size(); ++i) {
      SCOPED_TRACE(i);
      const CellRect& a = layout.controls[i].body;
      EXPECT_GE(a.row, 0);
      EXPECT_GE(a.col, 0);
      EXPECT_LE(a.Bottom(), client.Bottom());
      EXPECT_LE(a.Right(), client.Right());
      // A group box surrounds other controls, so its body may overlap theirs. It is still held to
      // the client area by the checks above.
      if (tmpl->controls[i].kind == ControlKind::kGroupBox) continue;
      // Intersects is symmetric, so each pair is tested once.
      for (size_t j = i + 1; j < layout.controls.size(); ++j) {
        if (tmpl->controls[j].kind == ControlKind::kGroupBox) continue;
        EXPECT_FALSE(a.Intersects(layout.controls[j].body))
            << "controls " << i << " and " << j << " overlap";
      }
    }
  }
}

// The captions each control can show: its template caption, and what the
// pages put there at run time.
std::vector<std::string> CaptionsOf(const DialogTemplate& tmpl,
                                    const ControlTemplate& control) {
  // The template caption stays first, and no control gets more than three captions. The drawing
  // test relies on that count when it steps through its variants.
  std::vector<std::string> captions{control.caption};
  if (control.id == kIdCancel) captions.push_back("Exit");
  const int pin_a = IndexOfId(kIdPortAPins, control.id);
  const int pin_b = IndexOfId(kIdPortBPins, control.id);
  if (tmpl.id == kPortsDialog && (pin_a >= 0 || pin_b >= 0)) {
    // The index in the id list is the pin number and is printed as one digit, so the lists may
    // hold ten ids at most. Index 3 in kIdPortAPins gives "A3 pin (input)" and "A3 pin (output)".
    const char port = pin_a >= 0 ? 'A' : 'B';
    const int pin = pin_a >= 0 ? pin_a : pin_b;
    for (const char* direction : {"input", "output"}) {
      char text[32];
      std::snprintf(text, sizeof text, "%c%c pin (%s)", port, '0' + pin,
                    direction);
      captions.push_back(text);
    }
  }
  if (tmpl.id == kAboutDialog && control.id == kIdVersionText) {
    captions.push_back("Brisk Code Generator version 1.1");
  }
  return captions;
}

// The cells a caption takes: from its control's start (a group box's
// caption one cell in, after the corner).
CellRect CaptionSpan(const ControlTemplate& control, const CellRect& body,
                     const std::string& caption) {
  const int cells = CaptionCells(control.kind, caption);
  if (control.kind == ControlKind::kGroupBox) {
    return CellRect{body.row, body.col + 1, 1, cells};
  }
  // A button whose caption fits fills its whole body, since the brackets stand at the body's
  // edges. A longer caption counts with its own width, so that the overlap checks see the cells it
  // would run into.
  if ((control.kind == ControlKind::kPushButton ||
       control.kind == ControlKind::kDefPushButton) &&
      cells <= body.cols) {
    return CellRect{body.row, body.col, 1, body.cols};
  }
  return CellRect{body.row, body.col, 1, cells};
}

TEST(Layout, EveryCaptionHasRoomAndCoversNoOtherControl) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    const DialogLayout layout = ComputeLayout(*tmpl);
    const size_t n = layout.controls.size();
    for (size_t i = 0; i < n; ++i) {
      const ControlTemplate& control = tmpl->controls[i];
      // Measuring an empty caption picks out the kinds whose text is content, because check boxes,
      // radio buttons and buttons still count their marks and brackets. Labels and group boxes
      // also measure 0 when empty, so they are named here to keep them in the test.
      if (CaptionCells(control.kind, "") == 0 &&
          control.kind != ControlKind::kLText &&
          control.kind != ControlKind::kGroupBox) {
        continue;  // content, not a caption
      }
      for (const std::string& caption : CaptionsOf(*tmpl, control)) {
        SCOPED_TRACE(caption);
        // Room is counted from body.col, except for a group box, where it is the top frame line
        // between the corners.
        EXPECT_LE(CaptionCells(control.kind, caption), layout.controls[i].room);
        const CellRect span =
            CaptionSpan(control, layout.controls[i].body, caption);
        EXPECT_LE(span.Right(), layout.client.cols);
        for (size_t j = 0; j < n; ++j) {
          if (j == i) continue;
          const ControlTemplate& other = tmpl->controls[j];
          const CellRect& body = layout.controls[j].body;
          // A group box's frame gives way; its caption does not.
          const CellRect obstacle =
              other.kind == ControlKind::kGroupBox
                  ? CaptionSpan(other, body, other.caption)
                  : body;
          EXPECT_FALSE(span.Intersects(obstacle))
              << "covers control " << j << " (" << other.caption << ")";
        }
      }
    }
  }
}

// Renders every template with each set of its captions and reads every
// caption back whole from the screen.
TEST(Layout, EveryCaptionShowsWholeWhenDrawn) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    // Three rounds are enough to show each caption, as a pin has the most with three. The
    // remainder wraps for controls with fewer: one with two captions shows its first again in the
    // last round.
    for (size_t variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE(variant);
      NullProc proc;
      Dialog dialog(*tmpl, proc, nullptr);
      std::map<size_t, std::string> expected;
      for (size_t i = 0; i < tmpl->controls.size(); ++i) {
        const std::vector<std::string> captions =
            CaptionsOf(*tmpl, tmpl->controls[i]);
        const std::string& caption = captions[variant % captions.size()];
        // Controls with id -1 cannot be told apart by id, so they keep their template caption.
        if (tmpl->controls[i].id != -1) {
          dialog.SetItemText(tmpl->controls[i].id, caption);
        }
        expected[i] = caption;
      }
      DialogController controller(dialog);
      const CellSize size = WindowCells(tmpl->rect);
      MemoryCanvas canvas(size);
      DrawDialog(canvas, controller, CellRect{0, 0, size.rows, size.cols},
                 Look{}, false);
      for (const auto& [i, caption] : expected) {
        const ControlTemplate& control = tmpl->controls[i];
        if (control.kind == ControlKind::kEditText ||
            control.kind == ControlKind::kComboBox ||
            control.kind == ControlKind::kListBox || caption.empty()) {
          continue;
        }
        SCOPED_TRACE(caption);
        const CellRect span =
            CaptionSpan(control, controller.Layout().controls[i].body, caption);
        // The window is drawn at the canvas origin, so client cell (r, c) is canvas cell (r + 1, c
        // + 1).
        const std::string row = canvas.Row(span.row + 1);
        const std::string shown = row.substr(span.col + 1, span.cols);
        // ParseCaption gives the text as shown, without the "&" that marks the access key.
        // Searching inside the span leaves brackets, check marks and padding out of the
        // comparison.
        EXPECT_NE(shown.find(ParseCaption(caption).text), std::string::npos)
            << "row reads \"" << row << "\"";
      }
    }
  }
}

TEST(Layout, ALongCaptionCrossesItsGroupBoxFrame) {
  // "Interrupt on falling edge of RB0/INT pin" needs more than the group
  // box "Interrupts" is wide: the frame gives way to it.
  const DialogTemplate& tmpl = *FindTemplate(kInterruptsDialog);
  NullProc proc;
  Dialog dialog(tmpl, proc, nullptr);
  DialogController controller(dialog);
  const CellSize size = WindowCells(tmpl.rect);
  MemoryCanvas canvas(size);
  DrawDialog(canvas, controller, CellRect{0, 0, size.rows, size.cols}, Look{},
             false);
  const int radio = dialog.IndexOf(kIdFallingEdge);
  // Takes the group box to be the last control of this template; reordering the template breaks
  // the test here.
  const int group = dialog.ControlCount() - 1;
  const CellRect frame = controller.Layout().controls[group].body;
  const CellRect body = controller.Layout().controls[radio].body;
  const std::string row = canvas.Row(body.row + 1);
  // "( ) " takes 4 cells and the caption 40, so 44 cells are read.
  EXPECT_EQ(row.substr(body.col + 1, 44),
            "( ) Interrupt on falling edge of RB0/INT pin");
  EXPECT_LT(frame.Right(), body.col + 44);
  // Elsewhere the frame is whole.
  EXPECT_EQ(canvas.At(body.row + 2, frame.Right()), '|');
}

// Two controls on one row, the first with a caption that cannot fit.
constexpr ControlTemplate kCrowdedControls[] = {
    {ControlKind::kAutoCheckBox,
     10,
     "A caption far longer than its box",
     {4, 4, 40, 10}},
    {ControlKind::kPushButton, 11, "&Go", {80, 4, 40, 14}},
    {ControlKind::kGroupBox, -1, "Group", {0, 20, 60, 30}},
    {ControlKind::kLText, 12, "A label that crosses the frame", {8, 32, 40, 8}},
};
// 200 x 60 units are 50 columns and 7.5 rows, rounded up to 8.
constexpr DialogTemplate kCrowded{
    9001, "Crowded", {0, 0, 200, 60}, kCrowdedControls};

TEST(Layout, ACaptionStopsShortOfTheNextControl) {
  const DialogLayout layout = ComputeLayout(kCrowded);
  // The button starts at column 20: the check box may use columns 1..19.
  EXPECT_EQ(layout.controls[0].body.col, 1);
  // The check box's own width ends at column 11 (44 units), but the free cells up to the button
  // count as room: 20 - 1 = 19.
  EXPECT_EQ(layout.controls[0].room, 19);
  EXPECT_EQ(layout.controls[1].room, layout.client.cols - 20);
  // Nothing stands to the right of the label but the group box frame.
  EXPECT_EQ(layout.controls[3].room, layout.client.cols - 2);

  NullProc proc;
  Dialog dialog(kCrowded, proc, nullptr);
  DialogController controller(dialog);
  const CellSize size = WindowCells(kCrowded.rect);
  MemoryCanvas canvas(size);
  DrawDialog(canvas, controller, CellRect{0, 0, size.rows, size.cols}, Look{},
             false);
  const int row = layout.controls[0].body.row + 1;
  // The check mark takes 4 of the 19 cells, which leaves 15 for "A caption far l". The button's 10
  // cells follow without a gap, and one blank ends the 30 cells read.
  EXPECT_EQ(canvas.Row(row).substr(2, 30), "[ ] A caption far l[   Go   ] ");
  // The label starts at client column 2 and is 30 cells long, so it runs over the box's right edge
  // at column 14. The blank at the end shows that nothing follows it.
  EXPECT_EQ(canvas.Row(layout.controls[3].body.row + 1).substr(3, 31),
            "A label that crosses the frame ");
}

}  // namespace
}  // namespace brisk
