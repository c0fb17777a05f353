#ifndef BRISK_UI_TTY_CELL_ATTRIBUTES_H_
#define BRISK_UI_TTY_CELL_ATTRIBUTES_H_

#include <curses.h>

#include <optional>

#include "frontends/tty/canvas.h"

namespace brisk {

// What a terminal can show, from its description.
struct TerminalCaps {
  int colours = 0;  // colours in use; 0 for none
  bool bold = false;
  bool dim = false;
  bool underline = false;
  bool reverse = false;
  // The description's no_color_video (ncv): attributes that the terminal
  // drops from a cell that has a colour pair (the Linux console: underline
  // and dim).
  bool dim_lost_with_colour = false;
  bool underline_lost_with_colour = false;
};

// The capabilities of the terminal description that curses set up last
// (setupterm or newterm). `colours` is the description's count, or 0 where
// it has no way to set colours.
TerminalCaps ReadTerminalCaps();
// The capabilities of the description `name` in the terminfo database
// ("linux", "vt100"), read without touching the terminal in use; nullopt
// when there is no such description.
std::optional<TerminalCaps> LookUpTerminalCaps(const char* name);

// The colour pairs CellAttributes use.
enum ColourPair : short {
  kPairNone = 0,
  kPairDesktop,
  kPairWindow,
  kPairField,
  kPairTitle,
  kPairDisabled,   // grey on the window, where there are 16 colours
  kPairMnemonic,   // the mnemonic letter, where underline is lost with colour
  kPairSelection,  // the selected text of an edit
};

// Sets up the colour pairs for a terminal with `caps` (after start_color).
void InitColourPairs(const TerminalCaps& caps);

// How a cell of `style` (CellStyle) is drawn on a terminal with `caps`: its
// attributes and colour pair. Every style stays told apart from the others
// wherever the terminal allows: the mnemonic letter is underlined where the
// underline shows, red where only colour does, and never just bold, which
// marks the default button and the selected row.
struct CellAttributes {
  attr_t attrs = A_NORMAL;
  short pair = kPairNone;
};
CellAttributes AttributesFor(unsigned style, const TerminalCaps& caps);

// The look the views take on such a terminal: where a disabled control can
// be neither dim nor grey, it gets the '-' marks.
Look LookFor(const TerminalCaps& caps);

}  // namespace brisk

#endif  // BRISK_UI_TTY_CELL_ATTRIBUTES_H_
