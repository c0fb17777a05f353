#include "regen/ancestor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "regen/routine_tags.h"
#include "regen/source_lines.h"

namespace brisk {
namespace {

using LineCounts = std::unordered_map<std::string, long>;

// How often each line that is not blank occurs in the tagged `text`, each
// as the merge compares it (ComparedLine).
LineCounts CountLines(std::string_view text) {
  LineCounts counts;
  for (std::string_view line : SplitLines(text)) {
    // A tagged line: the tag, then the text after kTagEnd ('\x1f').
    const size_t end = line.find('\x1f');
    if (IsBlankLine(end == std::string_view::npos ? line
                                                  : line.substr(end + 1))) {
      continue;
    }
    ++counts[ComparedLine(line)];
  }
  return counts;
}

size_t Distance(const LineCounts& skeleton, const LineCounts& file) {
  size_t apart = 0;
  for (const auto& [line, count] : skeleton) {
    const auto found = file.find(line);
    const long in_file = found == file.end() ? 0 : found->second;
    apart += static_cast<size_t>(std::abs(count - in_file));
  }
  for (const auto& [line, count] : file) {
    if (!skeleton.contains(line)) apart += static_cast<size_t>(count);
  }
  return apart;
}

}  // namespace

AncestorChoice ChooseAncestor(const std::vector<std::string_view>& candidates,
                              std::string_view file, OutputLanguage language) {
  const RoutineTagger tagger(language, candidates);
  // Each role comment with its routine, so that routines that changed
  // places (tasks reordered) tell the skeletons apart.
  constexpr auto kComments = RoutineTagger::Comments::kWithRoutineBelow;
  const std::string tagged_file = tagger.Tag(file, kComments);
  const LineCounts file_counts = CountLines(tagged_file);
  AncestorChoice choice;
  for (std::string_view candidate : candidates) {
    const std::string tagged = tagger.Tag(candidate, kComments);
    choice.distances.push_back(Distance(CountLines(tagged), file_counts));
  }
  for (size_t i = 1; i < candidates.size(); ++i) {
    // The newest wins a tie: the candidates come newest first.
    if (choice.distances[i] < choice.distances[choice.best]) choice.best = i;
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i != choice.best &&
        choice.distances[i] <= choice.distances[choice.best] + kAncestorMargin)
      choice.rivals.push_back(i);
  }
  std::stable_sort(choice.rivals.begin(), choice.rivals.end(),
                   [&](size_t a, size_t b) {
                     return choice.distances[a] < choice.distances[b];
                   });
  return choice;
}

}  // namespace brisk
