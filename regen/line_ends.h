#ifndef BRISK_REGEN_LINE_ENDS_H_
#define BRISK_REGEN_LINE_ENDS_H_

#include <string>
#include <string_view>

namespace brisk {

// The line end that most lines of `text` end in: "\n" when more end in a
// bare LF than in CR LF, "\r\n" otherwise (a tie, or no line end at all,
// gives the generator's own CR LF).
std::string_view MajorityLineEnd(std::string_view text);

// `text` with every line ending in `end` (a last line without an end stays
// without one). For generated texts only: a byte is never added inside a
// line.
std::string WithLineEnd(std::string_view text, std::string_view end);

// Gives each marker line of the conflict blocks in `text` (the four lines
// of regen/three_way_merge.h, from a "<<<<<<< your file" to its ">>>>>>>
// generated") the line end `end`.
void SetConflictMarkerEnds(std::string& text, std::string_view end);

}  // namespace brisk

#endif  // BRISK_REGEN_LINE_ENDS_H_
