#ifndef BRISK_REGEN_ANCESTOR_H_
#define BRISK_REGEN_ANCESTOR_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

// How far apart, in lines, two kept skeletons may stand from a file and
// still both be taken for the one it came from: a tie, or one line more.
inline constexpr size_t kAncestorMargin = 1;

// Which of the kept skeletons a file was generated from.
struct AncestorChoice {
  // The index, in the candidates, of the skeleton the file stands nearest
  // to: the one that differs from it in the fewest lines.
  size_t best = 0;
  // The other candidates within kAncestorMargin lines of the best: the file
  // may as well have come from them. Nearest first.
  std::vector<size_t> rivals;
  // Each candidate's distance from the file, in the candidates' order.
  std::vector<size_t> distances;
};

// Finds the skeleton, among `candidates` (generated texts in `language`, at
// least one), that `file` descends from. A skeleton's distance from the
// file is the number of lines in which the two differ: its lines missing
// from the file and the file's lines it lacks, each line counted as often
// as it occurs. Lines are compared as the merge compares them (runs of
// blanks as one, trailing blanks and the line end aside, and with the
// routine each stands in, the comment lines directly above a header with
// that routine, so that the "{" of one routine is not the "{" of another,
// nor "This is the task number 00" of one task that of another: skeletons
// that differ in the order of their tasks stand apart); blank lines do not
// count.
// The user's own lines count alike against every skeleton, so what tells
// the skeletons apart is which generated lines the file holds: a newer
// skeleton that only adds lines stands further from a file that lacks them,
// an older one that lacks lines further from a file that holds them.
AncestorChoice ChooseAncestor(const std::vector<std::string_view>& candidates,
                              std::string_view file, OutputLanguage language);

}  // namespace brisk

#endif  // BRISK_REGEN_ANCESTOR_H_
