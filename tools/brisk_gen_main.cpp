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
#include "settings/output_file_check.h"
#include "settings/project_file.h"
#include "settings/project_settings.h"
#include "settings/settings_store.h"
#include "text/result.h"
#include "tools/gen_options.h"
#include "tools/report.h"
#include "tools/simulate_command.h"

namespace brisk {
namespace {

constexpr std::string_view kPrefix = "brisk-gen: ";

void PrintHelp(std::ostream& out) {
  out << GenUsage()
      << "\n"
         "Writes the skeleton PIC16C84 source file that the Brisk Code "
         "Generator's\n"
         "Finish button writes for the same settings and language, byte for "
         "byte.\n"
         "\n"
         "Options (each also as --option=VALUE):\n"
      << GenOptionsHelp(DefaultSettingsPath())
      << "\n"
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
         "  .FILE.brisk-base keeps the last 8 skeletons written into FILE. The "
         "merge\n"
         "  starts from the one FILE differs from in the fewest lines (your "
         "own lines\n"
         "  count alike against each). A file that holds exactly the new "
         "skeleton,\n"
         "  or a kept one, is replaced; one that already holds what "
         "regenerating\n"
         "  gives is not written at all (\"FILE is up to date\" on standard "
         "error).\n"
         "  Otherwise the changes are merged routine by routine: each routine "
         "(with\n"
         "  the comment lines above it) against the one of its name, laid out "
         "in the\n"
         "  new skeleton's order except where you moved it, and line by line "
         "inside,\n"
         "  as git merges a file (blanks and line ends you changed count as "
         "no\n"
         "  change). Where your lines and the generator's overlap, the file "
         "gets\n"
         "  both, between \"<<<<<<< your file\", \"||||||| generated before\" "
         "(what was\n"
         "  generated last time), \"=======\" and \">>>>>>> generated\", the "
         "file as it\n"
         "  was is kept as a backup, and the status is 5. With no usable base "
         "(none\n"
         "  was kept, it cannot be used or is of the other language, two kept\n"
         "  skeletons are as near to the file and would merge differently) or "
         "with\n"
         "  conflict markers left, nothing is written and the status is 6: "
         "resolve\n"
         "  the markers, or rerun with --force. A backup never replaces "
         "anything: it\n"
         "  is the first free name of FILE.orig, FILE.1.orig, FILE.2.orig, ... "
         "and\n"
         "  the message names it. The skeleton is kept before the file\n"
         "  is written, under a lock on the folder; when it cannot be kept, "
         "the file\n"
         "  is not written either (status 4). A file that an editor saves "
         "during the\n"
         "  run is merged again, and left alone when it keeps changing (status "
         "4).\n"
         "  Standard output and files that are not regular files get no base "
         "and\n"
         "  are never read. In assembler, a variable of yours (NAME equ "
         "VARSTART+N)\n"
         "  on the address of a generated one is a warning that names both and "
         "the\n"
         "  first free address.\n"
         "\n"
         "Project files:\n"
         "  A project file, such as the board.brisk that \"brisk board.brisk\" "
         "saves, is\n"
         "  a settings file that also keeps the output file (relative to its "
         "folder)\n"
         "  and the language. With --settings PROJECT, its OutputFile and "
         "Language\n"
         "  stand in for --output and --language where these are not given "
         "(the\n"
         "  command line wins), and the file it names is told on standard "
         "error\n"
         "  before it is written: a project file says where to write, as a "
         "makefile\n"
         "  does. In CI: brisk-gen --settings firmware/board.brisk --check\n"
         "\n"
         "Exit status:\n"
         "  0  the file was written (merged or not) or is up to date, or with "
         "--check\n"
         "     or --diff generating it again would change nothing, or --report "
         "found\n"
         "     no error, or with --simulate everything simulated agrees\n"
         "  1  with --check or --diff: generating the file again would change "
         "it, or\n"
         "     it does not exist, or it is not a regular file; with "
         "--simulate:\n"
         "     something that the simulated chip did differs (the first "
         "difference\n"
         "     is shown), or the simulation reached its cycle cap\n"
         "  2  bad usage (an unknown option, a missing value, no --language "
         "or\n"
         "     --output, --output with --report, --report json instead of\n"
         "     --report=json, a language other than c or asm, --simulate with\n"
         "     --language c or --output), a settings file that does not exist "
         "or\n"
         "     cannot be read, an output file that is a settings file, or a "
         "project\n"
         "     file without the key of an option not given, or whose "
         "OutputFile is\n"
         "     empty, -, a folder, the project file or the user's settings "
         "file\n"
         "  3  the settings cannot be generated (for example a timer whose "
         "period\n"
         "     needs more TMR0 overflows than its counters hold, or a routine "
         "name\n"
         "     that is not a name); the reason is shown. Also a warning under\n"
         "     --strict, --report with an error among its findings, and a "
         "project\n"
         "     file whose Language is not 1 (C) or 2 (assembler).\n"
         "  4  the output file cannot be opened, read or written, the "
         "skeletons kept\n"
         "     beside it cannot be written, or it kept changing during the "
         "run, or\n"
         "     it needs a merge and the merge engine cannot be opened, or "
         "another\n"
         "     program saved into it as it was replaced (that save is kept as "
         "a\n"
         "     backup, which the message names); a file larger than any "
         "generated file\n"
         "     is never merged; with --simulate: gpasm or gpsim is not "
         "installed, or\n"
         "     fails\n"
         "  5  the file was written with conflicts between your changes and "
         "the new\n"
         "     skeleton; the file as it was is kept as a backup (with --diff: "
         "it\n"
         "     would be)\n"
         "  6  nothing was written: the file holds changes that were not "
         "generated\n"
         "     and has no usable base, or still holds conflict markers; rerun "
         "with\n"
         "     --force to replace it (it is kept as a backup); with --diff: "
         "the\n"
         "     same, and the diff shows what --force would write\n";
}

// Checks what --simulate needs beyond the table, once the options fit
// together. Returns "" or the usage error.
std::string CheckSimulate(const GenArgs& options) {
  if (options.Mode() != kSimulateMode) return "";
  if (*options.Value(GenOptionId::kLanguage) == "c") {
    return "the C dialect needs the Tarn compiler, which is not here; "
           "--simulate runs assembler";
  }
  const std::string* cycles = options.Value(GenOptionId::kSimulateCycles);
  if (cycles != nullptr && !ParseSimulateCycles(*cycles)) {
    return "--simulate-cycles takes a number of instruction cycles from 1 to " +
           std::to_string(kMaxSimulateCycles) + ", not " + *cycles;
  }
  return "";
}

// The settings file that brisk-gen reads.
std::string SettingsPath(const GenArgs& options) {
  const std::string* given = options.Value(GenOptionId::kSettings);
  return given != nullptr ? *given : DefaultSettingsPath();
}

// Whether the settings given are "none": /dev/null, as for the configuration
// files of other programs. Every setting then takes its default.
bool NoSettings(const GenArgs& options) {
  return options.Has(GenOptionId::kSettings) &&
         IsSameFile(SettingsPath(options), "/dev/null");
}

// Whether the settings come from a project file: any --settings file but
// /dev/null and the user's settings file, which keeps no project's keys.
bool FromProjectFile(const GenArgs& options) {
  return options.Has(GenOptionId::kSettings) && !NoSettings(options) &&
         !IsSameFile(SettingsPath(options), DefaultSettingsPath());
}

// How a step of brisk-gen ended: its exit status, and the error to tell, if
// any. Only Run's caller prints it, as one line on standard error; what a
// step answers (--check, --report) it writes to standard output itself.
using Outcome = Result<BriskGenExit>;

// Loads the settings, and a project file's own keys into `keys`;
// kExitUsage when they cannot be read.
Outcome Load(const GenArgs& options, ProjectSettings& settings,
             ProjectKeys& keys) {
  const std::string path = SettingsPath(options);
  const bool none = NoSettings(options);
  if (options.Has(GenOptionId::kSettings) && !none) {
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
  // A device is never read: /dev/null, too, gives every default, which is
  // what it asks for.
  const Result<LoadStatus> loaded = FromProjectFile(options)
                                        ? LoadProject(settings, path, keys)
                                        : LoadSettings(settings, path);
  if (!loaded.ok() && !none) return Outcome::Fail(kExitUsage, loaded.reason);
  return Outcome::Ok();
}

// Why `output` must never be generated: it is the settings file read or the
// user's settings file, and writing it would lose the settings. "" when it
// is neither.
std::string ProtectedOutput(const GenArgs& options, const std::string& output) {
  const std::string settings = SettingsPath(options);
  const std::string user = DefaultSettingsPath();
  std::string what;
  if (OutputIsSettingsFile(output, settings)) {
    what = "the settings file " + settings;
  } else if (OutputIsSettingsFile(output, user)) {
    what = "the user's settings file " + user;
  } else {
    return "";
  }
  return "is " + what + ": " + kOutputIsSettingsFileReason;
}

// The output file that the project file's OutputFile `stored` names,
// resolved against the project file's folder, into `resolved`; kExitUsage
// with a reason that names the key and what it takes when it names no file
// that may be generated.
Outcome ProjectOutput(const GenArgs& options, const std::string& stored,
                      std::string& resolved) {
  const std::string project = SettingsPath(options);
  const std::string key =
      project + ": " + std::string(kOutputFileKey) + "=" + stored + " ";
  const std::string takes =
      "; write the name of the file to generate, relative to the project "
      "file's folder, or give --output";
  if (stored.empty()) {
    return Outcome::Fail(
        kExitUsage,
        project + ": " + std::string(kOutputFileKey) + " is empty" + takes);
  }
  if (stored == "-") {
    return Outcome::Fail(kExitUsage,
                         key + "names no file: a project's output is a file" +
                             takes + " - for standard output");
  }
  resolved = ResolvedOutputFile(project, stored);
  struct stat st;
  if (stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Outcome::Fail(kExitUsage, key + "names the folder " + resolved +
                                         ", not a file" + takes);
  }
  if (OutputIsSettingsFile(resolved, project)) {
    return Outcome::Fail(kExitUsage, key + "is the project file itself: " +
                                         kOutputIsSettingsFileReason + takes);
  }
  if (std::string kept = ProtectedOutput(options, resolved); !kept.empty()) {
    return Outcome::Fail(kExitUsage,
                         key + "(" + resolved + ") " + kept + takes);
  }
  return Outcome::Ok();
}

// Fills in what the mode needs and the command line lacks from the project
// file's keys: the language (kExitInvalid for one that is no language), the
// output file (resolved against the project file's folder). kExitUsage,
// naming the option and the key, for a key the file lacks.
Outcome SupplyFromProject(const ProjectKeys& keys, GenArgs& options) {
  const std::string path =
      FromProjectFile(options) ? SettingsPath(options) : "";
  for (const GenOption* o : GenOptionsFromProject(options)) {
    const bool language = o->id == GenOptionId::kLanguage;
    const std::optional<std::string>& text =
        language ? keys.language : keys.output_file;
    if (!text) return Outcome::Fail(kExitUsage, GenMissingOption(*o, path));
    std::string value;
    if (language) {
      const std::optional<OutputLanguage> chosen = ProjectLanguage(*text);
      if (!chosen) {
        return Outcome::Fail(kExitInvalid, LanguageKeyProblem(path, *text));
      }
      value = *chosen == OutputLanguage::kAsm ? "asm" : "c";
    } else if (Outcome output = ProjectOutput(options, *text, value);
               !output.ok()) {
      return output;
    }
    options.SetFromProject(o->id, std::move(value));
  }
  return Outcome::Ok();
}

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

// Answers --check on `out`: kExitDone or kExitDifferent; a failure
// otherwise.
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
    case RegenerateFileStatus::kMergeFailed:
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
    WriteJsonReport(report, settings, out);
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
  GenArgs options;
  const std::string parse_error = ParseGenArgs(args, options);
  if (options.Has(GenOptionId::kHelp) && parse_error.empty()) {
    PrintHelp(out);
    return Outcome::Ok();
  }
  if (options.Has(GenOptionId::kVersion) && parse_error.empty()) {
    out << "brisk-gen " << kReleaseVersion << '\n';
    return Outcome::Ok();
  }
  if (!parse_error.empty()) return Outcome::Fail(kExitUsage, parse_error);
  if (std::string invalid = CheckGenArgs(options); !invalid.empty()) {
    return Outcome::Fail(kExitUsage, std::move(invalid));
  }

  ProjectSettings settings;
  ProjectKeys keys;
  if (Outcome loaded = Load(options, settings, keys); !loaded.ok()) {
    return loaded;
  }
  if (Outcome supplied = SupplyFromProject(keys, options); !supplied.ok()) {
    return supplied;
  }
  if (std::string invalid = CheckSimulate(options); !invalid.empty()) {
    return Outcome::Fail(kExitUsage, std::move(invalid));
  }
  // --report has no output file.
  const std::string* output = options.Value(GenOptionId::kOutput);
  if (output != nullptr && *output != "-" &&
      !options.FromProject(GenOptionId::kOutput)) {
    if (std::string kept = ProtectedOutput(options, *output); !kept.empty()) {
      return Outcome::Fail(kExitUsage, "--output " + *output + " " + kept +
                                           "; give another output file");
    }
  }
  // Neither is a setting of the user's settings file: they come from the
  // command line, as the Start page supplies them to the wizard, or from a
  // project file.
  settings.Language = *options.Value(GenOptionId::kLanguage) == "asm"
                          ? OutputLanguage::kAsm
                          : OutputLanguage::kC;

  const bool strict = options.Has(GenOptionId::kStrict);
  if (const std::string* format = options.Value(GenOptionId::kReport)) {
    return Report(settings, *format == "json", strict, out);
  }
  if (const std::string* format = options.Value(GenOptionId::kSimulate)) {
    if (Outcome refused = WarnAndRefuse(settings, strict, err); !refused.ok()) {
      return refused;
    }
    SimulateRequest request;
    request.json = *format == "json";
    if (const std::string* cycles =
            options.Value(GenOptionId::kSimulateCycles)) {
      request.cycle_cap = *ParseSimulateCycles(*cycles);
    }
    request.show_progress = err_is_terminal;
    return SimulateCommand(settings, request, out, err);
  }
  settings.OutputFile.Assign(*output);
  if (Outcome refused = WarnAndRefuse(settings, strict, err); !refused.ok()) {
    return refused;
  }
  if (*output == "-") return ToStandardOutput(settings, out);
  const bool force = options.Has(GenOptionId::kForce);
  if (options.Has(GenOptionId::kCheck))
    return Check(settings, strict, out, err);
  if (options.Has(GenOptionId::kDiff)) {
    return Diff(settings, force, strict, out, err);
  }
  // A project file says where to write, as a makefile does: where that is
  // is told before anything is written.
  if (options.FromProject(GenOptionId::kOutput)) {
    err << kPrefix << "generating " << *output << ", the " << kOutputFileKey
        << " of " << SettingsPath(options) << '\n';
  }
  return ToFile(settings, force, strict, err, ops);
}

}  // namespace

int BriskGenMain(const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err, FileOps& ops, bool err_is_terminal) {
  const Outcome outcome = Run(args, out, err, ops, err_is_terminal);
  if (!outcome.reason.empty()) err << kPrefix << outcome.reason << '\n';
  return outcome.status;
}

}  // namespace brisk
