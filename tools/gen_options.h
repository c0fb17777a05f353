#ifndef BRISK_TOOLS_GEN_OPTIONS_H_
#define BRISK_TOOLS_GEN_OPTIONS_H_

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// What a run of brisk-gen does: write the file (the default), --check it,
// show the --diff a write would make, print the --report or --simulate it.
// --help and --version go with every mode.
enum GenMode : unsigned {
  kWriteMode = 1u << 0,
  kCheckMode = 1u << 1,
  kReportMode = 1u << 2,
  kSimulateMode = 1u << 3,
  kDiffMode = 1u << 4,
  kEveryMode =
      kWriteMode | kCheckMode | kReportMode | kSimulateMode | kDiffMode,
};

// The options that the program's code asks for, one to a row of the table.
enum class GenOptionId {
  kSettings,
  kStrict,
  kForce,
  kLanguage,
  kOutput,
  kCheck,
  kDiff,
  kReport,
  kSimulate,
  kSimulateCycles,
  kHelp,
  kVersion,
  kCount,  // not an option: how many there are
};

// What an option takes after its name.
enum class GenValue {
  kNone,      // a flag
  kRequired,  // "--name VALUE" or "--name=VALUE"
  kAttached,  // optional, and only as "--name=VALUE": "--report=json"
};

// What the bash completion offers for the option's value.
enum class GenCompletion {
  kNothing,     // no value; after an option that ends the run, nothing
  kWords,       // the option's choices
  kFiles,       // files, those ending in `extension` first
  kOutputFile,  // files of the language given (c or asm), and "-"
  kNumber,      // a number: nothing to offer, and no option in its place
};

// One row of brisk-gen's options. The table drives the parser, the checks
// of the options given together, --help, the manual page's SYNOPSIS and
// OPTIONS and the bash completion, so that none can drift from the others:
// adding an option is one row (and the code that does what it says).
struct GenOption {
  GenOptionId id = GenOptionId::kSettings;
  std::string_view name = "";   // "--settings"
  std::string_view alias = "";  // a short form, "-h"; "" for none
  GenValue value = GenValue::kNone;
  // How usage shows the value: "FILE", "c|asm", "FILE|-"; for kAttached the
  // value that may be given ("json").
  std::string_view value_name = "";
  // The values it takes, blank separated ("" for any); for kAttached the
  // first is what the option alone means ("text json").
  std::string_view choices = "";
  // What the value is called in "unknown language pascal: use c or asm".
  std::string_view value_noun = "";
  unsigned modes = kEveryMode;  // the modes it goes with
  // The modes that need it: on the command line, or from the project file's
  // key `project_key` (a mode that needs it then needs it on the command
  // line only when no project file is read, or one without that key).
  unsigned required_in = 0;
  unsigned selects = 0;  // the mode it selects: --check, --report, --simulate
  // The modes in which "-" (standard output) is a value.
  unsigned dash_in = 0;
  // Said after "--language is missing: ".
  std::string_view when_missing = "";
  // The key of a project file (--settings PROJECT) that gives the value
  // when the option is not on the command line: "Language", "OutputFile";
  // "" for none. The command line wins over the key.
  std::string_view project_key = "";
  // What the key holds, for --help and the manual ("1 for c, 2 for asm").
  std::string_view project_value = "";
  // --help and --version: they print, and end the run.
  bool informs = false;
  GenCompletion completion = GenCompletion::kNothing;
  // kFiles: the names to offer first, as a pattern of _filedir
  // ("@(brisk|ini)").
  std::string_view extension = "";
  // The lines of --help after the option's column, line feeds between
  // them; kUserSettingsFile stands for the path of the user's file.
  std::string_view help = "";
  // The manual's paragraph under the option's tag, in troff.
  std::string_view manual = "";
  // Another spelling documented and completed on a line of its own, that
  // the row `id` parses: "--report=json".
  bool variant = false;
};

// In a help text: the user's settings file, filled in when printed.
inline constexpr std::string_view kUserSettingsFile = "{user settings file}";

// The table, in the order of usage, --help and the manual.
std::span<const GenOption> GenOptions();
// The row of `id` (its main one, not a variant).
const GenOption& GenOptionOf(GenOptionId id);

// The options of one command line, parsed and checked together.
class GenArgs {
 public:
  bool Has(GenOptionId id) const { return values_[Index(id)].has_value(); }
  // The value given ("" for a flag); the first choice for a kAttached
  // option given alone. nullptr when the option was not given.
  const std::string* Value(GenOptionId id) const {
    const auto& v = values_[Index(id)];
    return v ? &*v : nullptr;
  }
  // The mode the options select.
  GenMode Mode() const;

  // Fills in `id`; false when it was given already.
  bool Set(GenOptionId id, std::string value);
  // Fills in `id` with the value that the project file's key gives
  // (GenOptionsFromProject).
  void SetFromProject(GenOptionId id, std::string value);
  // Whether the value of `id` came from the project file.
  bool FromProject(GenOptionId id) const { return from_project_[Index(id)]; }

 private:
  static size_t Index(GenOptionId id) { return static_cast<size_t>(id); }
  std::array<std::optional<std::string>,
             static_cast<size_t>(GenOptionId::kCount)>
      values_;
  std::array<bool, static_cast<size_t>(GenOptionId::kCount)> from_project_{};
};

// Parses `args` (after the program's name) by the table. Returns "" or the
// reason of a usage error for "brisk-gen: <reason>".
std::string ParseGenArgs(const std::vector<std::string>& args, GenArgs& parsed);

// Checks the options given together by the table: each goes with the mode,
// what the mode needs is there, each value is one the option takes. Returns
// "" or the usage error. Not for --help and --version, which need nothing.
// With --settings, an option that a project file's key can give is not
// missing yet: GenOptionsFromProject tells once the file is read.
std::string CheckGenArgs(const GenArgs& parsed);

// The options that the mode of `parsed` needs and the command line lacks,
// which a project file's key must give, in table order.
std::vector<const GenOption*> GenOptionsFromProject(const GenArgs& parsed);

// The usage error for option `o`, needed and not on the command line, when
// the project file `project` lacks its key ("" when no project file was
// read): "--language is missing: give --language c or --language asm", and
// with a project "--language is missing, and board.brisk has no Language:
// give ... or choose it in the wizard (brisk board.brisk)".
std::string GenMissingOption(const GenOption& o, std::string_view project);

// The usage lines of --help ("Usage: brisk-gen ...", one to a mode, then
// one for a project file that gives the options of its keys, the informing
// options last), wrapped at 80 columns.
std::string GenUsage();
// The option lines of --help, with `user_settings` in place of
// kUserSettingsFile.
std::string GenOptionsHelp(std::string_view user_settings);

// The manual page's SYNOPSIS and OPTIONS, in troff, without their .SH line.
std::string GenManualSynopsis();
std::string GenManualOptions();

// The bash completion's case arms for the options' values, and its list of
// options to complete (short forms too), blank separated.
std::string GenCompletionCases();
std::string GenCompletionWords();

}  // namespace brisk

#endif  // BRISK_TOOLS_GEN_OPTIONS_H_
