#ifndef BRISK_FRONTENDS_TTY_DIALOG_VIEW_H_
#define BRISK_FRONTENDS_TTY_DIALOG_VIEW_H_

#include <optional>
#include <string_view>

#include "frontends/tty/canvas.h"
#include "frontends/tty/dialog_controller.h"

namespace brisk {

// Writes `caption` as shown (ParseCaption, ui/caption.h) at (row, col), at
// most `room` cells, with its mnemonic letter underlined.
void DrawCaption(Canvas& canvas, int row, int col, int room,
                 std::string_view caption, unsigned style);

// Draws a window frame around `frame` with `caption` in its top line, and
// blanks the client area inside it.
void DrawWindowFrame(Canvas& canvas, const CellRect& frame,
                     std::string_view caption, bool active);

// Draws the dialog of `controller` in the window `frame` (its outer
// cells, the frame included) as the controller's state shows it:
//
//   static text     its caption
//   check box       [x] caption        radio button   (*) caption
//   push button     [ caption ]        default button < caption >
//   edit            [text   ]          combo box      [text  v]
//   list box, multi-line edit, group box: a frame of lines
//
// The default button is the one Enter presses (Dialog::DefaultLook): a
// push button while it has the focus. A caption that needs more cells than
// its control has runs on to the right as far as its room (ComputeLayout)
// goes; the '&' letter is marked, the focused control drawn in reverse, a
// disabled one dim, the selected text of the focused edit apart from the
// rest, and an open combo box list (Dialog::DroppedList) below its field,
// over whatever is there. Returns where the cursor belongs (in a focused
// edit), if anywhere.
std::optional<CellPoint> DrawDialog(Canvas& canvas,
                                    const DialogController& controller,
                                    const CellRect& frame, const Look& look,
                                    bool active);

// Draws a button caption ("OK", "&Open") at (row, col) in `cols` cells:
// centred between brackets, or bracketed and clipped to `room` when it
// needs more than `cols`. With `is_default` (the button Enter presses) the
// brackets are '<' '>'.
void DrawButton(Canvas& canvas, int row, int col, int cols, int room,
                std::string_view caption, bool is_default, bool focused,
                bool enabled, const Look& look);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_DIALOG_VIEW_H_
