#include "regen/ancestor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "regen/routine_tags.h"
#include "regen/source_lines.h"

namespace brisk {
namespace {

// How often each line that is not blank occurs in a tagged text, each as
// the merge compares it (ComparedLine); the views point into `lines`.
struct LineCounts {
  std::string lines;  // the compared lines, one after another
  std::unordered_map<std::string_view, long> counts;
};

LineCounts CountLines(std::string_view text) {
  LineCounts counted;
  counted.lines.reserve(text.size());
  std::vector<std::pair<size_t, size_t>> at;  // offset and size of each
  for (std::string_view line : SplitLines(text)) {
    // A tagged line: the tag, then the text after kTagEnd ('\x1f').
    const size_t end = line.find('\x1f');
    if (IsBlankLine(end == std::string_view::npos ? line
                                                  : line.substr(end + 1))) {
      continue;
    }
    const size_t start = counted.lines.size();
    AppendComparedLine(counted.lines, line);
    at.emplace_back(start, counted.lines.size() - start);
  }
  const std::string_view all = counted.lines;
  counted.counts.reserve(at.size());
  for (const auto& [start, size] : at)
    ++counted.counts[all.substr(start, size)];
  return counted;
}

size_t Distance(const LineCounts& skeleton, const LineCounts& file) {
  size_t apart = 0;
  for (const auto& [line, count] : skeleton.counts) {
    const auto found = file.counts.find(line);
    const long in_file = found == file.counts.end() ? 0 : found->second;
    apart += static_cast<size_t>(std::abs(count - in_file));
  }
  for (const auto& [line, count] : file.counts) {
    if (!skeleton.counts.contains(line)) apart += static_cast<size_t>(count);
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
