/*
 * Reads single lines of C and assembler source for the code that compares and divides whole files.
 * One group reduces a line to the form in which differences of spacing do not count, another picks
 * out routine names, labels and operations by their position in the line. These look at one line
 * without context; only the C scan carries state, the open block comment and the brace depth, from
 * line to line, so it needs the lines in order from the start of the text. The names returned are
 * views into the caller's line and live no longer than its text.
 */
#include "regen/source_lines.h"

#include <algorithm>

#include "codegen/asm_target.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

// What starts a comment in assembler.
constexpr char kAsmComment = ASM_CodeGenTarget::kCommentMarker.front();

// Blanks as git's whitespace rules count them (isspace in the C locale,
// without the LF that ends a line).
bool IsSpace(char c) { return c != '\n' && IsAsciiSpace(c); }

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_';
}

// The identifier at the start of `s`, "" when there is none.
std::string_view Identifier(std::string_view s) {
  size_t end = 0;
  while (end < s.size() && IsNameChar(s[end])) ++end;
  if (end > 0 && s[0] >= '0' && s[0] <= '9') return {};
  return s.substr(0, end);
}

}  // namespace

// A run of blanks is held back until a further character follows, so it becomes one space inside
// or at the start of the line and vanishes at the end: "  a \t b \r\n" gives " a b". Indented and
// unindented lines therefore stay different.
void AppendComparedLine(std::string& out, std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  bool blank = false;
  for (char c : line) {
    if (IsSpace(c)) {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
}

std::string ComparedLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  AppendComparedLine(out, line);
  return out;
}

// Hashes without building the string. The loop must treat blanks exactly as AppendComparedLine
// does, or lines that compare equal would get different hashes.
size_t ComparedHash(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  // FNV-1a over the bytes of ComparedLine(line).
  size_t hash = static_cast<size_t>(14695981039346656037ull);
  const auto add = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= static_cast<size_t>(1099511628211ull);
  };
  bool blank = false;
  for (char c : line) {
    if (IsSpace(c)) {
      blank = true;
      continue;
    }
    if (blank) add(' ');
    blank = false;
    add(c);
  }
  return hash;
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsSpace(c) && c != '\n') return false;
  }
  return true;
}

std::string_view FirstWord(std::string_view line) {
  line = TrimBlanksStart(WithoutLineEnd(line));
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != kAsmComment)
    ++end;
  return line.substr(0, end);
}

// A ';' anywhere in the line, even in a trailing comment, rules it out, which keeps prototypes and
// calls from passing as headers. "void  task1 (void) {" gives "task1"; the brace is not required.
std::string_view CRoutineName(std::string_view code) {
  code = TrimBlanksStart(WithoutLineEnd(code));
  if (Identifier(code) != "void") return {};
  if (code.find(';') != std::string_view::npos) return {};
  std::string_view rest = code.substr(4);
  if (rest.empty() || !IsBlank(rest.front())) return {};
  rest = TrimBlanksStart(rest);
  const std::string_view name = Identifier(rest);
  if (name.empty()) return {};
  rest = TrimBlanksStart(rest.substr(name.size()));
  if (rest.empty() || rest.front() != '(') return {};
  return name;
}

// The label must start in the first column and have nothing but a comment after it: "task1: ;
// note" gives "task1", while "task1 nop" gives nothing.
std::string_view AsmRoutineName(std::string_view line) {
  line = WithoutLineEnd(line);
  if (line.empty() || IsBlank(line.front()) || line.front() == kAsmComment)
    return {};
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != kAsmComment &&
         line[end] != ':') {
    ++end;
  }
  const std::string_view name = line.substr(0, end);
  std::string_view rest = line.substr(end);
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  rest = TrimBlanksStart(TrimTrailing(rest, " \t\r"));
  if (!rest.empty() && rest.front() != kAsmComment) return {};
  if (name.substr(0, 6) == "brisk_") return {};
  return name;
}

bool AsmInterruptStart(std::string_view line) {
  // The blanks must go first, since the address is looked for org.size() characters from the start
  // of this view.
  line = TrimBlanksStart(WithoutLineEnd(line));
  const std::string_view org = FirstWord(line);
  if (!EqualIgnoringAsciiCase(org, "org")) return false;
  const std::string_view address = FirstWord(line.substr(org.size()));
  return address == "4" || EqualIgnoringAsciiCase(address, "0x4") ||
         EqualIgnoringAsciiCase(address, "0x04") ||
         EqualIgnoringAsciiCase(address, "h'4'") ||
         EqualIgnoringAsciiCase(address, "h'04'");
}

// Unlike AsmRoutineName, this accepts a label with an operation behind it and the "brisk_" labels.
// A '#' in the first column starts no label, so AsmOperation returns that word as the operation.
std::string_view AsmLabel(std::string_view line) {
  line = WithoutLineEnd(line);
  if (line.empty() || IsBlank(line.front()) || line.front() == kAsmComment ||
      line.front() == '#') {
    return {};
  }
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != kAsmComment &&
         line[end] != ':') {
    ++end;
  }
  return line.substr(0, end);
}

std::string_view AsmOperation(std::string_view line) {
  line = WithoutLineEnd(line);
  const std::string_view label = AsmLabel(line);
  std::string_view rest = line.substr(label.size());
  if (!label.empty() && !rest.empty() && rest.front() == ':') {
    rest.remove_prefix(1);
  }
  return FirstWord(rest);
}

bool AsmCommentOnly(std::string_view line) {
  line = TrimBlanksStart(WithoutLineEnd(line));
  return !line.empty() && line.front() == kAsmComment;
}

// Depth is not clamped, so surplus closing braces take it below zero. The low and peak values show
// what the end values hide: "} else {" at depth 1 ends at 1 again, but has a low of 0.
std::vector<CLine> ScanC(const std::vector<std::string_view>& lines) {
  std::vector<CLine> scanned;
  scanned.reserve(lines.size());
  bool in_comment = false;
  int depth = 0;
  for (std::string_view raw : lines) {
    const std::string_view line = WithoutLineEnd(raw);
    CLine c;
    c.depth_before = c.depth_peak = c.depth_low = depth;
    c.in_comment = in_comment;
    c.code.reserve(line.size());
    bool comment = in_comment;
    bool code = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (in_comment) {
        if (ch == '*' && i + 1 < line.size() && line[i + 1] == '/') {
          in_comment = false;
          ++i;
          c.code += ' ';
        }
        continue;
      }
      if (ch == '/' && i + 1 < line.size() && line[i + 1] == '/') {
        comment = true;
        break;
      }
      if (ch == '/' && i + 1 < line.size() && line[i + 1] == '*') {
        comment = in_comment = true;
        ++i;
        continue;
      }
      if (ch == '"' || ch == '\'') {
        // A literal runs to its unescaped quote, or to the end of the line.
        const size_t start = i;
        for (++i; i < line.size() && line[i] != ch; ++i) {
          if (line[i] == '\\') ++i;
        }
        // Literals are copied whole, so braces and comment markers inside them do not count. In an
        // unclosed literal i may have passed the end of the line, and substr cuts the length to
        // what is there.
        c.code.append(line.substr(start, i + 1 - start));
        code = true;
        continue;
      }
      if (ch == '{') c.depth_peak = std::max(c.depth_peak, ++depth);
      if (ch == '}') c.depth_low = std::min(c.depth_low, --depth);
      if (!IsBlank(ch)) code = true;
      c.code += ch;
    }
    c.depth_after = depth;
    // A blank line inside a block comment counts as comment only, as the comment was open when the
    // line began; a blank line elsewhere does not.
    c.comment_only = comment && !code;
    const std::string_view trimmed = TrimBlanksStart(c.code);
    c.preprocessor = !trimmed.empty() && trimmed.front() == '#';
    scanned.push_back(std::move(c));
  }
  return scanned;
}

std::string_view CDirective(const CLine& line) {
  if (!line.preprocessor) return {};
  std::string_view rest = TrimBlanksStart(line.code);
  // Drops the '#', so that "#  define X" gives "define".
  rest.remove_prefix(1);
  return Identifier(TrimBlanksStart(rest));
}

}  // namespace brisk
