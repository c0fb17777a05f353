/*
 * Turns the list of kept skeletons into the bytes of a base file and back, and works out the next
 * list once a new skeleton is written. Each skeleton follows a line that gives its number of
 * lines, so its own text needs no escaping, even where it looks like such a line. Reader and
 * writer therefore have to count lines in the same way, by LF.
 */
#include "regen/base_history.h"

#include <algorithm>
#include <charconv>

#include "regen/regenerate.h"

namespace brisk {
namespace {

constexpr std::string_view kEntryStart = "skeleton ";
constexpr std::string_view kEntryEnd = " lines";

// Takes the next line of `rest` without its LF (and a CR before it);
// nullopt when no LF ends it.
std::optional<std::string_view> TakeLine(std::string_view& rest) {
  const size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) return std::nullopt;
  std::string_view line = rest.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  rest.remove_prefix(lf + 1);
  return line;
}

std::optional<size_t> LineCount(std::string_view line) {
  if (!line.starts_with(kEntryStart) || !line.ends_with(kEntryEnd))
    return std::nullopt;
  line.remove_prefix(kEntryStart.size());
  line.remove_suffix(kEntryEnd.size());
  size_t count = 0;
  // The number must fill the whole space between the two words: "skeleton 12 lines" gives 12,
  // while "12x", a value too large for size_t, and 0 are refused.
  const auto [end, error] =
      std::from_chars(line.data(), line.data() + line.size(), count);
  if (error != std::errc() || end != line.data() + line.size() || count == 0)
    return std::nullopt;
  return count;
}

}  // namespace

std::optional<std::vector<std::string>> ParseBaseHistory(
    std::string_view bytes) {
  // Comes before the header test because a whole generated text is a valid base too, a history of
  // one.
  if (GeneratedLanguage(bytes)) {
    return std::vector<std::string>{std::string(bytes)};
  }
  std::string_view rest = bytes;
  if (TakeLine(rest) != kHistoryHeader) return std::nullopt;
  std::vector<std::string> skeletons;
  while (!rest.empty()) {
    const std::optional<std::string_view> head = TakeLine(rest);
    if (!head) return std::nullopt;
    const std::optional<size_t> count = LineCount(*head);
    if (!count) return std::nullopt;
    size_t length = 0;
    for (size_t n = 0; n < *count; ++n) {
      // Steps from LF to LF until the count is reached. Running out of them means the text was cut
      // short, and then the whole history is refused, not just its last entry.
      const size_t lf = rest.find('\n', length);
      if (lf == std::string_view::npos) return std::nullopt;
      length = lf + 1;
    }
    skeletons.emplace_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  return skeletons;
}

std::string SerializeBaseHistory(const std::vector<std::string>& skeletons) {
  size_t size = kHistoryHeader.size() + 1;
  // Just an estimate of the count line's length for the reservation; a longer one would still be
  // written correctly.
  for (const std::string& s : skeletons) size += s.size() + 32;
  std::string bytes;
  bytes.reserve(size);
  bytes += kHistoryHeader;
  bytes += '\n';
  for (const std::string& s : skeletons) {
    const bool ended = !s.empty() && s.back() == '\n';
    // An unfinished last line counts as one more, to match the LF added below: "a\nb" holds one LF
    // but is written as 2 lines. An empty skeleton becomes one empty line.
    const size_t lines =
        static_cast<size_t>(std::count(s.begin(), s.end(), '\n')) +
        (ended ? 0 : 1);
    bytes += kEntryStart;
    bytes += std::to_string(lines);
    bytes += kEntryEnd;
    bytes += '\n';
    bytes += s;
    if (!ended) bytes += '\n';
  }
  return bytes;
}

std::vector<std::string> WithSkeleton(const std::vector<std::string>& kept,
                                      std::string_view skeleton,
                                      std::optional<size_t> keep) {
  std::vector<std::string> next{std::string(skeleton)};
  const auto add = [&](const std::string& s) {
    if (next.size() < kKeptSkeletons &&
        std::find(next.begin(), next.end(), s) == next.end())
      next.push_back(s);
  };
  // Added before the rest so that the limit cannot push it out. With eight distinct kept
  // skeletons, a new one and keep at 7, the result is the new one, then number 7, then 0 to 5, and
  // number 6 is dropped. An index out of range is ignored.
  if (keep && *keep < kept.size()) add(kept[*keep]);
  for (const std::string& s : kept) add(s);
  return next;
}

}  // namespace brisk
