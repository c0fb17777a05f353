/*
 * Looks after variables that an Asm text declares relative to VARSTART when its skeleton changes.
 * WithVarstartKept puts a dropped VARSTART definition back into a new skeleton, and
 * VariableAddressWarnings looks in a merged text for user variables that share an address with
 * generated ones. Both work line by line and tell generated lines from the user's by their
 * compared form, so a change in spacing does not make a generated line the user's. The small
 * readers above them handle comments, whole names, numbers and the radix in force; nothing is
 * remembered between calls.
 */
#include "regen/asm_variables.h"

#include <map>
#include <optional>
#include <set>

#include "codegen/asm_target.h"
#include "codegen/generate_text.h"
#include "regen/source_lines.h"
#include "regen/three_way_merge.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

constexpr std::string_view kVarstart = ASM_CodeGenTarget::kVariablesStart;

// The code of an Asm line: without its comment and line end.
std::string_view Code(std::string_view line) {
  line = WithoutLineEnd(line);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    // A comment marker inside double quotes is part of a string, so it does not end the code.
    if (!quoted &&
        line.substr(i).starts_with(ASM_CodeGenTarget::kCommentMarker)) {
      return line.substr(0, i);
    }
  }
  return line;
}

// The label has to match in exact case, while the operation may be written equ, EQU or any mix.
bool DefinesVarstart(std::string_view line) {
  return AsmLabel(line) == kVarstart &&
         EqualIgnoringAsciiCase(AsmOperation(line), "equ");
}

// Looks for the name as a whole word in the code part, so a mention in a comment does not count. A
// hit inside a longer name, such as VARSTART2, is passed over and the search goes on behind it.
bool UsesVarstart(std::string_view line) {
  const std::string_view code = Code(line);
  auto name_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_';
  };
  for (size_t at = code.find(kVarstart); at != std::string_view::npos;
       at = code.find(kVarstart, at + 1)) {
    const size_t after = at + kVarstart.size();
    if ((at == 0 || !name_char(code[at - 1])) &&
        (after == code.size() || !name_char(code[after]))) {
      return true;
    }
  }
  return false;
}

std::optional<long> Digits(std::string_view digits, int radix) {
  // The limit counts digits in every radix, leading zeros included: nine binary digits give
  // nullopt even when their value is small.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  long value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // One digit outside the radix refuses the whole number, so an 8 or 9 in an octal number gives
    // nullopt instead of a value cut short.
    if (d < 0 || d >= radix) return std::nullopt;
    value = value * radix + d;
  }
  return value;
}

// An MPASM number, as described in the header.
std::optional<long> Number(std::string_view text, int radix) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return Digits(text.substr(2), 16);
  }
  // The size test demands at least one character between the quotes. For H'1F' the size is 5, the
  // inner text is the 2 characters from index 2, and the result is 1 * 16 + 15 = 31.
  if (text.size() > 3 && text[1] == '\'' && text.back() == '\'') {
    const std::string_view inner = text.substr(2, text.size() - 3);
    switch (text[0]) {
      case 'h':
      case 'H':
        return Digits(inner, 16);
      case 'd':
      case 'D':
        return Digits(inner, 10);
      case 'b':
      case 'B':
        return Digits(inner, 2);
      case 'o':
      case 'O':
        return Digits(inner, 8);
      default:
        return std::nullopt;
    }
  }
  if (text.size() > 1 && text[0] == '.') return Digits(text.substr(1), 10);
  // A number with a trailing h must start with a decimal digit, which keeps it apart from a name:
  // 1Fh is 31, while Fh falls through to the plain reading and fails on the h.
  if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H') &&
      text[0] >= '0' && text[0] <= '9') {
    return Digits(text.substr(0, text.size() - 1), 16);
  }
  return Digits(text, radix);
}

// The radix that a "radix" or "list r=" line sets, 0 for any other line.
int RadixSet(std::string_view line) {
  const std::string_view op = AsmOperation(line);
  if (!EqualIgnoringAsciiCase(op, "radix") &&
      !EqualIgnoringAsciiCase(op, "list"))
    return 0;
  const std::string_view code = Code(line);
  const auto radix_of = [](std::string_view word) {
    if (EqualIgnoringAsciiCase(word, "hex")) return 16;
    if (EqualIgnoringAsciiCase(word, "dec")) return 10;
    if (EqualIgnoringAsciiCase(word, "oct")) return 8;
    // An unknown word gives 0, which callers take as "no change", so the radix set earlier stays
    // in force.
    return 0;
  };
  const std::string_view rest = code.substr(code.find(op) + op.size());
  if (EqualIgnoringAsciiCase(op, "radix")) return radix_of(FirstWord(rest));
  if (!EqualIgnoringAsciiCase(op, "list")) return 0;
  // Blanks are dropped first so that "r = dec" and "r=dec" read alike.
  std::string unspaced;
  for (char c : rest) {
    if (c != ' ' && c != '\t') unspaced += c;
  }
  for (size_t at = 0; at < unspaced.size(); ++at) {
    // The r must open an option, at the start or right after a comma, so that an option whose name
    // merely ends in r is not taken. In "p=16c84,r=dec" the match is at index 8 and the value
    // "dec" runs to the end, which gives 10.
    if ((at == 0 || unspaced[at - 1] == ',') && at + 2 <= unspaced.size() &&
        (unspaced[at] == 'r' || unspaced[at] == 'R') &&
        unspaced[at + 1] == '=') {
      const size_t end = unspaced.find(',', at);
      return radix_of(std::string_view(unspaced).substr(
          at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
    }
  }
  return 0;
}

struct Variable {
  std::string name;
  // Counted from VARSTART, not an absolute address.
  long offset = 0;
  std::string compared;  // the line as the merge compares it
};

// "NAME equ VARSTART" or "NAME equ VARSTART+N": the variable, or nullopt.
std::optional<Variable> VariableOf(std::string_view line, int radix) {
  const std::string_view label = AsmLabel(line);
  if (label.empty() || label == kVarstart ||
      !EqualIgnoringAsciiCase(AsmOperation(line), "equ")) {
    return std::nullopt;
  }
  std::string_view code = Code(line);
  // The line is known to be a label followed by equ, so the first e or E behind the label starts
  // the operation, and skipping three characters reaches the expression.
  const size_t equ = code.find_first_of("eE", label.size());
  std::string expression;
  for (char c : code.substr(equ + 3)) {
    if (c != ' ' && c != '\t') expression += c;
  }
  // Anything not built on VARSTART, such as a plain 0x0d, is no variable here, because its place
  // relative to the others is not worked out.
  if (expression.substr(0, kVarstart.size()) != kVarstart) return std::nullopt;
  Variable v;
  v.name = label;
  v.compared = ComparedLine(line);
  const std::string_view rest =
      std::string_view(expression).substr(kVarstart.size());
  if (rest.empty()) return v;
  // After the name there may be nothing, which means offset 0, or a plus sign. This also turns
  // away longer names such as VARSTART2, and differences such as VARSTART-1.
  if (rest.front() != '+') return std::nullopt;
  const std::optional<long> offset = Number(rest.substr(1), radix);
  if (!offset) return std::nullopt;
  v.offset = *offset;
  return v;
}

std::string Address(long offset) {
  return std::string(kVarstart) + "+0x" +
         HexDigits(static_cast<uint64_t>(offset), 2);
}

}  // namespace

std::string WithVarstartKept(std::string_view base, std::string_view file,
                             std::string_view skeleton) {
  // The plain search saves splitting the skeleton when no later line starts with the name. A hit
  // is not yet proof of a definition, so the lines are then checked one by one.
  if (skeleton.find("\n" + std::string(kVarstart)) != std::string_view::npos) {
    for (std::string_view line : SplitLines(skeleton)) {
      if (DefinesVarstart(line)) return std::string(skeleton);
    }
  }
  const std::vector<std::string_view> base_lines = SplitLines(base);
  std::string_view varstart;
  std::string_view hint;
  for (size_t i = 0; i < base_lines.size() && varstart.empty(); ++i) {
    if (DefinesVarstart(base_lines[i])) {
      varstart = base_lines[i];
      // The line above is taken along if it is the generated hint. Otherwise hint stays empty and
      // adds nothing to the result.
      if (i > 0 &&
          WithoutLineEnd(base_lines[i - 1]).ends_with(kVarStartComment)) {
        hint = base_lines[i - 1];
      }
    }
  }
  if (varstart.empty()) return std::string(skeleton);
  std::set<std::string> generated;
  for (std::string_view line : base_lines) generated.insert(ComparedLine(line));
  const std::vector<std::string_view> skeleton_lines = SplitLines(skeleton);
  bool defined = false;
  bool used = false;
  for (std::string_view line : SplitLines(file)) {
    // The definition itself is not counted as a use, so a user who merely changed its address does
    // not cause it to be put back.
    if (DefinesVarstart(line)) {
      defined = true;
    } else if (UsesVarstart(line) && !generated.contains(ComparedLine(line))) {
      used = true;
    }
  }
  // Without a definition in the file the user has removed it, and without a use of the user's own
  // nothing depends on it; in both cases the skeleton stands as it is.
  if (!defined || !used) return std::string(skeleton);
  std::string kept;
  bool placed = false;
  for (std::string_view line : skeleton_lines) {
    // Goes before the first globals comment and nowhere else, so the definition is not repeated if
    // that comment occurs again. A skeleton without the comment is returned unchanged.
    if (!placed && WithoutLineEnd(line).ends_with(kGlobalsComment)) {
      kept += hint;
      kept += varstart;
      placed = true;
    }
    kept += line;
  }
  return placed ? kept : std::string(skeleton);
}

std::vector<std::string> VariableAddressWarnings(std::string_view merged,
                                                 std::string_view skeleton) {
  // The key is the line as the merge compares it, so a generated declaration that the user altered
  // in the merged text counts as the user's.
  std::map<std::string, Variable> declared;  // by compared line
  int radix = 16;
  for (std::string_view line : SplitLines(skeleton)) {
    if (const int r = RadixSet(line)) radix = r;
    if (line.find(kVarstart) == std::string_view::npos) continue;
    if (std::optional<Variable> v = VariableOf(line, radix)) {
      declared.emplace(v->compared, *v);
    }
  }
  std::map<long, std::string> generated;  // offset to name
  std::vector<Variable> users;
  std::set<long> taken;
  // The merged text is read from its top again, so a radix left over from the skeleton must not
  // carry over.
  radix = 16;
  bool in_conflict = false;
  for (std::string_view line : SplitLines(merged)) {
    const std::string_view bare = WithoutLineEnd(line);
    // Everything from the start marker to the end marker is skipped, radix lines included, because
    // it is not settled which side will stay.
    if (bare == kConflictStart) in_conflict = true;
    if (in_conflict) {
      if (bare == kConflictEnd) in_conflict = false;
      continue;
    }
    if (const int r = RadixSet(line)) radix = r;
    if (line.find(kVarstart) == std::string_view::npos) continue;
    std::optional<Variable> v = VariableOf(line, radix);
    if (!v) continue;
    // Recorded for generated and user variables alike, so that the address proposed later is free
    // of both.
    taken.insert(v->offset);
    if (const auto found = declared.find(v->compared);
        found != declared.end()) {
      generated.emplace(found->second.offset, found->second.name);
    } else {
      users.push_back(std::move(*v));
    }
  }
  std::vector<std::string> warnings;
  long free = 0;
  for (const Variable& v : users) {
    const auto clash = generated.find(v.offset);
    // Two user variables that share an address with each other, but not with a generated one, get
    // no warning.
    if (clash == generated.end()) continue;
    while (taken.contains(free)) ++free;
    // A proposed address counts as taken from here on. With generated variables at 0, 1 and 2 and
    // the user's at 1, 2 and 3, the first clash is sent to 4 and the second to 5.
    taken.insert(free);
    warnings.push_back("The variable " + v.name + " (" + Address(v.offset) +
                       ") of your file takes the address of the generated "
                       "variable " +
                       clash->second +
                       ", which the generated code writes to: move it to " +
                       Address(free) + ", the first free address.");
  }
  return warnings;
}

}  // namespace brisk
