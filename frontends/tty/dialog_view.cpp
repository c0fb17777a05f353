/*
 * Draws a dialog onto a grid of character cells. DrawDialog drives the drawing: the window frame
 * comes first, then the group boxes, then the other controls in index order, and an open drop-down
 * list last, so later writes cover earlier ones. Layout positions are relative to the area inside
 * the frame, and Offset shifts them onto the canvas. Each helper turns focus, enabled state and
 * scroll into style bits and text. The helpers for edits and combo boxes also hand back a cursor
 * position, which DrawDialog passes on to its caller.
 */
#include "frontends/tty/dialog_view.h"

#include <algorithm>
#include <string>

#include "resources/caption.h"
#include "text/utf8.h"

namespace brisk {
namespace {

// The bits add up, so a control that is both focused and disabled carries both.
unsigned ControlCellStyle(bool focused, bool enabled) {
  unsigned style = kStyleWindow;
  if (focused) style |= kStyleFocus;
  if (!enabled) style |= kStyleDisabled;
  return style;
}

// The brackets of a control: its own, or '-' for a disabled control where
// the terminal cannot dim it.
std::pair<char, char> Brackets(char open, char close, bool enabled,
                               const Look& look) {
  // Only the brackets change, never the mark between them: a disabled "[x]" becomes "-x-".
  if (!enabled && !look.dim) return {'-', '-'};
  return {open, close};
}

void DrawCheck(Canvas& canvas, const ControlState& c, const CellRect& body,
               int room, bool focused, const Look& look) {
  const bool radio = c.tmpl->kind == ControlKind::kAutoRadioButton;
  const auto [open, close] =
      Brackets(radio ? '(' : '[', radio ? ')' : ']', c.enabled, look);
  const char mark = c.checked ? (radio ? '*' : 'x') : ' ';
  const std::string box{open, mark, close, ' '};
  const unsigned style = ControlCellStyle(focused, c.enabled);
  // The box is plain ASCII, so cutting bytes cuts cells: a room of 2 leaves "[x". The max matters
  // because a negative room would turn into a huge length for substr and let the whole box
  // through.
  canvas.Text(body.row, body.col, box.substr(0, std::max(0, room)), style);
  // The caption starts after the four cells of the box. When room is 4 or less, DrawCaption gets
  // no room and draws nothing.
  DrawCaption(canvas, body.row, body.col + 4, room - 4, c.text, style);
}

std::optional<CellPoint> DrawLineField(Canvas& canvas, const CellRect& body,
                                       const CellRect& content,
                                       const LineEditor& editor, bool combo,
                                       bool focused, bool enabled,
                                       const Look& look) {
  const auto [open, close] = Brackets('[', ']', enabled, look);
  // The brackets are styled as unfocused even in a focused field, so the focus shows on the text
  // cells alone.
  const unsigned frame_style = ControlCellStyle(false, enabled);
  canvas.Text(body.row, body.col, std::string(1, open), frame_style);
  const std::string_view visible = editor.Visible(content.cols);
  const unsigned field_style = ControlCellStyle(focused, enabled) | kStyleField;
  // Padding to the full width gives the empty part of the field its style too, and not just the
  // cells under the text.
  canvas.Text(content.row, content.col, PadCells(visible, content.cols),
              field_style);
  if (focused && editor.HasSelection()) {
    // The selected characters that are in view.
    const int first = std::max(editor.SelectionStart() - editor.Scroll(), 0);
    // Both ends are counted in characters from the first visible one. With a selection of 1 to 6
    // and a scroll of 3, first is max(-2, 0) = 0 and last is 3, so three cells are marked.
    const int last =
        std::min(editor.SelectionEnd() - editor.Scroll(), CellCount(visible));
    // A selection scrolled wholly out of view leaves nothing to mark: 0 to 2 with a scroll of 3
    // gives first 0 and last -1.
    if (first < last) {
      // `first` counts characters while substr counts bytes, so it has to be converted, or a
      // multi-byte character could be split.
      const std::string_view rest =
          visible.substr(Utf8Offset(visible, static_cast<size_t>(first)));
      // Rewrites cells that were just drawn, with the same characters and one more style bit, so
      // it must follow the plain text.
      canvas.Text(content.row, content.col + first,
                  FitCells(rest, last - first),
                  field_style | kStyleTextSelected);
    }
  }
  if (combo)
    canvas.Draw(body.row, content.Right(), Glyph::kArrowDown, frame_style);
  canvas.Text(body.row, body.Right() - 1, std::string(1, close), frame_style);
  if (!focused) return std::nullopt;
  // One cell past the text, on the bracket, for a full field that does not
  // scroll.
  return CellPoint{content.row,
                   content.col + std::clamp(editor.Cursor() - editor.Scroll(),
                                            0, std::max(0, content.cols))};
}

// The frame of a list box or multi-line edit, with arrows on its right
// edge where rows are hidden above or below.
void DrawContentFrame(Canvas& canvas, const CellRect& body, bool focused,
                      bool enabled, bool more_above, bool more_below) {
  // Unlike ControlCellStyle this picks a single style: focus wins, and a focused frame does not
  // show the disabled style.
  const unsigned style =
      focused ? kStyleFocus : (enabled ? kStyleWindow : kStyleDisabled);
  // The box goes first because the arrows replace its two right-hand corners.
  canvas.Box(body, style);
  if (more_above)
    canvas.Draw(body.row, body.Right() - 1, Glyph::kArrowUp, style);
  if (more_below) {
    canvas.Draw(body.Bottom() - 1, body.Right() - 1, Glyph::kArrowDown, style);
  }
}

void DrawList(Canvas& canvas, const ControlState& c, const CellRect& body,
              const CellRect& content, int scroll, bool focused) {
  const int count = static_cast<int>(c.entries.size());
  // With 20 entries in 10 rows, a scroll of 5 reaches row 15 and leaves some hidden below, while a
  // scroll of 10 reaches row 20 and shows no down arrow.
  DrawContentFrame(canvas, body, focused, c.enabled, scroll > 0,
                   scroll + content.rows < count);
  for (int r = 0; r < content.rows; ++r) {
    const int row = scroll + r;
    std::string line;
    unsigned style = ControlCellStyle(false, c.enabled) | kStyleField;
    // Rows past the last entry are still written, as blanks, so the whole content area gets the
    // field style.
    if (row < count) {
      const bool selected = row == c.selection;
      // The marker shows the selection where the terminal shows no
      // attributes (and in a text capture).
      line = (selected ? ">" : " ") + c.entries[row].text;
      if (selected) {
        style |= kStyleSelected;
        // Inside the list only the selected row shows the focus; the frame shows it as well.
        if (focused) style |= kStyleFocus;
      }
    }
    canvas.Text(content.row + r, content.col, PadCells(line, content.cols),
                style);
  }
}

// The open list of a combo box, over whatever lies below its field.
void DrawDropList(Canvas& canvas, const DialogController& controller,
                  CellPoint origin) {
  // Needs an open list: DroppedList() is used as a control index below, and DrawDialog calls this
  // only when it is not negative.
  const Dialog& dialog = controller.ShownDialog();
  const int index = dialog.DroppedList();
  const CellRect local = controller.DropListCells();
  const CellRect frame{local.row + origin.row, local.col + origin.col,
                       local.rows, local.cols};
  const ControlState& c = dialog.Control(index);
  const int count = static_cast<int>(c.entries.size());
  // The top and bottom lines of the box take two rows, so a frame of 4 rows shows 2 entries.
  const int rows = frame.rows - 2;
  const int scroll = controller.DropScroll();
  canvas.Box(frame, kStyleFocus);
  if (scroll > 0) {
    canvas.Draw(frame.row, frame.Right() - 1, Glyph::kArrowUp, kStyleFocus);
  }
  if (scroll + rows < count) {
    canvas.Draw(frame.Bottom() - 1, frame.Right() - 1, Glyph::kArrowDown,
                kStyleFocus);
  }
  for (int r = 0; r < rows; ++r) {
    const int row = scroll + r;
    std::string line;
    unsigned style = kStyleField;
    if (row < count) {
      // The mark follows the highlight and not the control's selection, which may differ while the
      // list is open.
      const bool highlighted = row == dialog.DropHighlight();
      line = (highlighted ? ">" : " ") + c.entries[row].text;
      if (highlighted) style |= kStyleSelected | kStyleFocus;
    }
    canvas.Text(frame.row + 1 + r, frame.col + 1,
                PadCells(line, frame.cols - 2), style);
  }
}

std::optional<CellPoint> DrawSummary(Canvas& canvas,
                                     const DialogController& controller,
                                     int index, const CellRect& body,
                                     const CellRect& content, bool focused) {
  const ControlState& c = controller.ShownDialog().Control(index);
  const std::vector<std::string> lines = controller.Lines(index);
  const int count = static_cast<int>(lines.size());
  const int scroll = controller.Scroll(index);
  DrawContentFrame(canvas, body, focused, c.enabled, scroll > 0,
                   scroll + content.rows < count);
  for (int r = 0; r < content.rows; ++r) {
    // Guards the index: a text shorter than the box leaves its remaining rows blank.
    const std::string line =
        scroll + r < count ? lines[scroll + r] : std::string();
    canvas.Text(content.row + r, content.col, PadCells(line, content.cols),
                ControlCellStyle(false, c.enabled) | kStyleField);
  }
  if (!focused) return std::nullopt;
  // The cursor is put on the first visible cell whatever the scroll is.
  return CellPoint{content.row, content.col};
}

CellRect Offset(const CellRect& r, CellPoint by) {
  return CellRect{r.row + by.row, r.col + by.col, r.rows, r.cols};
}

}  // namespace

void DrawCaption(Canvas& canvas, int row, int col, int room,
                 std::string_view caption, unsigned style) {
  ShownCaption shown = ParseCaption(caption);
  if (room <= 0) return;
  // Clipping may cut off the mnemonic letter, which is why its offset is compared with the clipped
  // size below.
  shown.text = FitCells(shown.text, room);
  canvas.Text(row, col, shown.text, style);
  if (shown.mnemonic >= 0 &&
      shown.mnemonic < static_cast<int>(shown.text.size())) {
    const std::string_view text = shown.text;
    const size_t at = static_cast<size_t>(shown.mnemonic);
    // The mnemonic is a byte offset, but the column needs cells. For the text "éb" with the
    // mnemonic at byte 2, the prefix is one cell wide, so the letter is redrawn at col + 1. The
    // decoded length keeps a multi-byte letter whole.
    canvas.Text(row, col + CellCount(text.substr(0, at)),
                text.substr(at, DecodeUtf8(text, at).length),
                style | kStyleMnemonic);
  }
}

void DrawWindowFrame(Canvas& canvas, const CellRect& frame,
                     std::string_view caption, bool active) {
  // Clearing must come before the box, and the box before the title, since each overwrites part of
  // the one before.
  canvas.Clear(frame, kStyleWindow);
  canvas.Box(frame, kStyleFrame);
  // Keeps two cells free on either side of the title: in 20 columns it may fill columns 2 to 17. A
  // frame of 4 columns or fewer gets no title.
  const int room = frame.cols - 4;
  if (room <= 0) return;
  const std::string title = FitCells(" " + std::string(caption) + " ", room);
  canvas.Text(frame.row, frame.col + 2, title,
              active ? kStyleTitle : kStyleFrame);
}

void DrawButton(Canvas& canvas, int row, int col, int cols, int room,
                std::string_view caption, bool is_default, bool focused,
                bool enabled, const Look& look) {
  const ShownCaption parsed = ParseCaption(caption);
  const std::string& shown = parsed.text;
  const int mnemonic = parsed.mnemonic;
  const auto [open, close] =
      Brackets(is_default ? '<' : '[', is_default ? '>' : ']', enabled, look);
  const int len = static_cast<int>(shown.size());
  std::string text;
  int at = 1;  // where the caption starts in `text`
  if (len + 2 <= cols) {
    const int inner = cols - 2;
    // An odd spare cell goes to the right. "Next" in 13 cells has inner 11 and at = 1 + 7 / 2 = 4,
    // which gives "<   Next    >".
    at = 1 + (inner - len) / 2;
    text = std::string(1, open) + std::string(at - 1, ' ') + shown;
    text.resize(cols - 1, ' ');
    text += close;
  } else {
    // No padding here, so `at` stays 1. "..." in 4 cells becomes "[...]", five cells long; a room
    // of 4 would cut off the closing bracket.
    text = std::string(1, open) + shown + close;
    if (static_cast<int>(text.size()) > room) text.resize(std::max(0, room));
  }
  unsigned style = ControlCellStyle(focused, enabled);
  if (is_default) style |= kStyleDefault;
  canvas.Text(row, col, text, style);
  // Skips a mnemonic that was clipped away together with the end of the text.
  if (mnemonic >= 0 && at + mnemonic < static_cast<int>(text.size())) {
    canvas.Text(row, col + at + mnemonic, shown.substr(mnemonic, 1),
                style | kStyleMnemonic);
  }
}

std::optional<CellPoint> DrawDialog(Canvas& canvas,
                                    const DialogController& controller,
                                    const CellRect& frame, const Look& look,
                                    bool active) {
  const Dialog& dialog = controller.ShownDialog();
  const DialogLayout& layout = controller.Layout();
  DrawWindowFrame(canvas, frame, dialog.Template().caption, active);
  // Steps over the frame's border, so layout position (0, 0) lands on the first cell inside it.
  const CellPoint origin{frame.row + 1, frame.col + 1};

  // Group boxes first: the captions that run across their frames are drawn
  // over them.
  for (int i = 0; i < dialog.ControlCount(); ++i) {
    const ControlState& c = dialog.Control(i);
    if (c.tmpl->kind != ControlKind::kGroupBox) continue;
    const CellRect body = Offset(layout.controls[i].body, origin);
    const unsigned style = ControlCellStyle(false, c.enabled);
    canvas.Box(body, style);
    DrawCaption(canvas, body.row, body.col + 1, layout.controls[i].room, c.text,
                style);
  }

  std::optional<CellPoint> cursor;
  for (int i = 0; i < dialog.ControlCount(); ++i) {
    const ControlState& c = dialog.Control(i);
    const CellRect body = Offset(layout.controls[i].body, origin);
    const CellRect content = ContentCells(*c.tmpl, body);
    const int room = layout.controls[i].room;
    // In an inactive window no control counts as focused, so none is drawn with the focus and no
    // cursor is returned.
    const bool focused = active && i == dialog.Focus();
    switch (c.tmpl->kind) {
      case ControlKind::kLText:
        DrawCaption(canvas, body.row, body.col, room, c.text,
                    ControlCellStyle(false, c.enabled));
        break;
      case ControlKind::kCheckBox:
      case ControlKind::kAutoCheckBox:
      case ControlKind::kAutoRadioButton:
        DrawCheck(canvas, c, body, room, focused, look);
        break;
      // Both kinds share one path, as the template kind does not choose the brackets. The default
      // look does not depend on `active`, so an inactive window keeps it.
      case ControlKind::kPushButton:
      case ControlKind::kDefPushButton:
        // The default look goes with Enter: to a push button while it has
        // the focus (Dialog::DefaultLook).
        DrawButton(canvas, body.row, body.col, body.cols, room, c.text,
                   i == dialog.DefaultLook(), focused, c.enabled, look);
        break;
      case ControlKind::kEditText:
        // An edit with a frame is drawn as several lines, one without as a single bracketed field.
        if (HasFrame(*c.tmpl)) {
          if (auto at =
                  DrawSummary(canvas, controller, i, body, content, focused)) {
            // Only the focused control returns a position, so at most one assignment to `cursor`
            // happens in the loop.
            cursor = at;
          }
        } else if (auto at = DrawLineField(canvas, body, content,
                                           controller.Editor(i), false, focused,
                                           c.enabled, look)) {
          cursor = at;
        }
        break;
      case ControlKind::kComboBox:
        if (auto at = DrawLineField(canvas, body, content, controller.Editor(i),
                                    true, focused, c.enabled, look)) {
          cursor = at;
        }
        break;
      case ControlKind::kListBox:
        DrawList(canvas, c, body, content, controller.Scroll(i), focused);
        break;
      // Already drawn in the first pass; drawing it again here would cover captions that cross its
      // lines.
      case ControlKind::kGroupBox:
        break;
    }
  }
  // Has to follow the loop, or controls with a higher index would draw over the list. An inactive
  // window does not show it.
  if (active && dialog.DroppedList() >= 0) {
    DrawDropList(canvas, controller, origin);
    // The cursor stays in the field; the list is worked by its highlight.
  }
  return cursor;
}

}  // namespace brisk
