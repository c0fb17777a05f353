#include "regen/routine_tags.h"

#include <string>

namespace brisk {
namespace {

constexpr char kTagEnd = '\x1f';  // ends every tag; never in generated text
constexpr int kOutside = 0;       // lines outside every routine
constexpr int kInterrupt = 1;  // the Asm interrupt routine, which has no label

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimStart(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// The first word of a line (after its indent), up to a blank or ';'.
std::string_view FirstWord(std::string_view line) {
  line = TrimStart(line);
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != ';') ++end;
  return line.substr(0, end);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "void NAME( void )" and the user's variants of it ("void NAME(char x)"),
// but not a declaration "void NAME( void );".
std::string_view CRoutineName(std::string_view line) {
  line = TrimStart(line);
  constexpr std::string_view kVoid = "void ";
  if (line.substr(0, kVoid.size()) != kVoid) return {};
  if (line.find(';') != std::string_view::npos) return {};
  std::string_view rest = line.substr(kVoid.size());
  const size_t paren = rest.find('(');
  if (paren == std::string_view::npos) return {};
  return TrimEnd(TrimStart(rest.substr(0, paren)));
}

// A label alone on its line (a comment may follow): "NAME", "NAME:".
std::string_view AsmRoutineName(std::string_view line) {
  if (line.empty() || IsBlank(line.front()) || line.front() == ';') return {};
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != ';' &&
         line[end] != ':' && line[end] != '\r') {
    ++end;
  }
  const std::string_view name = line.substr(0, end);
  std::string_view rest = line.substr(end);
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  rest = TrimStart(TrimEnd(rest));
  if (!rest.empty() && rest.front() != ';') return {};
  if (name.substr(0, 6) == "brisk_") return {};
  return name;
}

bool AsmInterruptStart(std::string_view line) {
  line = TrimStart(line);
  const std::string_view org = FirstWord(line);
  if (!SameLetters(org, "org")) return false;
  const std::string_view address = FirstWord(line.substr(org.size()));
  return address == "4" || SameLetters(address, "0x4") ||
         SameLetters(address, "0x04") || SameLetters(address, "h'4'") ||
         SameLetters(address, "h'04'");
}

bool RoutineEnd(bool asm_file, int routine, std::string_view line) {
  if (!asm_file) return TrimEnd(line) == "}";
  const std::string_view word = FirstWord(line);
  if (routine == kInterrupt) return SameLetters(word, "retfie");
  return SameLetters(word, "return") || SameLetters(word, "retlw");
}

// Calls `take(line, has_end)` for each line of `text`, without its LF.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      take(text, false);
      return;
    }
    take(text.substr(0, lf), true);
    text.remove_prefix(lf + 1);
  }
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
  ForEachLine(text, [this](std::string_view line, bool) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view name =
        asm_ ? AsmRoutineName(line) : CRoutineName(line);
    if (name.empty()) return;
    const int next = static_cast<int>(routines_.size()) + kInterrupt + 1;
    routines_.emplace(std::string(name), next);
  });
}

int RoutineTagger::RoutineAt(std::string_view line) const {
  if (asm_ && AsmInterruptStart(line)) return kInterrupt;
  const std::string_view name =
      asm_ ? AsmRoutineName(line) : CRoutineName(line);
  if (name.empty()) return kOutside;
  const auto found = routines_.find(std::string(name));
  return found == routines_.end() ? kOutside : found->second;
}

std::string RoutineTagger::Tag(std::string_view text) const {
  std::string tagged;
  tagged.reserve(text.size() + text.size() / 8 + 16);
  int routine = kOutside;
  ForEachLine(text, [&](std::string_view line, bool has_end) {
    if (has_end && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const int starts = RoutineAt(line); starts != kOutside) {
      routine = starts;
    }
    if (routine != kOutside) tagged += std::to_string(routine);
    tagged += kTagEnd;
    tagged += line;
    if (has_end) tagged += '\n';
    if (routine != kOutside && RoutineEnd(asm_, routine, line)) {
      routine = kOutside;
    }
  });
  return tagged;
}

std::string Untag(std::string_view tagged) {
  std::string text;
  text.reserve(tagged.size());
  ForEachLine(tagged, [&](std::string_view line, bool has_end) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
      ++digits;
    }
    if (digits < line.size() && line[digits] == kTagEnd) {
      line.remove_prefix(digits + 1);
    }
    text += line;
    if (has_end) text += '\n';
  });
  return text;
}

}  // namespace brisk
