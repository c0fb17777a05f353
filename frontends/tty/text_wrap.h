#ifndef BRISK_FRONTENDS_TTY_TEXT_WRAP_H_
#define BRISK_FRONTENDS_TTY_TEXT_WRAP_H_

#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// Splits `text` (UTF-8) into the lines a box `width` cells wide shows, one
// character to a cell. CR LF, a lone LF and a lone CR each end a line; a
// break at the very end starts no further line. A line longer than `width`
// is wrapped at its last blank that fits where BreaksAtBlank allows it (the
// blank is dropped; a number keeps its unit), or cut at `width` when it has
// none. With `hanging`, the lines it wraps into go on under the column that
// ContinuationColumns prefers, the first that leaves half the width to the
// text (ui/layout_rules.h); without, at column 0.
std::vector<std::string> WrapText(std::string_view text, int width,
                                  bool hanging = false);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TEXT_WRAP_H_
