// Assembles generated assembler files with gputils' gpasm: the output must
// be MPASM source that assembles without an error once the include line
// that the file suggests is taken out of its comment.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codegen/chip.h"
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

// Assembles the file at `path` for the processor `processor` (gpasm's -p
// option; none when empty, so that the file must name its own).
Assembled Assemble(const std::string& path,
                   std::string_view processor = "p16c84") {
  Assembled result;
  const std::string option =
      processor.empty() ? "" : " -p" + std::string(processor);
  const std::string command =
      std::string("'") + BRISK_GPASM + "'" + option + " '" + path + "' 2>&1";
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

// gpasm's name of `chip`, for its -p option: "p16c84".
std::string GpasmName(const Chip& chip) {
  std::string name = "p" + std::string(chip.list_name);
  for (char& c : name) c = static_cast<char>(std::tolower(c));
  return name;
}

// Assembles a file for `chip` whose routine is called `name`: true when
// gpasm takes it. The routine stands at an address that no symbol of the
// include file has, since gpasm lets a label define a symbol again with the
// same value.
bool AssemblesAsRoutine(const TempDir& dir, std::string_view name,
                        const Chip& chip = Chips()[0]) {
  const std::string path = dir.File("name.asm");
  const std::string routine(name);
  WriteFileBytes(path, "\tinclude \"" + std::string(chip.include) + "\"\r\n" +
                           "\tORG 0\r\n\tgoto main\r\nmain\r\n\tcall " +
                           routine + "\r\n\tgoto main\r\n\tORG 0x123\r\n" +
                           routine + "\r\n\treturn\r\n\tEND\r\n");
  const Assembled assembled = Assemble(path, GpasmName(chip));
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
  for (const Chip& chip : Chips()) {
    ASSERT_TRUE(AssemblesAsRoutine(dir, "tick", chip)) << chip.name;
    for (const std::string_view word : chip.symbols) {
      EXPECT_FALSE(AssemblesAsRoutine(dir, word, chip))
          << word << " on the " << chip.name;
    }
  }
}

// The identifiers that gpasm 1.4.0 knows, taken from the strings of its
// binary: its directives, the instructions and pseudo-instructions of every
// PIC family it assembles, its operators, the symbols it predefines (the
// __VECTOR_ names it builds from "vector_reset", "vector_int", ...) and the
// register names it holds that p16c84.inc defines too. Keywords are
// written in lower case, symbols with their case. Each was tried as a
// routine label; most are refused, some (the other families'
// instructions, symbols this chip lacks) are taken.
constexpr std::string_view kGpasmWords[] = {
    "__16C84",
    "__ACC_RAM_LOW_END",
    "__badram",
    "__badrom",
    "__CODE_END",
    "__CODE_START",
    "__COMMON_RAM_END",
    "__COMMON_RAM_MAX",
    "__COMMON_RAM_START",
    "__config",
    "__EEPROM16",
    "__EEPROM8",
    "__EEPROM_END",
    "__EEPROM_START",
    "__fuses",
    "__IDLOC",
    "__idlocs",
    "__LINEAR_RAM_END",
    "__LINEAR_RAM_START",
    "__maxram",
    "__maxrom",
    "__VECTOR_INT",
    "__VECTOR_INT_EXT",
    "__VECTOR_INT_HIGH",
    "__VECTOR_INT_LOW",
    "__VECTOR_INT_PERI",
    "__VECTOR_INT_T0CKI",
    "__VECTOR_INT_TMR0",
    "__VECTOR_RESET",
    "access_ovr",
    "addcf",
    "adddcf",
    "addfsr",
    "addlw",
    "addulnk",
    "addwf",
    "addwfc",
    "andlw",
    "andwf",
    "asrf",
    "b",
    "bankisel",
    "banksel",
    "bc",
    "bcdirect",
    "bcf",
    "bdc",
    "bn",
    "bnc",
    "bndc",
    "bnn",
    "bnov",
    "bnz",
    "bov",
    "bra",
    "brw",
    "bsf",
    "btfsc",
    "btfss",
    "btg",
    "bz",
    "C",
    "call",
    "callw",
    "cblock",
    "clrc",
    "clrdc",
    "clrf",
    "clrn",
    "clrov",
    "clrw",
    "clrwdt",
    "clrz",
    "code",
    "code_pack",
    "comf",
    "config",
    "constant",
    "cpfseq",
    "cpfsgt",
    "cpfslt",
    "da",
    "data",
    "daw",
    "db",
    "DC",
    "dcfsnz",
    "de",
    "decf",
    "decfsz",
    "dt",
    "dtm",
    "dw",
    "else",
    "end",
    "endc",
    "endif",
    "endm",
    "endw",
    "equ",
    "error",
    "errorlevel",
    "exitm",
    "expand",
    "extern",
    "F",
    "fill",
    "FSR",
    "global",
    "goto",
    "halt",
    "high",
    "idata",
    "idata_acs",
    "idlocs",
    "if",
    "ifdef",
    "ifndef",
    "incf",
    "incfsz",
    "include",
    "INDF",
    "infsnz",
    "INTCON",
    "INTF",
    "iorlw",
    "iorwf",
    "iread",
    "lcall",
    "lfsr",
    "lgoto",
    "list",
    "local",
    "low",
    "lslf",
    "lsrf",
    "macro",
    "messg",
    "movf",
    "movff",
    "movfp",
    "movfw",
    "moviw",
    "movlb",
    "movlp",
    "movlr",
    "movlw",
    "movmw",
    "movpf",
    "movsf",
    "movss",
    "movwf",
    "movwi",
    "mullw",
    "mulwf",
    "negf",
    "negw",
    "noexpand",
    "nolist",
    "nop",
    "option",
    "org",
    "page",
    "pagesel",
    "pageselw",
    "PCL",
    "PCLATH",
    "pop",
    "PORTA",
    "PORTB",
    "processor",
    "PS0",
    "PS1",
    "PS2",
    "PSA",
    "push",
    "pushl",
    "radix",
    "rcall",
    "RD",
    "res",
    "retfie",
    "reti",
    "retiw",
    "retlw",
    "retp",
    "return",
    "rlcf",
    "rlf",
    "rlncf",
    "RP1",
    "rrcf",
    "rrf",
    "rrncf",
    "set",
    "setc",
    "setdc",
    "setf",
    "setn",
    "setov",
    "setz",
    "skpc",
    "skpdc",
    "skpn",
    "skpnc",
    "skpndc",
    "skpnn",
    "skpnov",
    "skpnz",
    "skpov",
    "skpz",
    "sleep",
    "space",
    "STATUS",
    "subcf",
    "subdcf",
    "subfsr",
    "subfwb",
    "sublw",
    "subtitle",
    "subulnk",
    "subwf",
    "subwfb",
    "swapf",
    "tablrd",
    "tablwt",
    "tblrd",
    "tblwt",
    "tgc",
    "tgdc",
    "tgn",
    "tgov",
    "tgz",
    "title",
    "tlrd",
    "tlwt",
    "TMR0",
    "trap",
    "tret",
    "tris",
    "TRISA",
    "TRISB",
    "tstf",
    "tstfsz",
    "udata",
    "udata_acs",
    "udata_ovr",
    "udata_shr",
    "upper",
    "variable",
    "W",
    "while",
    "WR",
    "xorlw",
    "xorwf",
    "Z",
};

// Every identifier gpasm knows that it refuses as a routine name, in lower,
// upper or its own case, the name rules refuse as well.
TEST(Gpasm, TheRulesRefuseEveryIdentifierGpasmRefuses) {
  TempDir dir;
  ASSERT_TRUE(AssemblesAsRoutine(dir, "tick"));
  int refused_by_gpasm = 0;
  for (const std::string_view word : kGpasmWords) {
    std::string lower(word), upper(word);
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    std::vector<std::string> spellings = {std::string(word)};
    if (lower != word) spellings.push_back(lower);
    if (upper != word) spellings.push_back(upper);
    for (const std::string& name : spellings) {
      if (AssemblesAsRoutine(dir, name)) continue;
      ++refused_by_gpasm;
      EXPECT_NE(CheckRoutineName(name, OutputLanguage::kAsm, Chips()[0]),
                NameFault::kNone)
          << name << " breaks the file, but the name rules take it";
    }
  }
  // The list is what gpasm knows: most of it breaks the file.
  EXPECT_GT(refused_by_gpasm, 200);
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
    ASSERT_EQ(CheckRoutineName(name, OutputLanguage::kAsm, Chips()[0]),
              NameFault::kNone)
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

// The configuration word in the hex file that gpasm wrote from `path`:
// the record at byte address 0x400E (word 0x2007); -1 when there is none.
int HexConfigWord(const std::string& hex_path) {
  const std::string hex = ReadFileBytes(hex_path);
  const std::string record = ":02400E00";
  const size_t at = hex.find(record);
  if (at == std::string::npos || at + record.size() + 4 > hex.size()) return -1;
  const std::string bytes = hex.substr(at + record.size(), 4);
  return std::stoi(bytes.substr(2, 2), nullptr, 16) * 256 +
         std::stoi(bytes.substr(0, 2), nullptr, 16);
}

// With the configuration word the file names its chip and includes its
// symbols: it assembles as written, with no -p and no line uncommented, for
// both chips and every oscillator, and the word in the hex file is the one
// the C file gives as its value.
TEST(Gpasm, AFileWithTheConfigurationWordAssemblesAsWritten) {
  TempDir dir;
  for (const Chip& chip : Chips()) {
    for (int oscillator = 0; oscillator < 4; ++oscillator) {
      for (const bool options : {false, true}) {
        const std::string name = GpasmName(chip) + "_osc" +
                                 std::to_string(oscillator) +
                                 (options ? "_options" : "");
        SCOPED_TRACE(name);
        ProjectSettings s;
        s.Language = OutputLanguage::kAsm;
        s.TimerHandler[0] = "secondTick";
        s.Processor = static_cast<int32_t>(&chip - Chips().data());
        s.ConfigWord = 1;
        s.Oscillator = oscillator;
        s.Watchdog = options ? 1 : 0;
        s.PowerUpTimer = options ? 0 : 1;
        s.CodeProtect = options ? 1 : 0;
        std::string text;
        ASSERT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
        const std::string path = dir.File(name + ".asm");
        WriteFileBytes(path, text);
        const Assembled assembled = Assemble(path, "");
        EXPECT_EQ(assembled.exit_status, 0) << assembled.output;
        // Only gpasm's bank messages for TRISA, TRISB and OPTION_REG.
        EXPECT_EQ(assembled.output.find("Error"), std::string::npos)
            << assembled.output;
        EXPECT_EQ(assembled.output.find("Warning"), std::string::npos)
            << assembled.output;
        EXPECT_EQ(HexConfigWord(dir.File(name + ".hex")), ConfigWordValue(s))
            << assembled.output;
      }
    }
  }
}

// The symbols and configuration values the name rules and the word use are
// those of the include files that gputils installs.
TEST(Gpasm, EachChipsSymbolsAreThoseOfItsIncludeFile) {
  const std::string folder = BRISK_GPUTILS_HEADERS;
  if (folder.empty()) GTEST_SKIP() << "gputils' header folder was not found";
  const std::regex equ(
      R"(^([A-Za-z_][A-Za-z_0-9]*)\s+EQU\s+H'([0-9A-Fa-f]+)')");
  for (const Chip& chip : Chips()) {
    SCOPED_TRACE(chip.name);
    const std::string header =
        ReadFileBytes(folder + "/" + std::string(chip.include));
    ASSERT_FALSE(header.empty());
    std::map<std::string, int> values;
    size_t start = 0;
    while (start < header.size()) {
      size_t end = header.find('\n', start);
      if (end == std::string::npos) end = header.size();
      const std::string line = header.substr(start, end - start);
      start = end + 1;
      std::smatch m;
      if (std::regex_search(line, m, equ)) {
        values[m[1]] = std::stoi(m[2], nullptr, 16);
      }
    }
    std::set<std::string> defined;
    for (const auto& [name, value] : values) defined.insert(name);
    defined.insert("__" + std::string(chip.list_name));  // gpasm's own
    const std::set<std::string> listed(chip.symbols.begin(),
                                       chip.symbols.end());
    EXPECT_EQ(listed, defined);
    for (const ConfigSymbol& symbol : chip.config_symbols) {
      SCOPED_TRACE(symbol.name);
      ASSERT_EQ(values.count(std::string(symbol.name)), 1u);
      EXPECT_EQ(values[std::string(symbol.name)], symbol.value);
    }
  }
}

}  // namespace
}  // namespace brisk
