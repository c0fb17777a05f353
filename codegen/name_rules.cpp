/*
 * Decides whether a user's routine name can be written into the generated assembler or C file, and
 * puts a refusal into words for the wizard. CheckRoutineName runs the tests in a fixed order and
 * the first one that matches decides the fault; ClashingWord repeats that check to fetch the table
 * word behind it. RoutineUses walks the settings and pairs the names in use with their roles.
 * NameFaultReason joins a use, its fault and the wizard page into one sentence. The word tables
 * are constant, so the calls share no changing state and may come in any order.
 */
#include "codegen/name_rules.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <span>

#include "codegen/asm_target.h"
#include "codegen/chip.h"
#include "codegen/code_gen_target.h"
#include "codegen/stubs.h"
#include "codegen/timer_math.h"
#include "settings/wizard_pages.h"

namespace brisk {
namespace {

// The 35 instructions of the PIC16C84, with OPTION and TRIS, which the
// 14-bit core still accepts, and the pseudo-instructions that gpasm and
// MPASM expand into them (gpasm's HALT among them). Upper case; a name is
// compared in upper case.
constexpr std::string_view kInstructions[] = {
    "ADDCF", "ADDDCF", "ADDLW",  "ADDWF", "ANDLW",  "ANDWF",  "B",      "BC",
    "BCF",   "BDC",    "BNC",    "BNDC",  "BNZ",    "BSF",    "BTFSC",  "BTFSS",
    "BZ",    "CALL",   "CLRC",   "CLRDC", "CLRF",   "CLRW",   "CLRWDT", "CLRZ",
    "COMF",  "DECF",   "DECFSZ", "GOTO",  "HALT",   "INCF",   "INCFSZ", "IORLW",
    "IORWF", "LCALL",  "LGOTO",  "MOVF",  "MOVFW",  "MOVLW",  "MOVWF",  "NEGF",
    "NOP",   "OPTION", "RETFIE", "RETLW", "RETURN", "RLF",    "RRF",    "SETC",
    "SETDC", "SETZ",   "SKPC",   "SKPDC", "SKPNC",  "SKPNDC", "SKPNZ",  "SKPZ",
    "SLEEP", "SUBCF",  "SUBDCF", "SUBLW", "SUBWF",  "SWAPF",  "TRIS",   "TSTF",
    "XORLW", "XORWF",
};

// Directives of MPASM and gpasm, and the operators HIGH, LOW and UPPER,
// which cannot stand as a label either. Upper case, sorted.
constexpr std::string_view kDirectives[] = {
    "ACCESS_OVR", "BANKISEL",  "BANKSEL",   "BCDIRECT",  "CBLOCK",
    "CODE",       "CODE_PACK", "CONFIG",    "CONSTANT",  "DA",
    "DATA",       "DB",        "DE",        "DT",        "DTM",
    "DW",         "ELSE",      "END",       "ENDC",      "ENDIF",
    "ENDM",       "ENDW",      "EQU",       "ERROR",     "ERRORLEVEL",
    "EXITM",      "EXPAND",    "EXTERN",    "FILL",      "GLOBAL",
    "HIGH",       "IDATA",     "IDATA_ACS", "IDLOCS",    "IF",
    "IFDEF",      "IFNDEF",    "INCLUDE",   "LIST",      "LOCAL",
    "LOW",        "MACRO",     "MESSG",     "NOEXPAND",  "NOLIST",
    "ORG",        "PAGE",      "PAGESEL",   "PAGESELW",  "PROCESSOR",
    "RADIX",      "RES",       "SET",       "SPACE",     "SUBTITLE",
    "TITLE",      "UDATA",     "UDATA_ACS", "UDATA_OVR", "UDATA_SHR",
    "UPPER",      "VARIABLE",  "WHILE",     "__BADRAM",  "__BADROM",
    "__CONFIG",   "__FUSES",   "__IDLOCS",  "__MAXRAM",  "__MAXROM",
};

// The keywords of C (C89 to C11).
constexpr std::string_view kCKeywords[] = {
    "_Alignas",      "_Alignof",  "_Atomic",
    "_Bool",         "_Complex",  "_Generic",
    "_Imaginary",    "_Noreturn", "_Static_assert",
    "_Thread_local", "auto",      "break",
    "case",          "char",      "const",
    "continue",      "default",   "do",
    "double",        "else",      "enum",
    "extern",        "float",     "for",
    "goto",          "if",        "inline",
    "int",           "long",      "register",
    "restrict",      "return",    "short",
    "signed",        "sizeof",    "static",
    "struct",        "switch",    "typedef",
    "union",         "unsigned",  "void",
    "volatile",      "while",
};

// Names that the generated file defines in both languages, and in C alone
// (the interrupt routine and the compiler's routines that the file calls).
constexpr std::string_view kOwnNames[] = {ASM_CodeGenTarget::kVariablesStart,
                                          "main"};
constexpr std::string_view kOwnCNames[] = {"clear_bit", "interrupt", "set_bit",
                                           "set_tris_a", "set_tris_b"};
// Prefixes of the labels and variables that the file defines.
constexpr std::string_view kOwnPrefixes[] = {"brisk_", "tarn_inter_"};
// The prefix of the names that the assembler predefines (__CODE_START,
// __VECTOR_INT, ...) and that C keeps for the compiler.
constexpr std::string_view kToolPrefix = "__";

// Plain range tests do not depend on the locale, and a byte above 0x7f falls in none of the ranges
// whether char is signed or not, so "na\xefve" is no identifier.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifier(std::string_view name) {
  if (name.empty() || !IsLetter(name.front())) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsLetter(c) || IsDigit(c); });
}

// `name` in upper case in `buffer`, as a view; a name longer than the
// buffer is longer than any word of the tables and gives "".
template <size_t N>
std::string_view Upper(std::string_view name, char (&buffer)[N]) {
  // A name of exactly N characters still fits, because no terminator is written; the view carries
  // the length.
  if (name.size() > N) return std::string_view();
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Only ASCII small letters change: 'm' is 109, and 109 - 97 + 65 = 77 is 'M', so "Movlw"
    // becomes "MOVLW". Digits and "_" are copied as they are.
    buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // The view points into the caller's buffer and is good only as long as that buffer is.
  return std::string_view(buffer, name.size());
}

// The tables are sorted, so that a name is looked up by halving.
static_assert(std::is_sorted(std::begin(kInstructions),
                             std::end(kInstructions)));
// The order is by byte value: "_" (0x5f) comes after the capitals and before the small letters, so
// "__BADRAM" follows "WHILE" while "_Alignas" stands before "auto". A word put in the wrong place
// stops the build instead of being missed by the search.
static_assert(std::is_sorted(std::begin(kDirectives), std::end(kDirectives)));
static_assert(std::is_sorted(std::begin(kCKeywords), std::end(kCKeywords)));
static_assert(std::is_sorted(std::begin(kOwnNames), std::end(kOwnNames)));
static_assert(std::is_sorted(std::begin(kOwnCNames), std::end(kOwnCNames)));

// A sorted table and the length of its longest word: most routine names
// are longer than that and need no search.
struct WordTable {
  // Takes the array by reference so that its length N is deduced, then hands it on as a span.
  template <size_t N>
  constexpr WordTable(const std::string_view (&table)[N])  // NOLINT
      : WordTable(std::span<const std::string_view>(table)) {}
  // The table is not copied: the words must outlive the WordTable. An empty table leaves `longest`
  // at 0, and Find then turns away any name that has a character.
  constexpr explicit WordTable(std::span<const std::string_view> table)
      : words(table) {
    for (const std::string_view w : table)
      longest = std::max(longest, w.size());
  }
  std::span<const std::string_view> words;
  size_t longest = 0;
};

// Built at compile time, so `longest` costs nothing at run time: it is 6 for the instructions, 10
// for the directives and 14 for the keywords ("_Static_assert").
constexpr WordTable kInstructionTable(kInstructions);
constexpr WordTable kDirectiveTable(kDirectives);
constexpr WordTable kKeywordTable(kCKeywords);
constexpr WordTable kOwnNameTable(kOwnNames);
constexpr WordTable kOwnCNameTable(kOwnCNames);

// Returns the table's own word, not `name`, so the result stays valid after the caller's buffer is
// gone. An empty view means not found, which works because no table here holds an empty word. The
// comparison is exact; a caller that wants to ignore case passes the name through Upper first.
std::string_view Find(const WordTable& table, std::string_view name) {
  // "eeieHandler" has 11 characters, so it is turned away here for both the instructions (6) and
  // the directives (10).
  if (name.size() > table.longest) return std::string_view();
  const auto it =
      std::lower_bound(table.words.begin(), table.words.end(), name);
  // lower_bound gives the first word not less than `name`, which may be the end or just a later
  // word, so both are tested.
  return it != table.words.end() && *it == name ? *it : std::string_view();
}

// "tmr_NN_cntr" and "tmr_NN_cntrL" for any two digits NN.
bool IsCounterName(std::string_view name) {
  // "tmr_00_cntr" has 11 characters, the shortest form. The length test also makes name[4],
  // name[5] and substr(6) valid below; "tmr_0_cntr" has 10 and is not a counter name.
  if (!name.starts_with("tmr_") || name.size() < 11) return false;
  if (!IsDigit(name[4]) || !IsDigit(name[5])) return false;
  const std::string_view rest = name.substr(6);
  return rest == "_cntr" || rest == "_cntrL";
}

// The comparisons keep the case, so "main" is taken and "Main" is free.
bool IsOwnName(std::string_view name, OutputLanguage language) {
  if (!Find(kOwnNameTable, name).empty() || IsCounterName(name)) return true;
  for (std::string_view prefix : kOwnPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  // Any language other than kAsm counts as C, the same split that CheckRoutineName makes. In
  // assembler "interrupt" and "set_bit" therefore stay usable.
  return language != OutputLanguage::kAsm &&
         !Find(kOwnCNameTable, name).empty();
}

// What is wrong with the name, completing "... is named "x", ".
std::string FaultText(NameFault fault, std::string_view word,
                      const Chip& chip) {
  // `word` is put into the text for an instruction, a directive, a register and a keyword; for the
  // other faults ClashingWord gives "" and the text does without it.
  const std::string w(word);
  switch (fault) {
    case NameFault::kNotIdentifier:
      return "which is not a routine name (a name starts with a letter or "
             "\"_\" and goes on with letters, digits and \"_\" only)";
    case NameFault::kInstruction:
      return "which the assembler reads as the instruction " + w +
             " whatever its case";
    case NameFault::kDirective:
      return "which the assembler reads as the directive " + w +
             " whatever its case";
    case NameFault::kRegister:
      return "which is the " + std::string(chip.name) + " register or bit " +
             w + " of " + std::string(chip.include);
    case NameFault::kKeyword:
      return "which is the C keyword " + w;
    case NameFault::kReserved:
      return "which the generated file defines or uses itself";
    case NameFault::kToolPrefix:
      return "which starts with \"__\", the prefix that the assembler and "
             "the C compiler keep for their own names";
    case NameFault::kNone:
      break;
  }
  return std::string();
}

}  // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const std::string_view> AssemblerInstructions() {
  return kInstructions;
}

std::span<const std::string_view> AssemblerDirectives() { return kDirectives; }

NameFault CheckRoutineName(std::string_view name, OutputLanguage language,
                           const Chip& chip) {
  // Comes first so that the lookups below see at least one character and plain ASCII only.
  if (!IsIdentifier(name)) return NameFault::kNotIdentifier;
  const bool asm_file = language == OutputLanguage::kAsm;
  if (asm_file) {
    // The buffer must hold the longest instruction or directive, now 10 characters. Upper gives ""
    // for a name over 16, so a table word longer than that would never match; the buffers in
    // ClashingWord have to grow along with this one.
    char buffer[16];
    const std::string_view upper = Upper(name, buffer);
    if (!Find(kInstructionTable, upper).empty()) return NameFault::kInstruction;
    if (!Find(kDirectiveTable, upper).empty()) return NameFault::kDirective;
  }
  // Find halves the list, so chip.symbols must be in byte order. The symbols come before the "__"
  // test so that a chip symbol with that prefix, such as "__16F84A" on the PIC16F84A, is reported
  // as kRegister. In the same way "__config" in assembler has already ended as kDirective above.
  if (!Find(WordTable(chip.symbols), name).empty()) return NameFault::kRegister;
  if (name.starts_with(kToolPrefix)) return NameFault::kToolPrefix;
  // Keywords are compared with their case: "int" is refused in C, "If" is not.
  if (!asm_file && !Find(kKeywordTable, name).empty())
    return NameFault::kKeyword;
  if (IsOwnName(name, language)) return NameFault::kReserved;
  return NameFault::kNone;
}

std::string_view ClashingWord(std::string_view name, OutputLanguage language,
                              const Chip& chip) {
  // Each case searches the same table with the same form of the name as the check did, so the word
  // is found again. A new fault that comes from a table needs a case here too, or its message
  // lacks the word.
  switch (CheckRoutineName(name, language, chip)) {
    case NameFault::kInstruction: {
      char buffer[16];
      // The local buffer holds only the search key; the view returned refers to the table.
      return Find(kInstructionTable, Upper(name, buffer));
    }
    case NameFault::kDirective: {
      char buffer[16];
      return Find(kDirectiveTable, Upper(name, buffer));
    }
    case NameFault::kRegister:
      // The WordTable is a temporary, but the characters of the word belong to the chip's symbols.
      return Find(WordTable(chip.symbols), name);
    case NameFault::kKeyword:
      return Find(kKeywordTable, name);
    default:
      return std::string_view();
  }
}

// The names are views into `s`, so the list must not outlive the settings or a change to their
// names.
std::vector<RoutineUse> RoutineUses(const ProjectSettings& s) {
  std::vector<RoutineUse> uses;
  const bool isr = s.UseInterrupt != 0;
  for (size_t i = 0; i < kInterruptSources.size(); ++i) {
    const InterruptSource& source = kInterruptSources[i];
    const std::string_view name = UpToNul(s.*source.handler);
    // UseInterrupt is not asked here: with it off, an enabled source with a name is still listed,
    // only with from_interrupt false.
    if (s.*source.enable != 0 && !name.empty()) {
      uses.push_back(
          {RoutineRole::kSourceHandler, static_cast<int>(i), name, isr});
    }
  }
  for (int k = 0; k < kTimerCount; ++k) {
    if (!TimerInUse(s, k)) continue;
    uses.push_back(
        {RoutineRole::kTimerHandler, k, UpToNul(s.TimerHandler[k]), isr});
  }
  if (s.UseTask != 0) {
    const std::vector<std::string_view> tasks = TaskList(s);
    for (size_t t = 0; t < tasks.size(); ++t) {
      uses.push_back(
          {RoutineRole::kTask, static_cast<int>(t), tasks[t], false});
    }
  }
  return uses;
}

std::string RoleText(const RoutineUse& use) {
  switch (use.role) {
    case RoutineRole::kSourceHandler:
      // The mask keeps the index within 0 to 3 whatever the number is: 5 would read entry 1.
      return "the " +
             std::string(
                 kInterruptSources[static_cast<size_t>(use.number & 3)].role) +
             " handler";
    case RoutineRole::kTimerHandler:
      return "timer " + Decimal(use.number + 1) + "'s handler";
    case RoutineRole::kTask:
      return "task " + Decimal(use.number + 1) + " of the task list";
  }
  return std::string();
}

Page PageOfRole(RoutineRole role) {
  switch (role) {
    case RoutineRole::kSourceHandler:
      return Page::kHandlers;
    case RoutineRole::kTimerHandler:
      return Page::kTimers;
    case RoutineRole::kTask:
      return Page::kTasks;
  }
  // Reached only by a value outside the enumeration, since each role returns above.
  return Page::kTasks;
}

std::string QuotedName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : name) {
    // Where char is signed, 0xff would be -1 and useless as an index into kHex; as an unsigned
    // byte it is 255 and gives the digits f and f.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '"' || c == '\\') {
      // The backslash is doubled so that a typed backslash and "t" cannot be taken for a tab,
      // which is shown as \t.
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

// The language comes from the argument, not from settings.Language; the settings supply the chip
// and decide which steps StepsToShow puts before "rename it".
std::string NameFaultReason(const ProjectSettings& settings,
                            const RoutineUse& use, OutputLanguage language) {
  const Chip& chip = ChipOf(settings);
  const NameFault fault = CheckRoutineName(use.name, language, chip);
  if (fault == NameFault::kNone) return std::string();
  const Page page = PageOfRole(use.role);
  return CapitalizedFirst(RoleText(use)) + " is named " + QuotedName(use.name) +
         ", " + FaultText(fault, ClashingWord(use.name, language, chip), chip) +
         ": " + StepsToShow(settings, page) + "rename it " + OnPage(page) + ".";
}

}  // namespace brisk
