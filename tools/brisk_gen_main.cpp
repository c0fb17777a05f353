#include "tools/brisk_gen_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string_view>

#include "checks/checks.h"
#include "codegen/generate_text.h"
#include "dist/brisk_version.h"
#include "io/file_access.h"
#include "io/file_identity.h"
#include "regen/regenerate.h"
#include "regen/regenerate_file.h"
#include "regen/unified_diff.h"
#include "settings/project_settings.h"
#include "settings/settings_store.h"
#include "text/result.h"
#include "tools/report.h"
#include "tools/simulate_command.h"

namespace brisk {
namespace {

constexpr std::string_view kPrefix = "brisk-gen: ";

struct Options {
  bool help = false;
  bool version = false;
  bool check = false;
  bool diff = false;
  bool strict = false;
  bool force = false;
  std::optional<std::string> report;  // "text" or "json"
  std::optional<std::string> settings;
  std::optional<std::string> language;
  std::optional<std::string> output;
  // --simulate[=json] and --simulate-cycles.
  std::optional<std::string> simulate;  // "text" or "json"
  std::optional<std::string> simulate_cycles;
};

void PrintHelp(std::ostream& out) {
  out << "Usage: brisk-gen [--settings FILE] [--strict] [--force] "
         "--language c|asm\n"
         "                 --output FILE|-\n"
         "       brisk-gen [--settings FILE] [--strict] --language c|asm "
         "--output FILE --check\n"
         "       brisk-gen [--settings FILE] [--strict] [--force] --language "
         "c|asm\n"
         "                 --output FILE --diff\n"
         "       brisk-gen [--settings FILE] [--strict] --language c|asm "
         "--report[=json]\n"
         "       brisk-gen [--settings FILE] [--strict] --language asm "
         "--simulate[=json]\n"
         "                 [--simulate-cycles N]\n"
         "       brisk-gen --help | --version\n"
         "\n"
         "Writes the skeleton PIC16C84 source file that the Brisk Code "
         "Generator's\n"
         "Finish button writes for the same settings and language, byte for "
         "byte.\n"
         "\n"
         "Options (each also as --option=VALUE):\n"
         "  --settings FILE   read the settings from FILE, which must exist.\n"
         "                    Without it the user's settings file is read:\n"
         "                      "
      << DefaultSettingsPath()
      << "\n"
         "                    (velmo.ini in $XDG_CONFIG_HOME, or in "
         "~/.config when\n"
         "                    that is unset, empty or relative); when it "
         "does not\n"
         "                    exist, every setting takes its default.\n"
         "  --language c|asm  c: C for the Tarn compiler; asm: MPASM "
         "assembler.\n"
         "  --output FILE|-   the file to generate. It is replaced only once "
         "it is\n"
         "                    completely written, so a failure leaves it as "
         "it was.\n"
         "                    - writes to standard output.\n"
         "                    When FILE exists, the changes made to it since "
         "it was\n"
         "                    generated are kept: they are merged with the "
         "changes\n"
         "                    of the new settings, from the base that every "
         "write\n"
         "                    keeps beside the file as .FILE.brisk-base (see "
         "\"Keeping\n"
         "                    your changes\" below).\n"
         "  --force           do not merge: the new skeleton replaces FILE, "
         "which is\n"
         "                    kept as FILE.orig first when it holds changes.\n"
         "  --check           write nothing, not even the base; tell whether "
         "generating\n"
         "                    FILE again would change nothing: the merge of "
         "the base,\n"
         "                    the file and the new skeleton gives the file "
         "back with\n"
         "                    no conflict or, without a usable base, the "
         "file holds\n"
         "                    exactly what would be generated.\n"
         "  --diff            write nothing, not even the base; print what "
         "generating\n"
         "                    FILE again would change, as a unified diff from "
         "FILE as\n"
         "                    it is to FILE as it would be written (FILE as "
         "both\n"
         "                    headers, so that patch applies it), conflict "
         "blocks as\n"
         "                    they would be written. Without a usable base it "
         "shows\n"
         "                    what --force would write, as it does with "
         "--force.\n"
         "  --report          write nothing; print the timer plan (the period "
         "each\n"
         "                    software timer really gets, and its error) and "
         "the\n"
         "                    findings of the checks (errors, warnings, "
         "notes, each\n"
         "                    with its code) to standard output. Needs "
         "--language,\n"
         "                    takes no --output.\n"
         "  --report=json     the same as one JSON object.\n"
         "  --simulate        write nothing; assemble the file with gpasm in a "
         "temporary\n"
         "                    folder, run it in gpsim, the PIC simulator, and "
         "print\n"
         "                    what the simulated chip did beside what the "
         "timer plan\n"
         "                    and the Finish summary say: the period of each "
         "software\n"
         "                    timer and of the TMR0 handler in instruction "
         "cycles and\n"
         "                    ms, and OPTION_REG, INTCON, TRISA and TRISB "
         "after the\n"
         "                    hardware initialisation, then what the "
         "simulation could\n"
         "                    not show. Needs --language asm and the Debian "
         "packages\n"
         "                    gputils and gpsim; takes no --output.\n"
         "  --simulate=json   the same as one JSON object.\n"
         "  --simulate-cycles N\n"
         "                    simulate at most N instruction cycles (default: "
         "enough\n"
         "                    for four calls of the longest timer, at most "
         "2000000000).\n"
         "                    A long simulation shows its progress on a "
         "terminal.\n"
         "  --strict          treat every warning as an error: nothing is "
         "written and\n"
         "                    the exit status is 3.\n"
         "  --help            show this text.\n"
         "  --version         show the version.\n"
         "\n"
         "Each warning of the checks (the firmware would not work as the "
         "settings\n"
         "say) is printed on standard error as \"brisk-gen: warning: ...\" "
         "and does\n"
         "not change the exit status, unless --strict is given.\n"
         "When a software timer is more than 1 % off, the checks name a "
         "better TMR0\n"
         "rate: the slowest rate (fewest interrupts) at which every timer in "
         "use is\n"
         "within 1 %; only when no rate reaches 1 %, the rate with the "
         "smallest\n"
         "largest error (on a tie the slower).\n"
         "\n"
         "Keeping your changes:\n"
         "  .FILE.brisk-base keeps the last 8 skeletons written into FILE. "
         "The merge\n"
         "  starts from the one FILE differs from in the fewest lines (your "
         "own lines\n"
         "  count alike against each). A file that holds exactly the new "
         "skeleton,\n"
         "  or a kept one, is replaced; one that already holds what "
         "regenerating\n"
         "  gives is not written at all (\"FILE is up to date\" on "
         "standard error).\n"
         "  Otherwise the changes are merged routine by routine: each routine "
         "(with the\n"
         "  comment lines above it) against the one of its name, laid out in "
         "the new\n"
         "  skeleton's order except where you moved it, and line by line "
         "inside, as\n"
         "  git merges a file (blanks and line ends you changed count as no "
         "change).\n"
         "  Where your lines and the generator's overlap, the file gets both, "
         "between\n"
         "  \"<<<<<<< your file\", \"||||||| generated before\" (what was "
         "generated last\n"
         "  time), \"=======\" and \">>>>>>> generated\", the file as it "
         "was is kept as\n"
         "  FILE.orig, and the status is 5. With no usable base (none\n"
         "  was kept, it cannot be used or is of the other language, two "
         "kept\n"
         "  skeletons are as near to the file and would merge differently) "
         "or with\n"
         "  conflict markers left, nothing is written and the status is 6: "
         "resolve\n"
         "  the markers, or rerun with --force. The skeleton is kept before "
         "the file\n"
         "  is written, under a lock on the folder; when it cannot be kept, "
         "the file\n"
         "  is not written either (status 4). A file that an editor saves "
         "during the\n"
         "  run is merged again, and left alone when it keeps changing "
         "(status 4).\n"
         "  Standard output and files that are not regular files get no "
         "base and\n"
         "  are never read. In assembler, a variable of yours (NAME equ "
         "VARSTART+N)\n"
         "  on the address of a generated one is a warning that names both and "
         "the\n"
         "  first free address.\n"
         "\n"
         "Exit status:\n"
         "  0  the file was written (merged or not) or is up to date, or "
         "with --check\n"
         "     or --diff generating it again would change nothing, or --report "
         "found\n"
         "     no error, or with --simulate everything simulated agrees\n"
         "  1  with --check or --diff: generating the file again would change "
         "it, or it does\n"
         "     not exist, or it is not a regular file; with --simulate: "
         "something\n"
         "     that the simulated chip did differs (the first difference is "
         "shown),\n"
         "     or the simulation reached its cycle cap\n"
         "  2  bad usage (an unknown option, a missing value, no --language "
         "or\n"
         "     --output, --output with --report, --report json instead of\n"
         "     --report=json, a language other than c or asm, --simulate with\n"
         "     --language c or --output), a settings file that does not exist "
         "or\n"
         "     cannot be read, or an output file that is the settings file\n"
         "  3  the settings cannot be generated (for example a timer whose "
         "period\n"
         "     needs more TMR0 overflows than its counters hold, or a routine "
         "name\n"
         "     that is not a name); the reason is shown. Also a warning under\n"
         "     --strict, and --report with an error among its findings.\n"
         "  4  the output file cannot be opened, read or written, the "
         "skeletons kept\n"
         "     beside it cannot be written, or it kept changing during the "
         "run; a\n"
         "     file larger than any generated file is never merged; with "
         "--simulate:\n"
         "     gpasm or gpsim is not installed, or fails\n"
         "  5  the file was written with conflicts between your changes and "
         "the new\n"
         "     skeleton; the file as it was is kept as FILE.orig (with --diff: "
         "it would be)\n"
         "  6  nothing was written: the file holds changes that were not "
         "generated\n"
         "     and has no usable base, or still holds conflict markers; rerun "
         "with\n"
         "     --force to replace it (it is kept as FILE.orig); with --diff "
         "the same\n"
         "     would hold\n";
}

// Parses `args` into `options`. Returns "" or the reason of a usage error.
std::string Parse(const std::vector<std::string>& args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--check") {
      options.check = true;
      continue;
    }
    if (arg == "--diff") {
      options.diff = true;
      continue;
    }
    if (arg == "--strict") {
      options.strict = true;
      continue;
    }
    if (arg == "--force") {
      options.force = true;
      continue;
    }
    if (arg == "--report" || arg.starts_with("--report=")) {
      if (options.report) return "--report is given twice";
      const std::string format = arg == "--report" ? "text" : arg.substr(9);
      if (format != "text" && format != "json") {
        return "unknown report format " + format +
               ": use --report or --report=json";
      }
      // The format is given only after "=", so that "--report json" does
      // not quietly print text.
      if (arg == "--report" && i + 1 < args.size() &&
          (args[i + 1] == "json" || args[i + 1] == "text")) {
        return "give the report format after =: --report=" + args[i + 1];
      }
      options.report = format;
      continue;
    }
    // --simulate[=json]: like --report, the format only after "=".
    if (arg == "--simulate" || arg.starts_with("--simulate=")) {
      if (options.simulate) return "--simulate is given twice";
      const std::string format = arg == "--simulate" ? "text" : arg.substr(11);
      if (format != "text" && format != "json") {
        return "unknown simulation format " + format +
               ": use --simulate or --simulate=json";
      }
      if (arg == "--simulate" && i + 1 < args.size() &&
          (args[i + 1] == "json" || args[i + 1] == "text")) {
        return "give the simulation format after =: --simulate=" + args[i + 1];
      }
      options.simulate = format;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::optional<std::string>* slot = nullptr;
    if (name == "--settings") slot = &options.settings;
    if (name == "--language") slot = &options.language;
    if (name == "--output") slot = &options.output;
    if (name == "--simulate-cycles") slot = &options.simulate_cycles;
    if (slot == nullptr) {
      if (arg.starts_with("-") && arg != "-") {
        return "unknown option " + arg + " (see brisk-gen --help)";
      }
      return "unexpected argument " + arg + " (see brisk-gen --help)";
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      value = args[++i];
    }
    if (value.empty()) return name + " needs a value";
    if (slot->has_value()) return name + " is given twice";
    *slot = value;
  }
  return "";
}

// Checks --simulate and what goes with it, once the language is known.
// Returns "" or the usage error.
std::string ValidateSimulate(const Options& options) {
  if (!options.simulate) return "--simulate-cycles needs --simulate";
  if (*options.language == "c") {
    return "the C dialect needs the Tarn compiler, which is not here; "
           "--simulate runs assembler";
  }
  if (options.output) return "--simulate writes no file: leave out --output";
  if (options.report) return "--simulate and --report cannot be combined";
  if (options.check) return "--simulate and --check cannot be combined";
  if (options.diff) return "--simulate and --diff cannot be combined";
  if (options.force) return "--simulate writes no file: leave out --force";
  if (options.simulate_cycles &&
      !ParseSimulateCycles(*options.simulate_cycles)) {
    return "--simulate-cycles takes a number of instruction cycles from 1 to " +
           std::to_string(kMaxSimulateCycles) + ", not " +
           *options.simulate_cycles;
  }
  return "";
}

// Checks the parsed options together. Returns "" or the usage error.
std::string Validate(const Options& options) {
  if (!options.language) {
    return "--language is missing: give --language c or --language asm";
  }
  if (*options.language != "c" && *options.language != "asm") {
    return "unknown language " + *options.language + ": use c or asm";
  }
  if (options.simulate || options.simulate_cycles) {
    return ValidateSimulate(options);
  }
  if (options.report) {
    if (options.output) return "--report writes no file: leave out --output";
    if (options.check) return "--report and --check cannot be combined";
    if (options.diff) return "--report and --diff cannot be combined";
    if (options.force) return "--report writes no file: leave out --force";
    return "";
  }
  if (!options.output) {
    return "--output is missing: give a file, or - for standard output";
  }
  if (options.check && *options.output == "-") {
    return "--check compares with a file: give --output FILE, not -";
  }
  if (options.force && options.check) {
    return "--check writes nothing: leave out --force";
  }
  if (options.diff && options.check) {
    return "--diff and --check cannot be combined";
  }
  if (options.diff && *options.output == "-") {
    return "--diff compares with a file: give --output FILE, not -";
  }
  return "";
}

// The settings file that brisk-gen reads.
std::string SettingsPath(const Options& options) {
  return options.settings ? *options.settings : DefaultSettingsPath();
}

// How a step of brisk-gen ended: its exit status, and the error to tell, if
// any. Only Run's caller prints it, as one line on standard error; what a
// step answers (--check, --report) it writes to standard output itself.
using Outcome = Result<BriskGenExit>;

// Loads the settings; kExitUsage when they cannot be read.
Outcome Load(const Options& options, ProjectSettings& settings) {
  const std::string path = SettingsPath(options);
  if (options.settings) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      const int error = errno;
      if (error == ENOENT) {
        return Outcome::Fail(kExitUsage, path + ": no such settings file");
      }
      return Outcome::Fail(kExitUsage, path + ": " + std::strerror(error));
    }
    if (S_ISDIR(st.st_mode)) {
      return Outcome::Fail(kExitUsage,
                           path + ": is a folder, not a settings file");
    }
  }
  const Result<LoadStatus> loaded = LoadSettings(settings, path);
  if (!loaded.ok()) return Outcome::Fail(kExitUsage, loaded.reason);
  return Outcome::Ok();
}

// Answers --check on `out`: kExitDone or kExitDifferent; a failure
// otherwise.
// Prints the warnings of a merge on `err`, as errors under `strict`, which
// then refuses them: kExitInvalid.
Outcome MergeWarnings(const std::vector<std::string>& warnings, bool strict,
                      std::ostream& err) {
  for (const std::string& warning : warnings) {
    err << kPrefix << (strict ? "error: " : "warning: ") << warning << '\n';
  }
  if (strict && !warnings.empty()) return Outcome::Fail(kExitInvalid, "");
  return Outcome::Ok();
}

Outcome Check(const ProjectSettings& settings, bool strict, std::ostream& out,
              std::ostream& err) {
  const FileRegeneration checked =
      RegenerateFile(settings, RegenerateMode::kCheck);
  if (Outcome refused = MergeWarnings(checked.warnings, strict, err);
      !refused.ok()) {
    return refused;
  }
  switch (checked.result.status) {
    case RegenerateFileStatus::kDone:
      out << kPrefix << settings.OutputFile.Str() << " is up to date\n";
      return Outcome::Ok();
    case RegenerateFileStatus::kWouldChange:
      out << kPrefix << checked.result.reason << '\n';
      return Outcome::Fail(kExitDifferent, "");
    case RegenerateFileStatus::kInvalidSettings:
      return Outcome::Fail(kExitInvalid, checked.result.reason);
    default:
      break;
  }
  return Outcome::Fail(kExitOutputFailed, checked.result.reason);
}

// Answers --diff: the unified diff from the file to what regenerating it
// (or with `force`, replacing it) would write, on `out`; the exit status
// says what a write would do.
Outcome Diff(const ProjectSettings& settings, bool force, bool strict,
             std::ostream& out, std::ostream& err) {
  const FileRegeneration checked =
      RegenerateFile(settings, RegenerateMode::kCheck);
  if (checked.result.status == RegenerateFileStatus::kInvalidSettings) {
    return Outcome::Fail(kExitInvalid, checked.result.reason);
  }
  if (!checked.preview) {
    // Not a regular file: nothing of it can be shown.
    if (checked.result.status == RegenerateFileStatus::kWouldChange) {
      err << kPrefix << checked.result.reason << '\n';
      return Outcome::Fail(kExitDifferent, "");
    }
    return Outcome::Fail(kExitOutputFailed, checked.result.reason);
  }
  if (!force) {
    if (Outcome refused = MergeWarnings(checked.warnings, strict, err);
        !refused.ok()) {
      return refused;
    }
  }
  const RegenerationPreview& preview = *checked.preview;
  const std::string name = settings.OutputFile.Str();
  const RegenerateStatus status = preview.status;
  if (!force && status == RegenerateStatus::kMergeFailed) {
    return Outcome::Fail(kExitOutputFailed, checked.result.reason);
  }
  const bool replaced = force || NoUsableBase(status) ||
                        status == RegenerateStatus::kUnresolvedMarkers;
  const std::string& written = force ? preview.skeleton : preview.written;
  std::string diff;
  if (const Result<DiffStatus> shown =
          UnifiedDiff(preview.exists ? name : "/dev/null", preview.current,
                      name, written, diff);
      !shown.ok()) {
    return Outcome::Fail(kExitOutputFailed,
                         "cannot show the changes: " + shown.reason);
  }
  out << diff;
  out.flush();
  if (!out) {
    return Outcome::Fail(kExitOutputFailed, "cannot write to standard output");
  }
  if (!force && replaced) {
    return Outcome::Fail(
        kExitNotMerged,
        checked.result.reason + "; the diff shows what --force would write");
  }
  if (!force && status == RegenerateStatus::kConflicts) {
    return Outcome::Fail(kExitConflicts, "");
  }
  if (written == preview.current && preview.exists) return Outcome::Ok();
  return Outcome::Fail(kExitDifferent, "");
}

// Why writing to standard output failed, given the errno that the failed
// write left (0 when the stream gave none).
std::string StandardOutputFailure(int error) {
  if (error == EBADF || fcntl(STDOUT_FILENO, F_GETFL) < 0)
    return "it is closed (Bad file descriptor)";
  if (error == 0) return "the stream reported a failure without a reason";
  return std::strerror(error);
}

Outcome ToStandardOutput(const ProjectSettings& settings, std::ostream& out) {
  std::string text;
  const Result<GenerateStatus> generated = GenerateText(settings, text);
  if (!generated.ok()) return Outcome::Fail(kExitInvalid, generated.reason);
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    return Outcome::Fail(
        kExitOutputFailed,
        "cannot write to standard output: " + StandardOutputFailure(errno));
  }
  return Outcome::Ok();
}

// Writes the file, merging the user's changes unless `force`. A base that
// could not be kept is a warning on `err`, whatever the outcome.
Outcome ToFile(const ProjectSettings& settings, bool force, bool strict,
               std::ostream& err, FileOps& ops) {
  const FileRegeneration written = RegenerateFile(
      settings, force ? RegenerateMode::kReplace : RegenerateMode::kMerge, ops,
      strict);
  if (!written.base_problem.empty()) {
    err << kPrefix << "warning: " << written.base_problem << '\n';
  }
  if (Outcome refused = MergeWarnings(written.warnings, strict, err);
      !refused.ok()) {
    return refused;
  }
  switch (written.result.status) {
    case RegenerateFileStatus::kDone:
    case RegenerateFileStatus::kWouldChange:
      if (written.up_to_date) {
        err << kPrefix << settings.OutputFile.Str() << " is up to date\n";
      } else if (!written.orig_path.empty()) {
        err << kPrefix << settings.OutputFile.Str()
            << " was replaced; the file as it was is kept as "
            << written.orig_path << '\n';
      }
      return Outcome::Ok();
    case RegenerateFileStatus::kConflicts:
      return Outcome::Fail(kExitConflicts, written.result.reason);
    case RegenerateFileStatus::kNeedsConsent:
      return Outcome::Fail(kExitNotMerged,
                           written.result.reason +
                               " Rerun with --force to replace it with the "
                               "new skeleton; the current file is then kept "
                               "as " +
                               written.orig_path + ".");
    case RegenerateFileStatus::kUnresolvedMarkers:
      return Outcome::Fail(kExitNotMerged, written.result.reason);
    case RegenerateFileStatus::kInvalidSettings:
    case RegenerateFileStatus::kWarningsRefused:
      return Outcome::Fail(kExitInvalid, written.result.reason);
    case RegenerateFileStatus::kCannotOpen:
    case RegenerateFileStatus::kWriteFailed:
    case RegenerateFileStatus::kTooLarge:
    case RegenerateFileStatus::kFileChanged:
      break;
  }
  return Outcome::Fail(kExitOutputFailed, written.result.reason);
}

// Prints each warning of the checks as "brisk-gen: warning: ..." or, under
// --strict, as "brisk-gen: error: ...". Settings that cannot be generated
// get only their refusal, from generation, as before. Fails with
// kExitInvalid when --strict refuses the warnings: nothing may be written
// then, and each has been told already.
Outcome WarnAndRefuse(const ProjectSettings& settings, bool strict,
                      std::ostream& err) {
  const CheckReport report = RunChecks(settings, settings.Language);
  if (report.HasErrors()) return Outcome::Ok();
  for (const Finding& f : report.findings) {
    if (f.severity != Severity::kWarning) continue;
    err << kPrefix << (strict ? "error: " : "warning: ") << f.message << '\n';
  }
  if (strict && report.HasWarnings()) return Outcome::Fail(kExitInvalid, "");
  return Outcome::Ok();
}

Outcome Report(const ProjectSettings& settings, bool json, bool strict,
               std::ostream& out) {
  CheckReport report = RunChecks(settings, settings.Language);
  if (strict) PromoteWarnings(report);
  if (json) {
    WriteJsonReport(report, out);
  } else {
    WriteTextReport(report, settings, out);
  }
  out.flush();
  if (!out) {
    return Outcome::Fail(kExitOutputFailed, "cannot write to standard output");
  }
  // The errors are in the report itself.
  if (report.HasErrors()) return Outcome::Fail(kExitInvalid, "");
  return Outcome::Ok();
}

Outcome Run(const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, FileOps& ops, bool err_is_terminal) {
  Options options;
  const std::string parse_error = Parse(args, options);
  if (options.help && parse_error.empty()) {
    PrintHelp(out);
    return Outcome::Ok();
  }
  if (options.version && parse_error.empty()) {
    out << "brisk-gen " << kReleaseVersion << '\n';
    return Outcome::Ok();
  }
  if (!parse_error.empty()) return Outcome::Fail(kExitUsage, parse_error);
  if (std::string invalid = Validate(options); !invalid.empty()) {
    return Outcome::Fail(kExitUsage, std::move(invalid));
  }

  ProjectSettings settings;
  if (Outcome loaded = Load(options, settings); !loaded.ok()) return loaded;
  // --report has no output file.
  if (options.output && *options.output != "-" &&
      IsSameFile(*options.output, SettingsPath(options))) {
    return Outcome::Fail(
        kExitUsage, "--output " + *options.output + " is the settings file " +
                        SettingsPath(options) +
                        ": writing it would replace the settings with "
                        "the generated code; give another output file");
  }
  // Neither is a saved setting: they come from the command line, as the
  // Start page supplies them to the wizard.
  settings.Language =
      *options.language == "asm" ? OutputLanguage::kAsm : OutputLanguage::kC;

  if (options.report) {
    return Report(settings, *options.report == "json", options.strict, out);
  }
  if (options.simulate) {
    if (Outcome refused = WarnAndRefuse(settings, options.strict, err);
        !refused.ok()) {
      return refused;
    }
    SimulateRequest request;
    request.json = *options.simulate == "json";
    if (options.simulate_cycles) {
      request.cycle_cap = *ParseSimulateCycles(*options.simulate_cycles);
    }
    request.show_progress = err_is_terminal;
    return SimulateCommand(settings, request, out, err);
  }
  settings.OutputFile.Assign(*options.output);
  if (Outcome refused = WarnAndRefuse(settings, options.strict, err);
      !refused.ok()) {
    return refused;
  }
  if (*options.output == "-") return ToStandardOutput(settings, out);
  if (options.check) return Check(settings, options.strict, out, err);
  if (options.diff) {
    return Diff(settings, options.force, options.strict, out, err);
  }
  return ToFile(settings, options.force, options.strict, err, ops);
}

}  // namespace

int BriskGenMain(const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err, FileOps& ops, bool err_is_terminal) {
  const Outcome outcome = Run(args, out, err, ops, err_is_terminal);
  if (!outcome.reason.empty()) err << kPrefix << outcome.reason << '\n';
  return outcome.status;
}

}  // namespace brisk
