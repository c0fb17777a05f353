#include "regen/routine_layout.h"

#include <array>
#include <map>

#include "regen/source_lines.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

constexpr size_t kNoLine = static_cast<size_t>(-1);

bool Fail(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return false;
}

// `code` without blanks: how a header is compared, spacing aside.
std::string Unspaced(std::string_view code) {
  std::string out;
  for (char c : code) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  }
  return out;
}

bool HoldsWord(std::string_view code, std::string_view name) {
  auto name_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_';
  };
  for (size_t at = code.find(name); at != std::string_view::npos;
       at = code.find(name, at + 1)) {
    const bool starts = at == 0 || !name_char(code[at - 1]);
    const size_t after = at + name.size();
    const bool ends = after == code.size() || !name_char(code[after]);
    if (starts && ends) return true;
  }
  return false;
}

// Conditionals that must open and close within one piece: +1 for an
// opening line, -1 for a closing one, 0 for any other.
int CConditional(const CLine& line) {
  const std::string_view d = CDirective(line);
  if (d == "if" || d == "ifdef" || d == "ifndef") return 1;
  if (d == "endif") return -1;
  return 0;
}

// What an Asm line does, as far as the layout asks: its operation, read
// once for each line.
enum class AsmOp {
  kNone,       // no operation (a label alone, a comment, a blank line)
  kReturn,     // return, retlw: the end of a handler or task
  kRetfie,     // the end of the interrupt routine
  kGoto,       // an exit that is no return
  kEnd,        // END
  kOrg,        // org: the interrupt routine's start, or order-sensitive
  kOpens,      // if, ifdef, ifndef, macro, while, cblock
  kCloses,     // endif, endm, endw, endc
  kDirective,  // any other directive that the order of the file matters to
  kOther,      // an instruction
};

AsmOp Classify(std::string_view op) {
  if (op.empty()) return AsmOp::kNone;
  if (op.size() > 9) return AsmOp::kOther;
  char lower[10];
  for (size_t i = 0; i < op.size(); ++i) {
    const char c = op[i];
    lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::string_view word(lower, op.size());
  static constexpr std::pair<std::string_view, AsmOp> kOps[] = {
      {"return", AsmOp::kReturn},
      {"retlw", AsmOp::kReturn},
      {"retfie", AsmOp::kRetfie},
      {"goto", AsmOp::kGoto},
      {"end", AsmOp::kEnd},
      {"org", AsmOp::kOrg},
      {"if", AsmOp::kOpens},
      {"ifdef", AsmOp::kOpens},
      {"ifndef", AsmOp::kOpens},
      {"macro", AsmOp::kOpens},
      {"while", AsmOp::kOpens},
      {"cblock", AsmOp::kOpens},
      {"endif", AsmOp::kCloses},
      {"endm", AsmOp::kCloses},
      {"endw", AsmOp::kCloses},
      {"endc", AsmOp::kCloses},
      {"equ", AsmOp::kDirective},
      {"set", AsmOp::kDirective},
      {"variable", AsmOp::kDirective},
      {"constant", AsmOp::kDirective},
      {"radix", AsmOp::kDirective},
      {"list", AsmOp::kDirective},
      {"processor", AsmOp::kDirective},
      {"include", AsmOp::kDirective},
      {"#include", AsmOp::kDirective},
      {"#define", AsmOp::kDirective},
      {"#undefine", AsmOp::kDirective},
      {"else", AsmOp::kDirective},
  };
  // Most operations are instructions that no entry starts like.
  if (std::string_view("cegilmoprsvw#").find(word[0]) ==
      std::string_view::npos) {
    return AsmOp::kOther;
  }
  for (const auto& [name, kind] : kOps) {
    if (name.size() == word.size() && name == word) return kind;
  }
  return AsmOp::kOther;
}

struct AsmInfo {
  std::string_view routine;  // the label of a line that holds it alone
  AsmOp op = AsmOp::kNone;
  bool interrupt_start = false;
};

std::vector<AsmInfo> ScanAsm(const std::vector<std::string_view>& lines) {
  std::vector<AsmInfo> infos(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    AsmInfo& info = infos[i];
    info.routine = AsmRoutineName(line);
    info.op = Classify(AsmOperation(line));
    // END in the label's column.
    if (info.op == AsmOp::kNone &&
        EqualIgnoringAsciiCase(info.routine, "end")) {
      info.op = AsmOp::kEnd;
    }
    info.interrupt_start = info.op == AsmOp::kOrg && AsmInterruptStart(line);
  }
  return infos;
}

int AsmConditional(const AsmInfo& info) {
  if (info.op == AsmOp::kOpens) return 1;
  if (info.op == AsmOp::kCloses) return -1;
  return 0;
}

// The name that an Asm "#define NAME ..." line defines, "" for any other.
std::string_view AsmDefine(std::string_view line) {
  line = WithoutLineEnd(line);
  const std::string_view op = AsmOperation(line);
  if (!EqualIgnoringAsciiCase(op, "#define")) return {};
  return FirstWord(line.substr(line.find(op) + op.size()));
}

// Where the Asm routines of `lines` start, and where its END stands.
struct AsmStarts {
  std::vector<std::pair<size_t, std::string>> starts;  // line, name
  size_t end_line = kNoLine;
};

AsmStarts FindAsmStarts(const std::vector<AsmInfo>& infos,
                        const RoutineNames& names, const RoutineNames& added) {
  enum class Core { kNone, kStub, kInterrupt } core = Core::kNone;
  const bool has_interrupt = names.contains(kAsmInterruptName);
  AsmStarts found;
  for (size_t i = 0; i < infos.size(); ++i) {
    const AsmInfo& info = infos[i];
    if (found.end_line == kNoLine && info.op == AsmOp::kEnd) {
      found.end_line = i;
    }
    if (core == Core::kStub && info.op == AsmOp::kReturn) {
      core = Core::kNone;
      continue;
    }
    if (core == Core::kInterrupt && info.op == AsmOp::kRetfie) {
      core = Core::kNone;
      continue;
    }
    std::string name;
    Core opens = Core::kStub;
    if (has_interrupt && info.interrupt_start) {
      name = kAsmInterruptName;
      opens = Core::kInterrupt;
    } else if (!info.routine.empty() && names.contains(info.routine)) {
      name = info.routine;
      // The main routine has no return: what follows it is outside it.
      if (name == "main") opens = Core::kNone;
    } else {
      continue;
    }
    // Only a label of a routine that the skeleton adds may be a label of
    // the routine it stands in; any other ends that one (which then runs on
    // into it).
    if (core != Core::kNone && added.contains(name)) continue;
    found.starts.emplace_back(i, name);
    core = opens;
  }
  return found;
}

// The lines of `layout` from `from` to `to` balance their conditionals.
template <typename Conditional>
bool Balanced(size_t from, size_t to, Conditional conditional) {
  int open = 0;
  for (size_t i = from; i < to; ++i) {
    open += conditional(i);
    if (open < 0) return false;
  }
  return open == 0;
}

}  // namespace

std::string_view RoutineLayout::Text(size_t from, size_t to) const {
  if (from >= to || from >= lines.size()) return {};
  const char* start = lines[from].data();
  const std::string_view last = lines[to - 1];
  return std::string_view(
      start, static_cast<size_t>(last.data() + last.size() - start));
}

int RoutineLayout::Find(std::string_view name) const {
  for (size_t i = 0; i < routines.size(); ++i) {
    if (routines[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view RoutineLayout::RoleLine(const RoutinePiece& piece) const {
  if (piece.header == piece.first) return {};
  return lines[piece.header - 1];
}

RoutineNames GeneratedRoutineNames(std::string_view generated,
                                   OutputLanguage language) {
  RoutineNames names;
  const std::vector<std::string_view> lines = SplitLines(generated);
  if (language == OutputLanguage::kAsm) {
    for (std::string_view line : lines) {
      if (AsmInterruptStart(line)) {
        names.emplace(kAsmInterruptName);
      } else if (const std::string_view name = AsmRoutineName(line);
                 !name.empty()) {
        names.emplace(name);
      }
    }
    return names;
  }
  const std::vector<CLine> scanned = ScanC(lines);
  for (const CLine& line : scanned) {
    if (line.depth_before != 0) continue;
    if (const std::string_view name = CRoutineName(line.code); !name.empty()) {
      names.emplace(name);
    }
  }
  return names;
}

std::optional<RoutineLayout> LayOutRoutines(std::string_view text,
                                            OutputLanguage language,
                                            const RoutineNames& names,
                                            const RoutineNames& added,
                                            std::string* why) {
  RoutineLayout layout;
  layout.lines = SplitLines(text);
  const std::vector<std::string_view>& lines = layout.lines;
  const size_t count = lines.size();
  const bool asm_file = language == OutputLanguage::kAsm;

  std::vector<std::pair<size_t, std::string>> starts;
  std::vector<CLine> c_lines;
  std::vector<AsmInfo> asm_lines;
  // The line each routine's header needs its leading comments to follow:
  // in C the previous routine's closing brace.
  std::vector<size_t> ends;
  if (asm_file) {
    asm_lines = ScanAsm(lines);
    const AsmStarts found = FindAsmStarts(asm_lines, names, added);
    starts = found.starts;
    layout.tail_start = found.end_line == kNoLine ? count : found.end_line;
    for (const auto& start : starts) {
      if (start.first > layout.tail_start) {
        Fail(why, "the routine " + start.second + " stands after the END");
        return std::nullopt;
      }
    }
  } else {
    c_lines = ScanC(lines);
    layout.tail_start = count;
    for (size_t i = 0; i < count; ++i) {
      const std::string_view name = CRoutineName(c_lines[i].code);
      if (name.empty() || !names.contains(name)) continue;
      if (c_lines[i].depth_before != 0) {
        Fail(why, "the header of " + std::string(name) + " is inside braces");
        return std::nullopt;
      }
      starts.emplace_back(i, std::string(name));
    }
  }
  for (size_t s = 0; s < starts.size(); ++s) {
    for (size_t t = s + 1; t < starts.size(); ++t) {
      if (starts[s].second == starts[t].second) {
        Fail(why, "two routines are called " + starts[s].second);
        return std::nullopt;
      }
    }
  }

  // C: each routine's closing brace, before the next routine's header.
  if (!asm_file) {
    for (size_t s = 0; s < starts.size(); ++s) {
      const size_t header = starts[s].first;
      const size_t limit = s + 1 < starts.size() ? starts[s + 1].first : count;
      size_t end = kNoLine;
      for (size_t j = header; j < limit; ++j) {
        if (c_lines[j].depth_low < 0) break;
        if (c_lines[j].depth_peak > 0 && c_lines[j].depth_after == 0) {
          end = j;
          break;
        }
      }
      if (end == kNoLine) {
        Fail(why, "the braces of " + starts[s].second + " do not close");
        return std::nullopt;
      }
      ends.push_back(end);
    }
  }

  for (size_t s = 0; s < starts.size(); ++s) {
    RoutinePiece piece;
    piece.name = starts[s].second;
    piece.header = starts[s].first;
    // The comment lines directly above the header, after whatever came
    // before: the previous routine's end, or its header.
    const size_t floor =
        s == 0 ? 0 : (asm_file ? starts[s - 1].first : ends[s - 1]) + 1;
    size_t first = piece.header;
    while (first > floor) {
      const bool comment = asm_file ? AsmCommentOnly(lines[first - 1])
                                    : c_lines[first - 1].comment_only &&
                                          c_lines[first - 1].depth_before == 0;
      if (!comment) break;
      --first;
    }
    piece.first = first;
    layout.routines.push_back(std::move(piece));
  }
  for (size_t s = 0; s < layout.routines.size(); ++s) {
    layout.routines[s].end = s + 1 < layout.routines.size()
                                 ? layout.routines[s + 1].first
                                 : layout.tail_start;
  }
  layout.head_end =
      layout.routines.empty() ? layout.tail_start : layout.routines[0].first;

  // What each piece depends on, and whether its conditionals close in it.
  const auto conditional = [&](size_t i) {
    return asm_file ? AsmConditional(asm_lines[i]) : CConditional(c_lines[i]);
  };
  if (!Balanced(0, layout.head_end, conditional) ||
      !Balanced(layout.tail_start, count, conditional)) {
    Fail(why, "a conditional opens and closes in different places");
    return std::nullopt;
  }
  for (size_t s = 0; s < layout.routines.size(); ++s) {
    RoutinePiece& piece = layout.routines[s];
    if (!Balanced(piece.first, piece.end, conditional)) {
      Fail(why, "a conditional of " + piece.name + " closes elsewhere");
      return std::nullopt;
    }
    if (asm_file) {
      AsmOp last = AsmOp::kNone;
      for (size_t i = piece.header + 1; i < piece.end; ++i) {
        const AsmOp op = asm_lines[i].op;
        if (op == AsmOp::kOrg || op == AsmOp::kOpens || op == AsmOp::kCloses ||
            op == AsmOp::kDirective) {
          piece.movable = false;
        }
        if (op != AsmOp::kNone) last = op;
      }
      piece.falls_through = last != AsmOp::kReturn && last != AsmOp::kRetfie &&
                            last != AsmOp::kGoto;
      continue;
    }
    for (size_t i = piece.first; i < piece.end; ++i) {
      const CLine& line = c_lines[i];
      const bool code_after_end =
          i > ends[s] && !line.comment_only && !IsBlankLine(line.code);
      if (line.preprocessor || code_after_end) piece.movable = false;
    }
  }
  return layout;
}

std::map<std::string, std::vector<Definition>, std::less<>> DefinitionsOf(
    std::string_view text, OutputLanguage language, const RoutineNames& wanted,
    const RoutineNames& names) {
  std::map<std::string, std::vector<Definition>, std::less<>> found;
  for (const std::string& name : wanted) found[name];
  if (wanted.empty()) return found;
  const std::vector<std::string_view> lines = SplitLines(text);
  const auto add = [&](const std::string& name, size_t i, bool stub_form) {
    Definition d;
    d.line = i;
    d.text = WithoutLineEnd(lines[i]);
    d.stub_form = stub_form;
    found[name].push_back(std::move(d));
  };
  if (language == OutputLanguage::kAsm) {
    const AsmStarts starts = FindAsmStarts(ScanAsm(lines), names, wanted);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string_view defined = AsmLabel(lines[i]);
      if (!wanted.contains(defined)) defined = AsmDefine(lines[i]);
      const auto name = wanted.find(defined);
      if (defined.empty() || name == wanted.end()) continue;
      bool stub_form = false;
      for (const auto& start : starts.starts) {
        stub_form = stub_form || (start.first == i && start.second == *name);
      }
      add(*name, i, stub_form);
    }
    return found;
  }
  const std::vector<CLine> scanned = ScanC(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    const CLine& line = scanned[i];
    if (line.depth_before != 0) continue;
    for (const std::string& name : wanted) {
      if (!HoldsWord(line.code, name)) continue;
      const std::string stub = "void" + name + "(void)";
      const std::string unspaced = Unspaced(line.code);
      if (unspaced == stub + ";") continue;
      add(name, i, unspaced == stub || unspaced == stub + "{");
    }
  }
  return found;
}

}  // namespace brisk
