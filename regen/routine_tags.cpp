/*
 * Prefixes source lines with a routine number and a separator, and strips those prefixes again.
 * The constructor numbers the routine names found in the generated texts, and tagging then walks a
 * text once, carrying the current routine from its header line to its end line. The numbers depend
 * on the order of learning, so texts to be merged with each other need the same tagger, or one
 * built from the same texts in the same order.
 */
#include "regen/routine_tags.h"

#include <string>
#include <vector>

#include "codegen/generate_text.h"
#include "regen/source_lines.h"

namespace brisk {
namespace {

constexpr char kTagEnd = '\x1f';  // ends every tag; never in generated text
constexpr int kOutside = 0;       // lines outside every routine
constexpr int kInterrupt = 1;  // the Asm interrupt routine, which has no label

// A leading run of blanks survives in ComparedLine as one space, so the indented "}" of an inner
// block does not end a C routine.
bool RoutineEnd(bool asm_file, int routine, std::string_view line) {
  if (!asm_file) return ComparedLine(line) == "}";
  const std::string_view word = FirstWord(line);
  if (routine == kInterrupt) return EqualIgnoringAsciiCase(word, "retfie");
  return EqualIgnoringAsciiCase(word, "return") ||
         EqualIgnoringAsciiCase(word, "retlw");
}

}  // namespace

RoutineTagger::RoutineTagger(OutputLanguage language,
                             std::initializer_list<std::string_view> generated)
    : asm_(language == OutputLanguage::kAsm) {
  for (std::string_view text : generated) Learn(text);
}

RoutineTagger::RoutineTagger(OutputLanguage language,
                             const std::vector<std::string_view>& generated)
    : asm_(language == OutputLanguage::kAsm) {
  for (std::string_view text : generated) Learn(text);
}

void RoutineTagger::Learn(std::string_view text) {
  // The name readers drop the line end themselves.
  for (const std::string_view line : SplitLines(text)) {
    const std::string_view name =
        asm_ ? AsmRoutineName(line) : CRoutineName(line);
    if (name.empty()) continue;
    // The first name gets 2, as 0 and 1 are taken. A name met again keeps its first number,
    // because emplace does not overwrite.
    const int next = static_cast<int>(routines_.size()) + kInterrupt + 1;
    routines_.emplace(std::string(name), next);
  }
}

int RoutineTagger::RoutineAt(std::string_view line) const {
  if (asm_ && AsmInterruptStart(line)) return kInterrupt;
  const std::string_view name =
      asm_ ? AsmRoutineName(line) : CRoutineName(line);
  if (name.empty()) return kOutside;
  const auto found = routines_.find(name);
  return found == routines_.end() ? kOutside : found->second;
}

std::string RoutineTagger::Tag(std::string_view text, Comments comments) const {
  // Each line's routine, and where it starts one.
  std::vector<std::string_view> lines;
  std::vector<int> tags;
  std::vector<bool> starts_routine;
  int routine = kOutside;
  for (const std::string_view line : SplitLines(text)) {
    const int starts = RoutineAt(line);
    if (starts != kOutside) routine = starts;
    lines.push_back(line);
    tags.push_back(routine);
    starts_routine.push_back(starts != kOutside);
    // Tested after the line got its tag, so the closing line still belongs to its routine.
    if (routine != kOutside && RoutineEnd(asm_, routine, line)) {
      routine = kOutside;
    }
  }
  if (comments == Comments::kWithRoutineBelow) {
    // The comment lines directly above a header belong to its routine.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!starts_routine[i]) continue;
      for (size_t k = i; k-- > 0 && !starts_routine[k];) {
        // An indented comment has its marker at index 1, after the one space left of its
        // indentation; npos is far larger and fails the test.
        const bool comment = asm_ ? AsmCommentOnly(lines[k])
                                  : ComparedLine(lines[k]).find(
                                        CommentMarker(OutputLanguage::kC)) <= 1;
        if (!comment) break;
        tags[k] = tags[i];
      }
    }
  }
  std::string tagged;
  tagged.reserve(text.size() + text.size() / 8 + 16);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (tags[i] != kOutside) tagged += std::to_string(tags[i]);
    tagged += kTagEnd;
    tagged += lines[i];
  }
  return tagged;
}

std::string Untag(std::string_view tagged) {
  std::string text;
  text.reserve(tagged.size());
  for (std::string_view line : SplitLines(tagged)) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
      ++digits;
    }
    // Digits count as a tag only with the separator behind them, so an untagged line that starts
    // with a number keeps it.
    if (digits < line.size() && line[digits] == kTagEnd) {
      line.remove_prefix(digits + 1);
    }
    text += line;
  }
  return text;
}

}  // namespace brisk
