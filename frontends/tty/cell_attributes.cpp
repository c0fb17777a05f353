/*
 * Translates cell styles into curses attributes and colour pairs for the terminal at hand.
 * InitColourPairs defines the pairs that AttributesFor later hands out, and LookFor tells the
 * views whether a disabled control needs marks of its own. All of them decide on grey through
 * HasGrey, so the disabled pair is used only where it was set up as grey.
 */
#include "frontends/tty/cell_attributes.h"

namespace brisk {
namespace {

// Bright black is grey where there are 16 colours.
bool HasGrey(const TerminalCaps& caps) { return caps.colours >= 16; }

// What colour suppresses matters only when colours are in use; a monochrome terminal keeps its dim
// text.
bool DimShows(const TerminalCaps& caps) {
  return caps.dim && (caps.colours == 0 || !caps.dim_lost_with_colour);
}

bool UnderlineShows(const TerminalCaps& caps) {
  return caps.underline &&
         (caps.colours == 0 || !caps.underline_lost_with_colour);
}

}  // namespace

void InitColourPairs(const TerminalCaps& caps) {
  if (caps.colours == 0) return;
  init_pair(kPairDesktop, COLOR_WHITE, COLOR_BLUE);
  init_pair(kPairWindow, COLOR_BLACK, COLOR_WHITE);
  init_pair(kPairField, COLOR_BLACK, COLOR_CYAN);
  init_pair(kPairTitle, COLOR_WHITE, COLOR_BLUE);
  init_pair(kPairDisabled, HasGrey(caps) ? 8 : COLOR_BLACK, COLOR_WHITE);
  init_pair(kPairMnemonic, COLOR_RED, COLOR_WHITE);
  init_pair(kPairSelection, COLOR_WHITE, COLOR_BLUE);
}

CellAttributes AttributesFor(unsigned style, const TerminalCaps& caps) {
  const bool colours = caps.colours > 0;
  CellAttributes out;
  const bool disabled = (style & kStyleDisabled) != 0;
  const bool selected_text = (style & kStyleTextSelected) != 0;
  if (colours) {
    // The order is the precedence: each later match replaces the pair, so a title wins over a
    // field, and grey for a disabled control wins over both.
    out.pair = kPairWindow;
    if (style & kStyleDesktop) out.pair = kPairDesktop;
    if (style & kStyleField) out.pair = kPairField;
    if (style & kStyleTitle) out.pair = kPairTitle;
    if (disabled && HasGrey(caps)) out.pair = kPairDisabled;
  } else if (style & kStyleField) {
    out.attrs |= A_UNDERLINE;
  }
  if (style & kStyleTitle) out.attrs |= A_BOLD | (colours ? 0 : A_REVERSE);
  if (style & kStyleFocus) out.attrs |= A_REVERSE;
  if (disabled && !HasGrey(caps) && DimShows(caps)) out.attrs |= A_DIM;
  if ((style & kStyleMnemonic) && !disabled) {
    // Without colours there is no pair to fall back on, so the underline is set whatever the
    // description says.
    if (UnderlineShows(caps) || !colours) {
      out.attrs |= A_UNDERLINE;
    } else {
      out.pair = kPairMnemonic;
    }
  }
  if (style & (kStyleDefault | kStyleEmphasis)) out.attrs |= A_BOLD;
  if ((style & kStyleSelected) && !(style & kStyleFocus)) out.attrs |= A_BOLD;
  if (selected_text) {
    // The selection stands out of the reversed field of the focused edit.
    out.attrs &= ~A_REVERSE;
    // This comes last because it must replace the pair chosen above. Without colours, a focused
    // field goes from underlined and reversed to underlined and bold.
    if (colours) {
      out.pair = kPairSelection;
    } else {
      out.attrs |= A_BOLD;
    }
  }
  return out;
}

Look LookFor(const TerminalCaps& caps) {
  Look look;
  look.dim = HasGrey(caps) || DimShows(caps);
  return look;
}

}  // namespace brisk
