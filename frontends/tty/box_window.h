#ifndef BRISK_FRONTENDS_TTY_BOX_WINDOW_H_
#define BRISK_FRONTENDS_TTY_BOX_WINDOW_H_

#include <optional>
#include <string>
#include <vector>

#include "frontends/tty/dialog_window.h"
#include "ui/box.h"

namespace brisk {

// How a box is laid out on a screen `screen_cols` wide.
struct BoxLayout {
  CellSize outer;                  // the whole box, frame included
  std::vector<std::string> lines;  // the text, wrapped to fit
  int text_col = 0;                // client column of the text
  int button_row = 0;              // client row of the buttons
  std::vector<CellRect> buttons;   // client cells of each button, in order
};

// Lays out the box's text (line feeds and CR LF are line breaks; long lines
// wrap to the screen) beside its icon word, with the caption in the frame
// and the buttons in a row centred below: each as wide as its caption needs
// and at least "[   OK   ]", two cells apart. The box is as wide as the
// widest of the text, the caption and the row of buttons.
BoxLayout LayoutBox(const Box& box, int screen_cols);

// A box (BoxOf(dialog), ui/box.h) as a terminal window: a dialog's window
// whose keys go to the Dialog as a page's do, and the Dialog decides what
// they press; only its layout (LayoutBox, centred over its owner's window
// or the screen) and its look are a box's. The button Enter presses is
// drawn as the default (`< >`).
class TtyBoxWindow : public TtyDialogWindow {
 public:
  // `dialog` shows a box and outlives the window.
  explicit TtyBoxWindow(Dialog& dialog);

  CellSize OuterSize(CellSize screen) const override;
  CellPoint WantedOrigin(CellSize screen, const CellRect* owner) const override;
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;
  // Each button's letter and caption, Escape's with it, and Tab and Enter.
  std::string HelpText() const override;

 private:
  const Box* box_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_BOX_WINDOW_H_
