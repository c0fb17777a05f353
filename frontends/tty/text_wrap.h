#ifndef BRISK_FRONTENDS_TTY_TEXT_WRAP_H_
#define BRISK_FRONTENDS_TTY_TEXT_WRAP_H_

#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// Splits `text` (UTF-8) into the lines a box `width` cells wide shows, one
// character to a cell. CR LF, a
// lone LF and a lone CR each end a line; a break at the very end starts no
// further line. A line longer than `width` is wrapped after its last blank
// that fits (the blank is dropped), or cut at `width` when it has none.
std::vector<std::string> WrapText(std::string_view text, int width);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TEXT_WRAP_H_
