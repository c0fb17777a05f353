#include "testing/regeneration_scenario.h"

#include <algorithm>
#include <array>
#include <set>

#include "codegen/generate_text.h"
#include "regen/regenerate.h"
#include "regen/regeneration_plan.h"

namespace brisk {
namespace {

// Few enough that the roles share names now and then (a task that is also
// a handler gets one stub), many enough that tasks come and go.
constexpr std::array<const char*, 10> kNames = {
    "readKeys", "updateDisplay", "blink",   "beep",   "scan",
    "motor",    "serial",        "eeWrite", "extInt", "portChange"};
constexpr std::array<int32_t, 5> kPeriods = {10000, 50000, 2500, 1000, 200000};

const char* Pick(const Chooser& choose) {
  return kNames[choose(kNames.size())];
}

int TaskCount(const ProjectSettings& s) {
  int n = 0;
  while (n < kTaskSlots && !s.Tasks[n].Empty()) ++n;
  return n;
}

ProjectSettings RandomSettings(const Chooser& choose) {
  ProjectSettings s;
  s.Language = choose(2) == 0 ? OutputLanguage::kC : OutputLanguage::kAsm;
  s.UseInterrupt = choose(4) != 0;
  s.UseTask = choose(3) != 0;
  s.SaveContext = choose(2);
  s.PullUp = choose(2);
  s.GIE = choose(2);
  s.EEIE = choose(2);
  s.T0IE = choose(3) != 0;
  s.INTE = choose(2);
  s.RBIE = choose(2);
  if (choose(2) == 0) s.EEIE_Handler = Pick(choose);
  if (choose(2) == 0) s.INTE_Handler = Pick(choose);
  if (choose(2) == 0) s.RBIE_Handler = Pick(choose);
  s.PSA = choose(6) == 0;
  s.PS = static_cast<int16_t>(choose(8));
  s.PortA = static_cast<int16_t>(choose(32));
  s.PortB = static_cast<int16_t>(choose(256));
  for (int k = 0; k < kTimerCount; ++k) {
    s.TimerHandler[k] = choose(2) == 0 ? Pick(choose) : "";
    s.TimerPeriod[k] = kPeriods[choose(kPeriods.size())];
  }
  const int tasks = static_cast<int>(choose(7));
  for (int t = 0; t < tasks; ++t) s.Tasks[t] = Pick(choose);
  return s;
}

void ChangeOnce(ProjectSettings& s, const Chooser& choose) {
  const int tasks = TaskCount(s);
  switch (choose(14)) {
    case 0:  // a task added
      if (tasks < kTaskSlots) s.Tasks[tasks] = Pick(choose);
      break;
    case 1:  // a task removed: the later ones move up
      if (tasks > 0) {
        for (int t = static_cast<int>(choose(tasks)); t + 1 < kTaskSlots; ++t) {
          s.Tasks[t] = s.Tasks[t + 1];
        }
        s.Tasks[kTaskSlots - 1] = "";
      }
      break;
    case 2:  // a task renamed
      if (tasks > 0) s.Tasks[choose(tasks)] = Pick(choose);
      break;
    case 3:  // two tasks swapped
      if (tasks > 1) std::swap(s.Tasks[choose(tasks)], s.Tasks[choose(tasks)]);
      break;
    case 4:
      s.UseTask = !s.UseTask;
      break;
    case 5:
      s.UseInterrupt = !s.UseInterrupt;
      break;
    case 6: {
      int32_t* flags[] = {&s.EEIE, &s.T0IE, &s.INTE, &s.RBIE};
      int32_t& flag = *flags[choose(4)];
      flag = !flag;
      break;
    }
    case 7: {
      std::string* names[] = {&s.EEIE_Handler, &s.T0IE_Handler, &s.INTE_Handler,
                              &s.RBIE_Handler};
      *names[choose(4)] = Pick(choose);
      break;
    }
    case 8: {
      std::string& name = s.TimerHandler[choose(kTimerCount)];
      name = name.empty() ? Pick(choose) : "";
      break;
    }
    case 9:
      s.TimerPeriod[choose(kTimerCount)] = kPeriods[choose(kPeriods.size())];
      break;
    case 10:
      s.PSA = !s.PSA;
      break;
    case 11:
      s.PS = static_cast<int16_t>(choose(8));
      break;
    case 12:
      s.SaveContext = !s.SaveContext;
      s.PullUp = choose(2);
      s.PortB = static_cast<int16_t>(choose(256));
      break;
    default:  // now and then the other language
      if (choose(3) == 0) {
        s.Language = s.Language == OutputLanguage::kAsm ? OutputLanguage::kC
                                                        : OutputLanguage::kAsm;
      }
      break;
  }
}

std::string Generated(const ProjectSettings& s) {
  std::string out;
  GenerateText(s, out);
  return out;
}

// Lines without their line ends (every CR before the LF dropped).
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

bool IsUserLine(std::string_view line) {
  const size_t at = line.find("user_");
  return at != std::string_view::npos && at + 5 < line.size() &&
         line[at + 5] >= '0' && line[at + 5] <= '9';
}

// The user's code in the file: a call, an instruction, a routine of its own.
std::vector<std::string> UserBlock(bool asm_file, int& counter,
                                   const Chooser& choose) {
  const std::string n = std::to_string(counter++);
  if (choose(6) != 0) {
    return {asm_file ? "\tnop ;user_" + n : "\tuser_" + n + "();"};
  }
  if (asm_file) {
    return {"user_" + n + "_routine", "\tmovlw D'" + n + "' ;user_" + n + "a",
            "\treturn"};
  }
  return {"void user_" + n + "_routine( void )", "{", "\tuser_" + n + "a();",
          "}"};
}

// A line as the merge compares it: runs of blanks as one, no trailing
// blanks.
std::string Normal(std::string_view line) {
  std::string out;
  bool blank = false;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The handler and task routines of a generated text (not the interrupt or
// main routine): from the comment lines above each header to its end line,
// one past it.
std::vector<std::pair<size_t, size_t>> StubBlocks(
    const std::vector<std::string>& lines, bool asm_file) {
  std::vector<std::pair<size_t, size_t>> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool header =
        asm_file ? !line.empty() && line[0] != '\t' && line[0] != ';' &&
                       line.find_first_of(" \t;:") == std::string::npos &&
                       line != "main" && !line.starts_with("brisk_")
                 : line.starts_with("void ") && line.ends_with("( void )") &&
                       line != "void main( void )" &&
                       line != "void interrupt( void )";
    if (!header) continue;
    size_t first = i;
    while (first > 0 && (lines[first - 1].starts_with("//") ||
                         lines[first - 1].starts_with("\t;"))) {
      --first;
    }
    const std::string end = asm_file ? "\treturn" : "}";
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (lines[j] == end) {
        blocks.emplace_back(first, j + 1);
        break;
      }
    }
  }
  return blocks;
}

// A routine the user wrote under a name the generator may later use: in
// the stub's own form, or (one time in three) in another.
std::vector<std::string> NamedRoutine(bool asm_file, const std::string& name,
                                      int& counter, const Chooser& choose) {
  const std::string n = std::to_string(counter++);
  const bool other = choose(3) == 0;
  if (asm_file) {
    if (other) return {name + "\tmovlw D'1' ;user_" + n, "\treturn"};
    return {name, "\tmovlw D'" + n + "' ;user_" + n, "\treturn"};
  }
  return {"void " + name + (other ? "( char user_" + n + " )" : "( void )"),
          "{", "\tuser_" + n + "();", "}"};
}

std::string EditRandomly(std::string_view generated, bool asm_file,
                         const Chooser& choose,
                         std::vector<std::string>& named) {
  std::vector<std::string> lines = Lines(generated);
  int counter = 0;
  bool retabbed = false;
  const uint32_t edits = choose(12);
  for (uint32_t e = 0; e < edits; ++e) {
    const uint32_t kind = choose(14);
    const std::vector<std::pair<size_t, size_t>> stubs =
        StubBlocks(lines, asm_file);
    if (kind < 5 || lines.empty()) {
      const std::vector<std::string> block =
          UserBlock(asm_file, counter, choose);
      const size_t at = choose(static_cast<uint32_t>(lines.size()) + 1);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                   block.begin(), block.end());
    } else if (kind < 7) {
      lines[choose(static_cast<uint32_t>(lines.size()))] =
          UserBlock(asm_file, counter, choose).front();
    } else if (kind < 9) {
      lines.erase(lines.begin() + choose(static_cast<uint32_t>(lines.size())));
    } else if (kind == 9 && stubs.size() >= 2) {
      // Two routines swapped by hand.
      const size_t a = choose(static_cast<uint32_t>(stubs.size()));
      const size_t b = choose(static_cast<uint32_t>(stubs.size()));
      if (a == b) continue;
      const auto [first, second] = std::minmax(stubs[a], stubs[b]);
      if (first.second > second.first) continue;
      std::vector<std::string> swapped(lines.begin(),
                                       lines.begin() + first.first);
      swapped.insert(swapped.end(), lines.begin() + second.first,
                     lines.begin() + second.second);
      swapped.insert(swapped.end(), lines.begin() + first.second,
                     lines.begin() + second.first);
      swapped.insert(swapped.end(), lines.begin() + first.first,
                     lines.begin() + first.second);
      swapped.insert(swapped.end(), lines.begin() + second.second, lines.end());
      lines = std::move(swapped);
    } else if (kind == 10 && !stubs.empty()) {
      // A comment of the user's above a routine's comments.
      const std::string n = std::to_string(counter++);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(
                                       stubs[choose(stubs.size())].first),
                   asm_file ? "\t;note user_" + n : "//note user_" + n);
    } else if (kind == 11) {
      // A routine of the user's under one of the generator's names,
      // between two routines or at the end.
      const std::string name = Pick(choose);
      const std::vector<std::string> block =
          NamedRoutine(asm_file, name, counter, choose);
      size_t at = lines.size();
      if (asm_file) {
        for (size_t i = 0; i < lines.size(); ++i) {
          if (lines[i] == "\tEND") at = i;
        }
      }
      if (!stubs.empty() && choose(2) == 0) {
        at = stubs[choose(stubs.size())].first;
      }
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                   block.begin(), block.end());
      named.push_back(name);
    } else if (kind == 12 && !retabbed && choose(3) == 0) {
      // The file through a formatter that turns tabs into spaces.
      for (std::string& line : lines) {
        std::string spaced;
        for (char c : line)
          spaced += c == '\t' ? std::string("    ") : std::string(1, c);
        line = spaced;
      }
      retabbed = true;
    }
  }
  const uint32_t ends = choose(4);  // CR LF (twice as likely), LF, mixed
  const bool final_end = choose(8) != 0;
  std::string file;
  for (size_t i = 0; i < lines.size(); ++i) {
    file += lines[i];
    if (i + 1 == lines.size() && !final_end) break;
    const bool lf = ends == 2 || (ends == 3 && choose(2) == 0);
    file += lf ? "\n" : "\r\n";
  }
  return file;
}

struct Range {
  int first;
  int last;  // inclusive; first > last for an empty body
  bool Holds(int i) const { return i >= first && i <= last; }
};

// Names of the routines that a generated text holds. The Asm interrupt
// routine, which has no label, is called "ORG 4".
std::set<std::string> RoutineNames(const std::vector<std::string>& lines,
                                   bool asm_file) {
  std::set<std::string> names;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!asm_file) {
      if (line.starts_with("void ") && line.ends_with("( void )") &&
          i + 1 < lines.size() && lines[i + 1] == "{") {
        names.insert(line.substr(5, line.size() - 5 - 8));
      }
    } else if (line == "\tORG 4") {
      names.insert("ORG 4");
    } else if (!line.empty() && i + 3 < lines.size() && lines[i + 1].empty() &&
               lines[i + 2].empty() && lines[i + 3] == "\treturn") {
      names.insert(line);
    }
  }
  return names;
}

// Where each routine's body stands in `lines`: in C the lines between
// "void NAME( void )" "{" and the next "}", in Asm between the label and the
// next return (between ORG 4 and retfie for the interrupt routine). A
// routine whose end does not come before the next routine has no body here.
std::vector<std::pair<std::string, Range>> Bodies(
    const std::vector<std::string>& lines, bool asm_file,
    const std::set<std::string>& names) {
  auto header = [&](size_t i) -> std::string {
    const std::string& line = lines[i];
    if (!asm_file) {
      if (line.starts_with("void ") && line.ends_with("( void )")) {
        std::string name = line.substr(5, line.size() - 5 - 8);
        if (names.contains(name)) return name;
      }
      return "";
    }
    if (Normal(line) == " ORG 4") return names.contains("ORG 4") ? "ORG 4" : "";
    return names.contains(line) ? line : "";
  };
  std::vector<std::pair<std::string, Range>> bodies;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string name = header(i);
    if (name.empty()) continue;
    size_t first = i + 1;
    if (!asm_file) {
      if (first >= lines.size() || lines[first] != "{") continue;
      ++first;
    }
    const std::string end = !asm_file         ? "}"
                            : name == "ORG 4" ? "\tretfie"
                                              : "\treturn";
    for (size_t j = first; j < lines.size(); ++j) {
      if (Normal(lines[j]) == Normal(end)) {
        bodies.push_back(
            {name, {static_cast<int>(first), static_cast<int>(j) - 1}});
        break;
      }
      if (!header(j).empty()) break;
    }
  }
  return bodies;
}

std::vector<Range> ConflictBlocks(const std::vector<std::string>& lines) {
  std::vector<Range> blocks;
  int start = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "<<<<<<< your file") start = static_cast<int>(i);
    if (lines[i] == ">>>>>>> generated" && start >= 0) {
      blocks.push_back({start, static_cast<int>(i)});
      start = -1;
    }
  }
  return blocks;
}

bool HasMarker(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with("<<<<<<<") || line.starts_with(">>>>>>>") ||
        line == "=======") {
      return true;
    }
  }
  return false;
}

int Find(const std::vector<std::string>& lines, const std::string& line) {
  const auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() ? -1 : static_cast<int>(at - lines.begin());
}

// The lines of `text` with their line ends.
std::vector<std::string> EndedLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    lines.emplace_back(
        text.substr(0, lf == std::string_view::npos ? lf : lf + 1));
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// "\n" when more lines of `text` end in a bare LF than in CR LF.
std::string MajorityEnd(std::string_view text) {
  int crlf = 0;
  int lf = 0;
  for (const std::string& line : EndedLines(text)) {
    if (line.ends_with("\r\n")) {
      ++crlf;
    } else if (line.ends_with("\n")) {
      ++lf;
    }
  }
  return lf > crlf ? "\n" : "\r\n";
}

// How often the file defines `name` at its left margin: in C a line
// "void NAME(...)" without ';', in Asm a line whose label is NAME.
int DefinitionCount(const std::vector<std::string>& lines,
                    const std::string& name, bool asm_file) {
  int count = 0;
  for (const std::string& line : lines) {
    if (asm_file) {
      const size_t end = line.find_first_of(" \t;:");
      count += line.substr(0, end) == name;
    } else {
      count += line.starts_with("void " + name + "(") &&
               line.find(';') == std::string::npos;
    }
  }
  return count;
}

}  // namespace

RegenerationScenario RandomScenario(const Chooser& choose) {
  RegenerationScenario s;
  s.before = RandomSettings(choose);
  s.after = s.before;
  const uint32_t changes = 1 + choose(3);
  for (uint32_t c = 0; c < changes; ++c) ChangeOnce(s.after, choose);
  s.base = Generated(s.before);
  s.skeleton = Generated(s.after);
  s.file = EditRandomly(s.base, s.before.Language == OutputLanguage::kAsm,
                        choose, s.named);
  return s;
}

std::vector<std::string> UserLines(std::string_view file) {
  std::vector<std::string> lines;
  for (std::string& line : Lines(file)) {
    if (IsUserLine(line)) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> CheckRegeneration(const RegenerationScenario& s) {
  std::vector<std::string> failed;
  const Regeneration r = Regenerate(s.base, s.file, s.skeleton);
  const RegenerateStatus status = r.result.status;
  const std::string said = " (status " +
                           std::to_string(static_cast<int>(status)) + ": " +
                           r.result.reason + ")";

  if (s.before.Language != s.after.Language) {
    if (status != RegenerateStatus::kOtherLanguage || !r.bytes.empty()) {
      failed.push_back("a file of the other language is not refused" + said);
    }
    return failed;
  }
  if (s.file == s.skeleton || s.file == s.base) {
    if (status != RegenerateStatus::kClean || r.bytes != s.skeleton) {
      failed.push_back("an unedited file is not replaced by the skeleton" +
                       said);
    }
    return failed;
  }
  if (status != RegenerateStatus::kClean &&
      status != RegenerateStatus::kConflicts) {
    failed.push_back("an edited file with a base is not merged" + said);
    return failed;
  }

  const bool asm_file = s.after.Language == OutputLanguage::kAsm;
  const std::vector<std::string> file = Lines(s.file);
  const std::vector<std::string> result = Lines(r.bytes);
  const std::vector<Range> conflicts = ConflictBlocks(result);
  auto in_conflict = [&](int i) {
    return std::any_of(conflicts.begin(), conflicts.end(),
                       [i](const Range& b) { return b.Holds(i); });
  };

  for (const std::string& line : UserLines(s.file)) {
    if (Find(result, line) < 0) {
      failed.push_back("the user's line \"" + line + "\" is lost");
    }
  }

  std::set<std::string> names = RoutineNames(Lines(s.base), asm_file);
  const auto before = Bodies(file, asm_file, names);
  names.merge(RoutineNames(Lines(s.skeleton), asm_file));
  const auto after = Bodies(result, asm_file, names);
  for (const auto& routine : before) {
    const std::string& name = routine.first;
    const Range& body = routine.second;
    for (int i = body.first; i <= body.last; ++i) {
      if (!IsUserLine(file[i])) continue;
      const int at = Find(result, file[i]);
      if (at < 0 || in_conflict(at)) continue;
      const bool kept = std::any_of(
          after.begin(), after.end(),
          [&](const auto& b) { return b.first == name && b.second.Holds(at); });
      if (!kept) {
        failed.push_back("the user's line \"" + file[i] + "\" of routine " +
                         name + " left it cleanly, to line " +
                         std::to_string(at + 1) + " of the result");
      }
    }
  }

  if (status == RegenerateStatus::kClean) {
    if (HasMarker(result)) failed.push_back("a clean merge holds a marker");
    const std::vector<std::string> base = Lines(s.base);
    const std::vector<std::string> skeleton = Lines(s.skeleton);
    // No routine defined twice where the file did not.
    std::set<std::string> all = RoutineNames(base, asm_file);
    all.merge(RoutineNames(skeleton, asm_file));
    for (const std::string& name : all) {
      if (DefinitionCount(result, name, asm_file) > 1 &&
          DefinitionCount(file, name, asm_file) <= 1) {
        failed.push_back("a clean merge defines " + name + " twice");
      }
    }
    // A stub the user had written already is not added: its lines need not
    // be in the result.
    std::set<std::string> old(base.begin(), base.end());
    for (const std::string& name : s.named) {
      const std::string header = asm_file ? name : "void " + name + "( void )";
      for (int i = Find(skeleton, header); i >= 0; --i) {
        if (i < Find(skeleton, header) && !skeleton[i].starts_with("//") &&
            !skeleton[i].starts_with("\t;")) {
          break;
        }
        old.insert(skeleton[i]);
      }
    }
    for (const std::string& line : skeleton) {
      if (!old.contains(line) && Find(result, line) < 0) {
        failed.push_back("the generated line \"" + line +
                         "\" is missing from a clean merge");
      }
    }
    const Regeneration again = Regenerate(s.skeleton, r.bytes, s.skeleton);
    if (again.result.status != RegenerateStatus::kClean ||
        again.bytes != r.bytes ||
        !RegeneratingChangesNothing(s.skeleton, r.bytes, s.skeleton)) {
      failed.push_back("regenerating the merged file again changes it");
    }
  } else {
    if (r.lines.empty() || r.lines.size() != conflicts.size()) {
      failed.push_back("the conflicts reported are not the blocks written");
    }
    for (size_t c = 0; c < r.lines.size() && c < conflicts.size(); ++c) {
      if (r.lines[c] != conflicts[c].first + 1) {
        failed.push_back("conflict " + std::to_string(c + 1) +
                         " is reported at line " + std::to_string(r.lines[c]) +
                         ", but starts at line " +
                         std::to_string(conflicts[c].first + 1));
      }
    }
    const Regeneration again = Regenerate(s.skeleton, r.bytes, s.skeleton);
    if (again.result.status != RegenerateStatus::kUnresolvedMarkers ||
        RegeneratingChangesNothing(s.skeleton, r.bytes, s.skeleton)) {
      failed.push_back("a file with conflict markers is not refused");
    }
  }

  // Each line of the user's keeps its line end; a line the file does not
  // hold (a generated one, a marker) takes the end of most of its lines.
  const std::vector<std::string> ended_file = EndedLines(s.file);
  const std::string majority = MajorityEnd(s.file);
  std::set<std::string> file_texts;
  for (const std::string& line : file) file_texts.insert(line);
  for (const std::string& line : EndedLines(r.bytes)) {
    if (!line.ends_with("\n")) continue;
    const std::string text = Lines(line).front();
    std::string expected = majority;
    if (IsUserLine(text)) {
      for (const std::string& was : ended_file) {
        if (Lines(was).front() == text && was.ends_with("\n")) {
          expected = was.ends_with("\r\n") ? "\r\n" : "\n";
        }
      }
    } else if (file_texts.contains(text)) {
      continue;
    }
    if (!line.ends_with(expected) ||
        (expected == "\n" && line.ends_with("\r\n"))) {
      failed.push_back("the line \"" + text + "\" ends in " +
                       (line.ends_with("\r\n") ? "CR LF" : "LF") +
                       ", not as it should");
      break;
    }
  }
  return failed;
}

std::string RoutineOf(std::string_view text, std::string_view line,
                      OutputLanguage language, std::string_view routines_from) {
  const bool asm_file = language == OutputLanguage::kAsm;
  const std::vector<std::string> lines = Lines(text);
  const int at = Find(lines, std::string(line));
  for (const auto& [name, body] :
       Bodies(lines, asm_file, RoutineNames(Lines(routines_from), asm_file))) {
    if (body.Holds(at)) return name;
  }
  return "";
}

bool InConflict(std::string_view text, std::string_view line) {
  const std::vector<std::string> lines = Lines(text);
  const int at = Find(lines, std::string(line));
  for (const Range& block : ConflictBlocks(lines)) {
    if (block.Holds(at)) return true;
  }
  return false;
}

std::string Shown(std::string_view text) {
  // Numbered lines; a line that ends in CR LF is marked with "\r".
  std::string shown;
  int number = 0;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    const bool cr =
        !line.empty() && line.back() == '\r' && lf != std::string_view::npos;
    if (cr) line.remove_suffix(1);
    shown += std::to_string(++number) + "\t|" + std::string(line) +
             (cr ? "\\r" : "") + "\n";
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return shown;
}

std::string WithLineInRoutine(std::string text, const std::string& routine,
                              const std::string& line,
                              OutputLanguage language) {
  const bool c = language == OutputLanguage::kC;
  const std::string header =
      "\n" + (c ? "void " + routine + "( void )" : routine) + "\r\n";
  size_t at = text.find(header);
  if (at == std::string::npos) return text;
  at += header.size();
  if (c) at = text.find('\n', at) + 1;  // after the "{"
  text.insert(at, line + "\r\n");
  return text;
}

namespace {

// The state of a project in CheckRandomHistory.
struct Life {
  ProjectSettings settings;
  std::optional<std::string> file;
  KeptBases kept;
  std::vector<std::string> backups;
  // Each version of the file as written, with the skeleton written with it.
  std::vector<std::pair<std::string, std::string>> written;
  int next_user_line = 0;
  std::vector<std::string> failures;
  std::string log;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> WithoutUserLines(std::string_view text) {
  std::vector<std::string> lines = Lines(text);
  std::erase_if(lines, [](const std::string& l) { return IsUserLine(l); });
  return lines;
}

std::string UserLine(Life& life) {
  const std::string n = std::to_string(life.next_user_line++);
  return life.settings.Language == OutputLanguage::kAsm ? "\tnop ;user_" + n
                                                        : "\tuser_" + n + "();";
}

// Keeps, of each conflict block, the user's own lines from the file's side
// and every line of the generated side, as a user resolving it would.
std::string Resolved(std::string_view text) {
  std::vector<std::string> out;
  enum { kOutside, kYours, kGenerated } part = kOutside;
  for (const std::string& line : Lines(text)) {
    if (line == "<<<<<<< your file") {
      part = kYours;
    } else if (line == "=======" && part == kYours) {
      part = kGenerated;
    } else if (line == ">>>>>>> generated" && part == kGenerated) {
      part = kOutside;
    } else if (part != kYours || IsUserLine(line)) {
      out.push_back(line);
    }
  }
  return Joined(out);
}

void RegenerateLife(Life& life, RegenerateMode mode, const Chooser& choose,
                    bool may_kill) {
  const std::string skeleton = Generated(life.settings);
  const RegenerationPlan plan =
      PlanRegeneration(life.kept, life.file, skeleton, mode);
  const RegenerateStatus status = plan.merged.result.status;
  life.log +=
      std::string(mode == RegenerateMode::kReplace ? "force" : "merge") +
      ": status " + std::to_string(static_cast<int>(status));
  if (mode == RegenerateMode::kMerge && status != RegenerateStatus::kClean &&
      status != RegenerateStatus::kConflicts) {
    life.log += " (refused)\n";
    return;
  }
  const int writes = plan.keep_backup + plan.write_history + plan.write_file;
  int done = may_kill ? static_cast<int>(choose(writes + 1)) : writes;
  const bool killed = done < writes;
  if (plan.keep_backup && done-- > 0) life.backups.push_back(*life.file);
  if (plan.write_history && done-- > 0) {
    life.kept.kind = KeptBases::Kind::kKept;
    life.kept.skeletons = plan.history;
  }
  if (plan.write_file && done-- > 0) {
    life.file = plan.bytes;
    life.written.emplace_back(plan.bytes, skeleton);
  }
  life.log += killed ? " (killed)\n" : "\n";
  if (killed) return;
  const bool clean =
      mode == RegenerateMode::kReplace || status == RegenerateStatus::kClean;
  if (clean && WithoutUserLines(*life.file) != Lines(skeleton)) {
    life.failures.push_back(
        "a clean regeneration left the file other than its skeleton and the "
        "user's lines:\n--- file\n" +
        Shown(*life.file) + "--- skeleton\n" + Shown(skeleton));
  }
}

}  // namespace

std::vector<std::string> CheckRandomHistory(const Chooser& choose, int steps,
                                            std::string* log) {
  Life life;
  life.settings = RandomSettings(choose);
  RegenerateLife(life, RegenerateMode::kMerge, choose, false);
  for (int step = 0; step < steps && life.failures.empty(); ++step) {
    const bool marked = life.file && HasMarker(Lines(*life.file));
    switch (choose(10)) {
      case 0:
      case 1:
        ChangeOnce(life.settings, choose);
        life.log += "settings changed; ";
        RegenerateLife(life, RegenerateMode::kMerge, choose, false);
        break;
      case 2:
        RegenerateLife(life, RegenerateMode::kMerge, choose, false);
        break;
      case 3:
      case 4: {
        if (!life.file) break;
        std::vector<std::string> lines = Lines(*life.file);
        const size_t at = choose(static_cast<uint32_t>(lines.size()) + 1);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     UserLine(life));
        life.file = Joined(lines);
        life.log +=
            "a line of the user's put in at " + std::to_string(at) + "\n";
        break;
      }
      case 5:
        if (marked) {
          life.file = Resolved(*life.file);
          life.log += "conflicts resolved\n";
        }
        break;
      case 6:
        // One of the last few backups: an older one's skeleton may no
        // longer be kept.
        if (!life.backups.empty()) {
          const size_t recent = std::min<size_t>(3, life.backups.size());
          life.file = life.backups[life.backups.size() - 1 -
                                   choose(static_cast<uint32_t>(recent))];
          life.log += "a backup copied over the file\n";
        }
        break;
      case 7: {
        // An editor's buffer of a version written not long ago, with a line
        // typed in since, saved over the file.
        if (life.written.size() < 2) break;
        const size_t back =
            1 + choose(std::min<uint32_t>(
                    3, static_cast<uint32_t>(life.written.size()) - 1));
        const auto& [buffer, skeleton] =
            life.written[life.written.size() - 1 - back];
        if (HasMarker(Lines(buffer))) break;
        std::vector<std::string> lines = Lines(buffer);
        lines.insert(lines.begin() +
                         static_cast<std::ptrdiff_t>(
                             choose(static_cast<uint32_t>(lines.size()) + 1)),
                     UserLine(life));
        life.file = Joined(lines);
        life.log += "a stale buffer saved over the file\n";
        break;
      }
      case 8:
        RegenerateLife(life, RegenerateMode::kReplace, choose, choose(2) == 0);
        break;
      default:
        if (choose(2) == 0) ChangeOnce(life.settings, choose);
        RegenerateLife(life, RegenerateMode::kMerge, choose, true);
        break;
    }
  }
  if (log != nullptr) *log = life.log;
  return life.failures;
}

}  // namespace brisk
