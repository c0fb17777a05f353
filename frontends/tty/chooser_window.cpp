/*
 * Shows the open-file chooser's model as a terminal window and turns keys into calls on that
 * model. Entries, selection, filters, folder and accepted name belong to the model; the window
 * keeps the focus, the scroll position, the name being edited and the folder it last showed. A key
 * goes through HandleKey to the handler of the focused part, which calls the model, and then the
 * window catches up with whatever the model changed. Draw works from the frame it is given, but
 * key handling uses the size stored by Placed, so Placed must get the same frame before keys
 * arrive.
 */
#include "frontends/tty/chooser_window.h"

#include <algorithm>

#include "frontends/tty/dialog_view.h"
#include "text/utf8.h"

namespace brisk {
namespace {

// OuterSize grows the window with the screen up to this size: 24 x 80 gives 22 x 76. Below
// kMinSize it stops shrinking, so on a smaller screen the window is larger than the screen.
constexpr int kMaxRows = 22;
constexpr int kMaxCols = 76;
constexpr int kLabelCols = 15;  // "Files of type: "
constexpr int kButtonCols = 10;

// Where the parts of the chooser go in its client area.
struct Geometry {
  CellRect list;        // the listing's frame
  CellRect name_field;  // "[" name "]"
  CellRect type_field;  // "[" filter "v]"
  int button_col = 0;
};

// Takes the outer size and returns client cells. The smallest window, 12 x 50, has a 10 x 48
// client area: the folder on row 0, the list frame on rows 1 to 6, the name on row 7, the type on
// row 8 and row 9 blank. The buttons start at column 48 - 10 - 1 = 37, and the fields take 37 - 2
// - 15 = 20 columns, brackets included.
Geometry GeometryFor(CellSize outer) {
  const int w = outer.cols - 2;
  const int h = outer.rows - 2;
  Geometry g;
  // Three rows are the least that leave one entry row inside the frame.
  g.list = CellRect{1, 0, std::max(3, h - 4), w};
  g.button_col = w - kButtonCols - 1;
  const int field_cols = std::max(6, g.button_col - 2 - kLabelCols);
  g.name_field = CellRect{h - 3, kLabelCols, 1, field_cols};
  g.type_field = CellRect{h - 2, kLabelCols, 1, field_cols};
  return g;
}

std::string EntryText(const FolderEntry& entry) {
  return entry.is_folder ? entry.name + "/" : entry.name;
}

// The end of `path` that fits `cols` cells, "..." in front when cut.
std::string Tail(const std::string& path, int cols) {
  const int length = CellCount(path);
  if (length <= cols) return path;
  // "/home/user/project" is 18 cells; in 10 cells 7 are kept and the result is "...project". With
  // 3 cells or fewer the dots would fill the space, so the bare end of the path is shown, and a
  // negative width counts as 0.
  const int kept = cols <= 3 ? std::max(0, cols) : cols - 3;
  const std::string end =
      path.substr(Utf8Offset(path, static_cast<size_t>(length - kept)));
  return cols <= 3 ? end : "..." + end;
}

}  // namespace

ChooserWindow::ChooserWindow(FileChooser& chooser, const Dialog* owner)
    : chooser_(&chooser), owner_(owner) {
  // size_ still holds kMinSize here, so the editor starts with a field of 18 cells until Placed
  // fits it to the real one.
  name_.Reset(chooser_->Name(), true, FieldCols());
  // Recorded now so that the first key is not taken for a change of folder.
  shown_folder_ = chooser_->Folder();
}

void ChooserWindow::Placed(const CellRect& frame) {
  size_ = CellSize{frame.rows, frame.cols};
  name_.Fit(FieldCols());
}

int ChooserWindow::ListRows() const {
  // The frame's top and bottom lines hold no entries. Paging and scrolling count in these rows, so
  // the number must match what Draw shows.
  return std::max(1, GeometryFor(size_).list.rows - 2);
}

int ChooserWindow::FieldCols() const {
  return GeometryFor(size_).name_field.cols - 2;
}

CellSize ChooserWindow::OuterSize(CellSize screen) const {
  return CellSize{std::clamp(screen.rows, kMinSize.rows, kMaxRows),
                  std::clamp(screen.cols, kMinSize.cols, kMaxCols)};
}

CellPoint ChooserWindow::WantedOrigin(CellSize screen,
                                      const CellRect* owner) const {
  return CentreOverOwner(screen, owner, OuterSize(screen));
}

std::optional<CellPoint> ChooserWindow::Draw(Canvas& canvas,
                                             const CellRect& frame,
                                             const Look& look,
                                             bool active) const {
  DrawWindowFrame(canvas, frame, "Open", active);
  const Geometry g = GeometryFor(CellSize{frame.rows, frame.cols});
  // From here on, the client positions in g are offset by the window's corner and its frame.
  const int top = frame.row + 1;
  const int left = frame.col + 1;
  const int w = frame.cols - 2;

  DrawCaption(canvas, top, left, kLabelCols, "Look &in: ", kStyleWindow);
  // "Look in: " shows as 9 cells, since the "&" is not drawn; the path gets the rest of the line.
  canvas.Text(top, left + 9, Tail(chooser_->Folder(), w - 9), kStyleWindow);

  // The listing.
  const CellRect list{top + g.list.row, left + g.list.col, g.list.rows,
                      g.list.cols};
  const bool list_focused = active && focus_ == Part::kList;
  const auto& entries = chooser_->Entries();
  const int rows = list.rows - 2;
  const int count = static_cast<int>(entries.size());
  canvas.Box(list, list_focused ? kStyleFocus : kStyleWindow);
  // The arrows replace the right corners of the frame, so they must be drawn after the box. With
  // 10 entries and 4 rows, the lower arrow disappears at scroll 6, where 6 + 4 reaches the count.
  if (scroll_ > 0) canvas.Draw(list.row, list.Right() - 1, Glyph::kArrowUp, 0);
  if (scroll_ + rows < count) {
    canvas.Draw(list.Bottom() - 1, list.Right() - 1, Glyph::kArrowDown, 0);
  }
  // Rows past the last entry are written too, as blanks, so that the field style fills the frame.
  for (int r = 0; r < rows; ++r) {
    const int i = scroll_ + r;
    std::string line;
    unsigned style = kStyleField;
    if (i < count) {
      const bool selected = i == chooser_->Selection();
      line = (selected ? ">" : " ") + EntryText(entries[i]);
      if (selected)
        style |= kStyleSelected | (list_focused ? kStyleFocus : kStyleWindow);
    }
    canvas.Text(list.row + 1 + r, list.col + 1, PadCells(line, list.cols - 2),
                style);
  }

  // The name and the type.
  std::optional<CellPoint> cursor;
  // `f` includes the brackets. A combo field gives one more cell to its arrow: of 20 cells, 18
  // show the name but 17 the type.
  const auto field = [&](const CellRect& f, std::string_view text, bool focused,
                         bool combo) {
    const int row = top + f.row;
    const int col = left + f.col;
    const int inner = f.cols - (combo ? 3 : 2);
    const std::string shown = PadCells(text, inner);
    canvas.Text(row, col, "[", kStyleWindow);
    canvas.Text(row, col + 1, shown,
                kStyleField | (focused ? kStyleFocus : kStyleWindow));
    if (combo) canvas.Draw(row, col + 1 + inner, Glyph::kArrowDown, 0);
    canvas.Text(row, col + f.cols - 1, "]", kStyleWindow);
  };
  DrawCaption(canvas, top + g.name_field.row, left, kLabelCols,
              "File &name:", kStyleWindow);
  field(g.name_field, name_.Visible(g.name_field.cols - 2),
        active && focus_ == Part::kName, false);
  if (active && focus_ == Part::kName) {
    // The cursor is a position in the whole name, so the scrolled-off part is taken away; the 1
    // steps over the bracket.
    cursor =
        CellPoint{top + g.name_field.row, left + g.name_field.col + 1 +
                                              name_.Cursor() - name_.Scroll()};
  }
  DrawCaption(canvas, top + g.type_field.row, left, kLabelCols,
              "Files of &type:", kStyleWindow);
  // Needs at least one filter and a valid index, as the list is read without a check.
  field(g.type_field, chooser_->Filters()[chooser_->FilterIndex()].description,
        active && focus_ == Part::kType, true);

  // Enter on Cancel cancels: it carries the default look while it has the
  // focus, Open the rest of the time.
  const bool cancel_focused = focus_ == Part::kCancel;
  DrawButton(canvas, top + g.name_field.row, left + g.button_col, kButtonCols,
             kButtonCols, "&Open", !cancel_focused,
             active && focus_ == Part::kOpen, true, look);
  DrawButton(canvas, top + g.type_field.row, left + g.button_col, kButtonCols,
             kButtonCols, "Cancel", cancel_focused, active && cancel_focused,
             true, look);
  return cursor;
}

void ChooserWindow::SyncName() {
  // Compared first, so that typing, which NameKey has already handed to the model, does not reset
  // the editor at each key.
  if (name_.Text() != chooser_->Name()) {
    name_.Reset(chooser_->Name(), true, FieldCols());
  }
}

void ChooserWindow::HandleKey(const Key& key) {
  // The key's handler returns early in many places; the steps that follow it stay here so that
  // they run after all of them.
  HandleKeyInParts(key);
  SyncName();
  // Another folder is shown from its top.
  if (chooser_->Folder() != shown_folder_) {
    shown_folder_ = chooser_->Folder();
    scroll_ = 0;
  }
}

void ChooserWindow::HandleKeyInParts(const Key& key) {
  // Alt with a character ends here even when no letter matches, so it never reaches the name field
  // as text.
  if (key.code == Key::kChar && key.alt) {
    // Setting this bit turns an ASCII capital into its small letter, so Alt+Shift+O works like
    // Alt+O.
    switch (key.ch | 0x20u) {
      case 'o':
        chooser_->UserOpen(false);
        break;
      case 'n':
        focus_ = Part::kName;
        name_.ToEnd(FieldCols());
        break;
      case 't':
        focus_ = Part::kType;
        break;
      case 'i':
        focus_ = Part::kList;
        break;
      default:
        break;
    }
    return;
  }
  switch (key.code) {
    case Key::kTab:
    case Key::kBackTab: {
      // Must equal the number of values in Part, whose order is the Tab order. Going back adds 4
      // instead of subtracting 1, which keeps the remainder from going negative: from kName, (0 +
      // 4) % 5 is kList.
      const int parts = 5;
      const int step = key.code == Key::kTab ? 1 : parts - 1;
      focus_ = static_cast<Part>((static_cast<int>(focus_) + step) % parts);
      if (focus_ == Part::kName) name_.ToEnd(FieldCols());
      return;
    }
    case Key::kEscape:
      chooser_->UserCancel();
      return;
    case Key::kEnter:
      if (focus_ == Part::kCancel) {
        chooser_->UserCancel();
      } else {
        // The argument is true only for Enter in the listing; Alt+O and Space on Open pass false,
        // whatever is selected there.
        chooser_->UserOpen(focus_ == Part::kList);
      }
      return;
    default:
      break;
  }
  switch (focus_) {
    case Part::kList:
      ListKey(key);
      break;
    case Part::kName:
      NameKey(key);
      break;
    case Part::kType:
      TypeKey(key);
      break;
    case Part::kOpen:
      if (key == Key::Char(' ')) chooser_->UserOpen(false);
      break;
    case Part::kCancel:
      if (key == Key::Char(' ')) chooser_->UserCancel();
      break;
  }
}

void ChooserWindow::ListKey(const Key& key) {
  const int count = static_cast<int>(chooser_->Entries().size());
  const int selection = chooser_->Selection();
  const int rows = ListRows();
  int row = selection;
  switch (key.code) {
    case Key::kUp:
      row = selection - 1;
      break;
    case Key::kDown:
      row = selection + 1;
      break;
    case Key::kPageUp:
      row = selection - rows;
      break;
    case Key::kPageDown:
      row = selection + rows;
      break;
    case Key::kHome:
      row = 0;
      break;
    case Key::kEnd:
      row = count - 1;
      break;
    case Key::kBackspace:
      // Handled before the check for an empty listing, so the parent folder can be reached from
      // one.
      chooser_->UserUp();
      return;
    default:
      return;
  }
  if (count == 0) return;
  // The row may lie outside the listing, as Up on the first entry asks for -1. The selection is
  // read back because the model decides where it ends up.
  chooser_->Select(row);
  const int selected = chooser_->Selection();
  // Scrolls just far enough to show the selection. With 4 rows and scroll 0, selecting entry 5
  // gives 5 - 4 + 1 = 2, so entries 2 to 5 show.
  if (selected < scroll_) scroll_ = selected;
  if (selected >= scroll_ + rows) scroll_ = selected - rows + 1;
}

void ChooserWindow::NameKey(const Key& key) {
  // Keys that merely move the cursor do not report a change, so the model is not told about them.
  if (name_.Apply(key, FieldCols()) == LineEditor::Result::kChanged) {
    chooser_->SetName(name_.Text());
  }
}

void ChooserWindow::TypeKey(const Key& key) {
  const int count = static_cast<int>(chooser_->Filters().size());
  int delta = 0;
  if (key.code == Key::kUp || key.code == Key::kLeft) delta = -1;
  if (key.code == Key::kDown || key.code == Key::kRight) delta = 1;
  // With fewer than two filters there is nothing to switch to, and the remainder below never
  // divides by zero.
  if (delta == 0 || count < 2) return;
  // Wraps at both ends: with 3 filters, going back from 0 gives (0 - 1 + 3) % 3 = 2.
  chooser_->SetFilter((chooser_->FilterIndex() + delta + count) % count);
  // HandleKey resets the scroll when the folder changes, but a new filter can change the entries
  // within the same folder.
  scroll_ = 0;
}

std::string ChooserWindow::HelpText() const {
  switch (focus_) {
    case Part::kList:
      return "Tab: move  Arrows: choose  Enter: open folder / choose file  "
             "Backspace: up  Esc: Cancel";
    case Part::kCancel:
      return "Tab: move  Enter: Cancel  Esc: Cancel";
    case Part::kType:
      return "Tab: move  Arrows: file type  Enter: Open  Esc: Cancel";
    case Part::kName:
    case Part::kOpen:
      break;
  }
  return "Tab: move  Enter: Open  Esc: Cancel  Alt+O: Open";
}

}  // namespace brisk
