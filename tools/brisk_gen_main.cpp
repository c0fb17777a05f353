#include "tools/brisk_gen_main.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "codegen/generate_file.h"
#include "io/file_access.h"
#include "settings/project_settings.h"
#include "settings/settings_store.h"
#include "text/result.h"

namespace brisk {
namespace {

constexpr std::string_view kPrefix = "brisk-gen: ";

struct Options {
  bool help = false;
  bool check = false;
  std::optional<std::string> settings;
  std::optional<std::string> language;
  std::optional<std::string> output;
};

void PrintHelp(std::ostream& out) {
  out << "Usage: brisk-gen [--settings FILE] --language c|asm --output FILE|-\n"
         "       brisk-gen [--settings FILE] --language c|asm --output FILE "
         "--check\n"
         "       brisk-gen --help\n"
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
         "                    that is unset or empty); when it does not "
         "exist, every\n"
         "                    setting takes its default.\n"
         "  --language c|asm  c: C for the Tarn compiler; asm: MPASM "
         "assembler.\n"
         "  --output FILE|-   the file to generate. It is replaced only once "
         "it is\n"
         "                    completely written, so a failure leaves it as "
         "it was.\n"
         "                    - writes to standard output.\n"
         "  --check           write nothing; tell whether FILE already holds "
         "exactly\n"
         "                    what would be generated.\n"
         "  --help            show this text.\n"
         "\n"
         "Exit status:\n"
         "  0  the file was written, or with --check it is up to date\n"
         "  1  with --check: the file differs from what would be generated, "
         "or it\n"
         "     does not exist\n"
         "  2  bad usage (an unknown option, a missing value, no --language "
         "or\n"
         "     --output, a language other than c or asm), or a settings file "
         "that\n"
         "     does not exist or cannot be read\n"
         "  3  the settings cannot be generated (for example a timer whose "
         "period\n"
         "     needs more TMR0 overflows than its counters hold); the reason "
         "is shown\n"
         "  4  the output file cannot be opened or written (with --check: "
         "read)\n";
}

// How a step of brisk-gen ended: the exit status, and the line that tells
// the user (without the "brisk-gen: " in front).
using Outcome = Result<BriskGenExit>;

Outcome Usage(std::string reason) {
  return Outcome::Fail(kExitUsage, std::move(reason));
}

// Parses `args` into `options`; fails with kExitUsage.
Outcome Parse(const std::vector<std::string>& args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--check") {
      options.check = true;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::optional<std::string>* slot = nullptr;
    if (name == "--settings") slot = &options.settings;
    if (name == "--language") slot = &options.language;
    if (name == "--output") slot = &options.output;
    if (slot == nullptr) {
      if (arg.starts_with("-") && arg != "-") {
        return Usage("unknown option " + arg + " (see brisk-gen --help)");
      }
      return Usage("unexpected argument " + arg + " (see brisk-gen --help)");
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      value = args[++i];
    }
    if (value.empty()) return Usage(name + " needs a value");
    if (slot->has_value()) return Usage(name + " is given twice");
    *slot = value;
  }
  return Outcome::Ok();
}

// Checks the parsed options together; fails with kExitUsage.
Outcome Validate(const Options& options) {
  if (!options.language) {
    return Usage("--language is missing: give --language c or --language asm");
  }
  if (*options.language != "c" && *options.language != "asm") {
    return Usage("unknown language " + *options.language + ": use c or asm");
  }
  if (!options.output) {
    return Usage("--output is missing: give a file, or - for standard output");
  }
  if (options.check && *options.output == "-") {
    return Usage("--check compares with a file: give --output FILE, not -");
  }
  return Outcome::Ok();
}

// Loads the settings; fails with kExitUsage when they cannot be read.
Outcome Load(const Options& options, ProjectSettings& settings) {
  std::string path;
  if (options.settings) {
    path = *options.settings;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      const int error = errno;
      if (error == ENOENT) return Usage(path + ": no such settings file");
      return Usage(path + ": " + std::strerror(error));
    }
    if (S_ISDIR(st.st_mode)) {
      return Usage(path + ": is a folder, not a settings file");
    }
  } else {
    path = DefaultSettingsPath();
  }
  Result<LoadStatus> loaded = LoadSettings(settings, path);
  if (!loaded.ok()) return Usage(std::move(loaded.reason));
  return Outcome::Ok();
}

// The answer is the outcome's reason, also when the file is up to date.
Outcome Check(const ProjectSettings& settings, const std::string& path) {
  std::string expected;
  Result<GenerateStatus> generated = GenerateText(settings, expected);
  if (!generated.ok()) {
    return Outcome::Fail(kExitInvalid, std::move(generated.reason));
  }
  std::string existing;
  Result<ReadStatus> read = ReadWholeFile(path, existing);
  switch (read.status) {
    case ReadStatus::kMissing:
      return Outcome::Fail(kExitDifferent, path + " does not exist");
    case ReadStatus::kFailed:
      return Outcome::Fail(kExitOutputFailed, std::move(read.reason));
    case ReadStatus::kOk:
      break;
  }
  if (existing != expected) {
    return Outcome::Fail(kExitDifferent,
                         path + " differs from what would be generated");
  }
  return {kExitDone, path + " is up to date"};
}

Outcome ToStandardOutput(const ProjectSettings& settings, std::ostream& out) {
  std::string text;
  Result<GenerateStatus> generated = GenerateText(settings, text);
  if (!generated.ok()) {
    return Outcome::Fail(kExitInvalid, std::move(generated.reason));
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    return Outcome::Fail(kExitOutputFailed, "cannot write to standard output");
  }
  return Outcome::Ok();
}

Outcome ToFile(const ProjectSettings& settings, FileOps& ops) {
  Result<GenerateStatus> result = GenerateFile(settings, ops);
  switch (result.status) {
    case GenerateStatus::kWritten:
      return Outcome::Ok();
    case GenerateStatus::kInvalidSettings:
      return Outcome::Fail(kExitInvalid, std::move(result.reason));
    case GenerateStatus::kCannotOpen:
    case GenerateStatus::kWriteFailed:
      break;
  }
  return Outcome::Fail(kExitOutputFailed, std::move(result.reason));
}

Outcome Run(const std::vector<std::string>& args, std::ostream& out,
            FileOps& ops) {
  Options options;
  Outcome parsed = Parse(args, options);
  if (options.help && parsed.ok()) {
    PrintHelp(out);
    return Outcome::Ok();
  }
  if (!parsed.ok()) return parsed;
  if (Outcome valid = Validate(options); !valid.ok()) return valid;

  ProjectSettings settings;
  if (Outcome loaded = Load(options, settings); !loaded.ok()) return loaded;
  // Neither is a saved setting: they come from the command line, as the
  // Start page supplies them to the wizard.
  settings.Language =
      *options.language == "asm" ? OutputLanguage::kAsm : OutputLanguage::kC;
  settings.OutputFile.Assign(*options.output);

  if (*options.output == "-") return ToStandardOutput(settings, out);
  if (options.check) return Check(settings, *options.output);
  return ToFile(settings, ops);
}

}  // namespace

int BriskGenMain(const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err, FileOps& ops) {
  const Outcome outcome = Run(args, out, ops);
  if (!outcome.reason.empty()) {
    // The answer of --check is output; everything else told is an error.
    const bool answer =
        outcome.status == kExitDone || outcome.status == kExitDifferent;
    (answer ? out : err) << kPrefix << outcome.reason << '\n';
  }
  return outcome.status;
}

}  // namespace brisk
