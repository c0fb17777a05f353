#ifndef BRISK_UI_LAYOUT_RULES_H_
#define BRISK_UI_LAYOUT_RULES_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "resources/dialog_template.h"

namespace brisk {

// How a dialog that can grow (DialogTemplate::resizable) lays its controls
// out in more room than its template gives: the same for every front end,
// in whatever unit it measures.
enum class GrowRule {
  kStays,       // keeps its place and size
  kGrows,       // grows right and down by the extra room
  kMovesRight,  // keeps its size and moves right by the extra width
};

// The rule for control `index` of `tmpl`: in a dialog that can grow, each
// multi-line edit grows and every control that starts right of a growing
// control's right edge moves with the dialog's right edge (the Finish
// page's buttons stay at the right); the rest, and every control of a
// dialog that cannot grow, stays.
GrowRule GrowRuleOf(const DialogTemplate& tmpl, size_t index);

// Where the lines of a multi-line edit's text may be broken when they are
// wider than the edit, and where a broken line goes on.
//
// A line is broken at a blank (the blank is dropped), but never at a blank
// that follows a number ("-0.01 %", "983.04 msec", "4000 kHz", "(-1.70 %)"),
// so that a number stays with its unit and its sign: a number is a word of
// digits with at most one '.', and a sign or an opening bracket or quote
// before them. A word wider than the line is cut where the line ends.
bool BreaksAtBlank(std::string_view line, size_t blank);

// The columns (in characters from the line's start) under which the
// continuation lines of `line` may start, the preferred first: under the
// text after a leading label, a word ending in ':' after the leading blanks
// ("                 error: " and the like), then under the text after the
// leading blanks alone, then at column 0. A front end takes the first that
// leaves at least half the edit's width to the text.
std::vector<size_t> ContinuationColumns(std::string_view line);

}  // namespace brisk

#endif  // BRISK_UI_LAYOUT_RULES_H_
