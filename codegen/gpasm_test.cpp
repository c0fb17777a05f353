// Assembles generated assembler files with gputils' gpasm: the output must
// be MPASM source that assembles without an error once the include line
// that the file suggests is taken out of its comment.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generate_text.h"
#include "codegen/name_rules.h"
#include "testing/temp_dir.h"

#ifndef BRISK_GPASM
#error "BRISK_GPASM names the gpasm program"
#endif

namespace brisk {
namespace {

constexpr std::string_view kIncludeComment = "\t;include \"p16c84.inc\"\r\n";
constexpr std::string_view kInclude = "\tinclude \"p16c84.inc\"\r\n";

struct Assembled {
  int exit_status = -1;
  std::string output;
};

Assembled Assemble(const std::string& path) {
  Assembled result;
  const std::string command =
      std::string("'") + BRISK_GPASM + "' -p16c84 '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  }
  return result;
}

// Settings for assembler with every source off and no timer or task.
ProjectSettings Bare() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.T0IE = 0;
  return s;
}

void AllSources(ProjectSettings& s, bool handlers) {
  s.UseInterrupt = s.GIE = s.EEIE = s.T0IE = s.INTE = s.RBIE = 1;
  s.EEIE_Handler = handlers ? "eeWrite" : "";
  s.T0IE_Handler = handlers ? "tmrTick" : "";
  s.INTE_Handler = handlers ? "extInt" : "";
  s.RBIE_Handler = handlers ? "portChange" : "";
}

struct Configuration {
  const char* name;
  std::function<void(ProjectSettings&)> set;
};

const Configuration kConfigurations[] = {
    {"typical",
     [](ProjectSettings& s) {
       s.T0IE = 1;
       s.TimerHandler[0] = "secondTick";
     }},
    {"sources_with_handlers", [](ProjectSettings& s) { AllSources(s, true); }},
    {"sources_without_handlers",
     [](ProjectSettings& s) { AllSources(s, false); }},
    {"context_saving_without_timers",
     [](ProjectSettings& s) {
       AllSources(s, true);
       s.SaveContext = 1;
     }},
    {"two_level_timers_with_context_saving",
     [](ProjectSettings& s) {
       AllSources(s, true);
       s.SaveContext = 1;
       s.PS = 0;
       // 1953 = 9 * 217, 9765 = 45 * 217 and 976 = 4 * 244 overflows.
       s.TimerHandler = {"slow", "slower", "fast"};
       s.TimerPeriod = {10000, 50000, 5000};
     }},
    {"timers_without_interrupt_routine",
     [](ProjectSettings& s) {
       s.UseInterrupt = 0;
       s.T0IE = 1;
       s.TimerHandler = {"", "only", ""};
     }},
    {"sixty_four_tasks_in_the_task_loop",
     [](ProjectSettings& s) {
       AllSources(s, true);
       s.UseTask = 1;
       for (int t = 0; t < kTaskSlots; ++t) {
         s.Tasks[t].Assign("task" + std::to_string(t));
       }
       s.Tasks[5] = "extInt";  // also a handler: one routine for both
       s.Tasks[9] = "task3";   // a duplicate: called and written once
     }},
    {"reminder_without_tasks",
     [](ProjectSettings& s) {
       s.UseTask = 1;  // slot 0 empty: no task loop
       s.UseInterrupt = 0;
     }},
    {"everything_clear", [](ProjectSettings&) {}},
};

TEST(Gpasm, GeneratedAssemblerAssemblesWithoutErrors) {
  TempDir dir;
  for (const Configuration& c : kConfigurations) {
    SCOPED_TRACE(c.name);
    ProjectSettings s = Bare();
    c.set(s);
    std::string text;
    const Result<GenerateStatus> result = GenerateText(s, text);
    ASSERT_EQ(result.status, GenerateStatus::kWritten) << result.reason;

    const size_t at = text.find(kIncludeComment);
    ASSERT_NE(at, std::string::npos) << "no include line to enable";
    text.replace(at, kIncludeComment.size(), kInclude);
    const std::string path = dir.File(std::string(c.name) + ".asm");
    WriteFileBytes(path, text);

    const Assembled assembled = Assemble(path);
    EXPECT_EQ(assembled.exit_status, 0) << assembled.output;
    EXPECT_EQ(assembled.output.find("Error"), std::string::npos)
        << assembled.output;
    EXPECT_TRUE(PathExists(dir.File(std::string(c.name) + ".hex")))
        << assembled.output;
  }
}

// Without the include file the register names are unknown: proves that
// the check above sees gpasm's errors at all.
TEST(Gpasm, ErrorsAreSeenWhenTheIncludeStaysCommented) {
  TempDir dir;
  ProjectSettings s = Bare();
  AllSources(s, true);
  std::string text;
  ASSERT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
  const std::string path = dir.File("no_include.asm");
  WriteFileBytes(path, text);
  const Assembled assembled = Assemble(path);
  EXPECT_NE(assembled.exit_status, 0);
  EXPECT_NE(assembled.output.find("Error"), std::string::npos)
      << assembled.output;
}

// One instruction of a listing.
struct Instruction {
  int address;
  int opcode;
  std::string source;
};

// Assembles `text` (the include enabled) and reads the instructions of its
// listing, in address order.
std::vector<Instruction> Listing(const TempDir& dir, const std::string& name,
                                 std::string text) {
  std::vector<Instruction> code;
  const size_t at = text.find(kIncludeComment);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return code;
  text.replace(at, kIncludeComment.size(), kInclude);
  const std::string path = dir.File(name + ".asm");
  WriteFileBytes(path, text);
  const Assembled assembled = Assemble(path);
  EXPECT_EQ(assembled.exit_status, 0) << assembled.output;
  // Listing lines: address, opcode, line number, source.
  const std::string listing = ReadFileBytes(dir.File(name + ".lst"));
  const std::regex line(R"(^([0-9A-F]{4})   ([0-9A-F]{4})\s+\d+\s+(.*?)\r?$)");
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string l = listing.substr(start, end - start);
    start = end + 1;
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    code.push_back(
        {std::stoi(m[1], nullptr, 16), std::stoi(m[2], nullptr, 16), m[3]});
  }
  return code;
}

// Where each block's "goto $+n" lands once assembled: a clear flag skips
// exactly the lines of the block that act on the source, and lands on the
// bank 0 selection (EEPROM) or on what follows the block.
TEST(Gpasm, AClearFlagSkipsToTheEndOfItsBlock) {
  struct Case {
    const char* what;
    bool handlers, save_context;
    std::string test;                  // the line before the goto
    std::vector<std::string> skipped;  // the lines the goto jumps over
    std::string landing;               // the line it lands on
  } cases[] = {
      {"EEPROM with a handler: the call in bank 0",
       true,
       false,
       "btfss EECON1, 4",
       {"bcf EECON1, 4", "bcf STATUS, RP0", "call eeWrite"},
       "bcf STATUS, RP0"},
      {"port change with a handler: PORTB read before RBIF is cleared",
       true,
       false,
       "btfss INTCON, 0",
       {"movf PORTB, W", "bcf INTCON, 0", "call portChange"},
       "retfie"},
      {"port change without a handler",
       false,
       false,
       "btfss INTCON, 0",
       {"movf PORTB, W", "bcf INTCON, 0"},
       "retfie"},
      {"port change with context saving",
       true,
       true,
       "btfss INTCON, 0",
       {"movf PORTB, W", "bcf INTCON, 0", "call portChange"},
       "swapf tarn_inter_STATUS_save, W"},
      {"RB0/INT with a handler",
       true,
       false,
       "btfss INTCON, 1",
       {"bcf INTCON, 1", "call extInt"},
       "btfss INTCON, 0"},
  };
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s = Bare();
    AllSources(s, c.handlers);
    s.SaveContext = c.save_context ? 1 : 0;
    std::string text;
    ASSERT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
    const std::vector<Instruction> code =
        Listing(dir, "skip" + std::to_string(n++), text);
    size_t test_at = 0;
    while (test_at < code.size() && code[test_at].source != c.test) ++test_at;
    const size_t goto_at = test_at + 1;
    const size_t landing_at = goto_at + 1 + c.skipped.size();
    ASSERT_LT(landing_at, code.size());
    EXPECT_EQ(code[goto_at].source,
              "goto $+" + std::to_string(c.skipped.size() + 1));
    for (size_t i = 0; i < c.skipped.size(); ++i) {
      EXPECT_EQ(code[goto_at + 1 + i].source, c.skipped[i]);
    }
    EXPECT_EQ(code[landing_at].source, c.landing);
    EXPECT_EQ(code[goto_at].opcode & 0x7FF, code[landing_at].address);
  }
}

// With context saving the interrupt routine selects bank 0 straight after
// it has saved STATUS, before any block; the restore brings the bank back.
TEST(Gpasm, ContextSavingSelectsBankZeroBeforeTheBlocks) {
  TempDir dir;
  ProjectSettings s = Bare();
  AllSources(s, true);
  s.SaveContext = 1;
  std::string text;
  ASSERT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
  const std::vector<Instruction> code = Listing(dir, "bank0", text);
  std::vector<std::string> routine;
  for (const Instruction& i : code) {
    if (i.address >= 4 && routine.size() < 6) routine.push_back(i.source);
  }
  EXPECT_EQ(routine,
            (std::vector<std::string>{
                "movwf tarn_inter_W_save", "swapf tarn_inter_W_save, F",
                "swapf STATUS, W", "movwf tarn_inter_STATUS_save",
                "bcf STATUS, RP0", "bsf STATUS, RP0"}));
}

// Assembles a file whose routine is called `name`: true when gpasm takes it.
// The routine stands at an address that no symbol of the include file has,
// since gpasm lets a label define a symbol again with the same value.
bool AssemblesAsRoutine(const TempDir& dir, std::string_view name) {
  const std::string path = dir.File("name.asm");
  const std::string routine(name);
  WriteFileBytes(path, std::string(kInclude) +
                           "\tORG 0\r\n\tgoto main\r\nmain\r\n\tcall " +
                           routine + "\r\n\tgoto main\r\n\tORG 0x123\r\n" +
                           routine + "\r\n\treturn\r\n\tEND\r\n");
  const Assembled assembled = Assemble(path);
  return assembled.exit_status == 0 &&
         assembled.output.find("Error") == std::string::npos;
}

// Every word the name rules refuse in assembler breaks the file as a
// routine name, in upper and in lower case (registers with their case):
// the rules refuse nothing that would assemble for a reason of its own.
TEST(Gpasm, EveryWordTheRulesRefuseBreaksTheFile) {
  TempDir dir;
  ASSERT_TRUE(AssemblesAsRoutine(dir, "tick"));
  for (const auto& words : {AssemblerInstructions(), AssemblerDirectives()}) {
    for (const std::string_view word : words) {
      std::string lower(word);
      for (char& c : lower) c = static_cast<char>(std::tolower(c));
      EXPECT_FALSE(AssemblesAsRoutine(dir, word)) << word;
      EXPECT_FALSE(AssemblesAsRoutine(dir, lower)) << lower;
    }
  }
  for (const std::string_view word : RegisterNames()) {
    EXPECT_FALSE(AssemblesAsRoutine(dir, word)) << word;
  }
}

// Names the rules accept assemble as routines, tasks and handlers.
TEST(Gpasm, NamesTheRulesAcceptAssemble) {
  TempDir dir;
  const char* names[] = {"eeieHandler", "_start", "w",    "tmr0",
                         "Status",      "Main",   "elif", "tmr_0_cntr",
                         "int",         "set_bit"};
  ProjectSettings s = Bare();
  s.UseTask = 1;
  int slot = 0;
  for (const char* name : names) {
    ASSERT_EQ(CheckRoutineName(name, OutputLanguage::kAsm), NameFault::kNone)
        << name;
    s.Tasks[slot++] = name;
  }
  s.Tasks[slot].Assign(std::string(63, 'x'));  // longer than MPASM's 32
  std::string text;
  ASSERT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
  text.replace(text.find(kIncludeComment), kIncludeComment.size(), kInclude);
  const std::string path = dir.File("accepted.asm");
  WriteFileBytes(path, text);
  const Assembled assembled = Assemble(path);
  EXPECT_EQ(assembled.exit_status, 0) << assembled.output;
  EXPECT_EQ(assembled.output.find("Error"), std::string::npos)
      << assembled.output;
}

}  // namespace
}  // namespace brisk
