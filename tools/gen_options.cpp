/*
 * Keeps the command-line options of brisk-gen in one table and derives from it the parser, the
 * checks, the usage, the help, the manual text and the bash completion, so that a changed row
 * reaches all of them. ParseGenArgs turns the arguments into values in a GenArgs, whose Mode()
 * works out from the options given what the run does. CheckGenArgs comes after it, because whether
 * an option fits or is missing depends on the mode of the complete command line.
 * GenOptionsFromProject then lists what a project file still has to supply, and SetFromProject
 * stores it. Errors are returned as text, and an empty string means success.
 */
#include "tools/gen_options.h"

#include <algorithm>
#include <utility>

#include "settings/project_file.h"

namespace brisk {
namespace {

// Row order is visible: usage, help, manual and completion follow it, and CheckGenArgs reports the
// first problem in this order. A variant row shares the id of its main row and only adds text and
// a completion word; the parser skips it. The designated initializers must keep the order in which
// GenOption declares its fields. An option with GenValue::kAttached needs a non-empty choices
// list, whose first word is the value meant when the option stands alone. Each manual text must
// end with a newline, since a troff request has to start its own line.
constexpr GenOption kOptions[] = {
    {.id = GenOptionId::kSettings,
     .name = "--settings",
     .value = GenValue::kRequired,
     .value_name = "FILE",
     .completion = GenCompletion::kFiles,
     .extension = "@(brisk|ini)",
     .help = "read the settings from FILE, which must exist;\n"
             "/dev/null means none: every setting takes its default.\n"
             "A project file (such as board.brisk, which the wizard\n"
             "keeps for brisk FILE) also gives --language and --output\n"
             "unless they are given.\n"
             "Without it the user's settings file is read:\n"
             "  {user settings file}\n"
             "(velmo.ini in $XDG_CONFIG_HOME, or in ~/.config when\n"
             "that is unset, empty or relative); when it does not\n"
             "exist, every setting takes its default.",
     .manual = "Read the settings from\n"
               ".IR FILE ,\n"
               "which must exist;\n"
               ".I /dev/null\n"
               "means no settings: every setting takes its default.\n"
               "A project file, such as\n"
               ".I board.brisk\n"
               "that the wizard keeps for\n"
               ".BR \"brisk board.brisk\" ,\n"
               "also gives the language and the output file unless they are "
               "given (see\n"
               ".BR \"PROJECT FILES\" ).\n"
               "Without this option the user's settings file is read (see\n"
               ".BR \"SETTINGS FILE\" ),\n"
               "and when that does not exist every setting takes its "
               "default.\n"},
    {.id = GenOptionId::kLanguage,
     .name = "--language",
     .value = GenValue::kRequired,
     .value_name = "c|asm",
     .choices = "c asm",
     .value_noun = "language",
     .required_in = kEveryMode,
     .when_missing = "give --language c or --language asm",
     .project_key = kLanguageKey,
     .project_value = "1 for c, 2 for asm",
     .completion = GenCompletion::kWords,
     .help = "c: C for the Tarn compiler; asm: MPASM assembler.",
     .manual = "The language of the file:\n"
               ".B c\n"
               "for C in the dialect of the Tarn compiler,\n"
               ".B asm\n"
               "for Microchip's MPASM assembler.\n"},
    {.id = GenOptionId::kOutput,
     .name = "--output",
     .value = GenValue::kRequired,
     .value_name = "FILE|-",
     .modes = kWriteMode | kCheckMode | kDiffMode,
     .required_in = kWriteMode | kCheckMode | kDiffMode,
     .dash_in = kWriteMode,
     .when_missing = "give a file, or - for standard output",
     .project_key = kOutputFileKey,
     .project_value = "a file, relative to the project\nfile's folder",
     .completion = GenCompletion::kOutputFile,
     .help = "the file to generate. It is replaced only once it is\n"
             "completely written, so a failure leaves it as it was.\n"
             "- writes to standard output.\n"
             "When FILE exists, the changes made to it since it was\n"
             "generated are kept: they are merged with the changes\n"
             "of the new settings, from the base that every write\n"
             "keeps beside the file as .FILE.brisk-base (see \"Keeping\n"
             "your changes\" below). A relative FILE is taken from the\n"
             "working folder.",
     .manual = "The file to write.\n"
               "It is written beside its final place under a temporary "
               "name and renamed\n"
               "over\n"
               ".I FILE\n"
               "only once complete, so a failure leaves the old file as it "
               "was.\n"
               ".B \\-\n"
               "writes to standard output instead.\n"
               "A relative\n"
               ".I FILE\n"
               "is taken from the working folder.\n"
               "When\n"
               ".I FILE\n"
               "exists, the changes made to it since it was generated are "
               "kept: see\n"
               ".BR \"KEEPING YOUR CHANGES\" .\n"},
    {.id = GenOptionId::kForce,
     .name = "--force",
     .modes = kWriteMode | kDiffMode,
     .help = "do not merge: the new skeleton replaces FILE, which is\n"
             "kept first as FILE.orig (or the first free FILE.N.orig)\n"
             "when it holds changes.",
     .manual = "Do not merge: the new skeleton replaces\n"
               ".IR FILE ,\n"
               "which is first kept whole as a backup,\n"
               ".IB FILE .orig\n"
               "or the first free name after it (see\n"
               ".BR \"KEEPING YOUR CHANGES\" ),\n"
               "when it holds anything but a kept skeleton.\n"
               "The new skeleton is kept.\n"},
    {.id = GenOptionId::kCheck,
     .name = "--check",
     .modes = kCheckMode,
     .required_in = kCheckMode,
     .selects = kCheckMode,
     .help = "write nothing, not even the base; tell whether generating\n"
             "FILE again would change nothing: the merge from its kept\n"
             "skeleton, the file and the new skeleton gives the file back\n"
             "with no conflict or, without a usable base, the file holds\n"
             "exactly what would be generated.",
     .manual = "Write nothing, not even the base; tell on standard output "
               "whether\n"
               "generating\n"
               ".I FILE\n"
               "again would change nothing: the merge of its kept skeleton, "
               "the file and the new\n"
               "skeleton gives the file back with no conflict or, without a "
               "usable base,\n"
               "the file holds exactly what would be generated.\n"
               "The exit status says it too.\n"
               "Needs a file, not\n"
               ".BR \\- .\n"},
    {.id = GenOptionId::kDiff,
     .name = "--diff",
     .modes = kDiffMode,
     .required_in = kDiffMode,
     .selects = kDiffMode,
     .help = "write nothing, not even the base; print what generating\n"
             "FILE again would change, as a unified diff from FILE as\n"
             "it is to FILE as it would be written (FILE as both\n"
             "headers, so that patch applies it), conflict blocks as\n"
             "they would be written. Without a usable base it shows\n"
             "what --force would write, as it does with --force.",
     .manual = "Write nothing, not even the base; print on standard output "
               "what generating\n"
               ".I FILE\n"
               "again would change, as a unified diff from\n"
               ".I FILE\n"
               "as it is to\n"
               ".I FILE\n"
               "as it would be written, with\n"
               ".I FILE\n"
               "as both headers (no\n"
               ".B a/\n"
               "and\n"
               ".BR b/ ),\n"
               "so that\n"
               ".B \"patch \\-p0\"\n"
               "in its folder applies it; conflict blocks appear as they "
               "would be written.\n"
               "The exit status says what the write would do: 0 nothing "
               "would change, 1 the\n"
               "file would change (or be made), 5 it would get conflicts, 6 "
               "it has no\n"
               "usable base or still holds markers, and the diff then shows "
               "what\n"
               ".B \\-\\-force\n"
               "would write, as it does with\n"
               ".BR \\-\\-force .\n"
               "Needs a file, not\n"
               ".BR \\- .\n"},
    {.id = GenOptionId::kReport,
     .name = "--report",
     .value = GenValue::kAttached,
     .value_name = "json",
     .choices = "text json",
     .value_noun = "report format",
     .modes = kReportMode,
     .required_in = kReportMode,
     .selects = kReportMode,
     .completion = GenCompletion::kWords,
     .help = "write nothing; print the timer plan (the period each\n"
             "software timer really gets, and its error) and the\n"
             "findings of the checks (errors, warnings, notes, each\n"
             "with its code) to standard output. Needs --language,\n"
             "takes no --output.",
     .manual = "Write nothing; print the timer plan and the findings of the "
               "checks to\n"
               "standard output.\n"
               "The plan gives, for each software timer in use, the period "
               "asked for, the\n"
               "instruction cycles of one TMR0 overflow, the count and the "
               "values written\n"
               "into its counters, the period it really gets and its error "
               "in percent; when\n"
               "an error is above 1 %, a better prescaler rate: the slowest "
               "rate at which\n"
               "every timer in use is within 1 %, or, when no rate reaches "
               "1 %, the rate\n"
               "with the smallest largest error (on a tie the slower).\n"
               "Each finding has a code, a severity\n"
               ".RB ( error ,\n"
               ".B warning\n"
               "or\n"
               ".BR note )\n"
               "and one sentence that names the setting and says what to "
               "do.\n"
               "Needs\n"
               ".BR \\-\\-language ;\n"
               "takes no\n"
               ".BR \\-\\-output .\n"},
    {.id = GenOptionId::kReport,
     .name = "--report=json",
     .modes = kReportMode,
     .help = "the same as one JSON object.",
     .manual = "The same as one JSON object with the keys\n"
               ".BR processor ,\n"
               ".BR config_word ,\n"
               ".BR timers ,\n"
               ".B better_prescaler\n"
               "and\n"
               ".BR findings .\n"
               "The format is given only with\n"
               ".BR = .\n",
     .variant = true},
    {.id = GenOptionId::kSimulate,
     .name = "--simulate",
     .value = GenValue::kAttached,
     .value_name = "json",
     .choices = "text json",
     .value_noun = "simulation format",
     .modes = kSimulateMode,
     .required_in = kSimulateMode,
     .selects = kSimulateMode,
     .completion = GenCompletion::kWords,
     .help = "write nothing; assemble the file with gpasm in a temporary\n"
             "folder, run it in gpsim, the PIC simulator, and print\n"
             "what the simulated chip did beside what the timer plan\n"
             "and the Finish summary say: the period of each software\n"
             "timer and of the TMR0 handler in instruction cycles and\n"
             "ms, and OPTION_REG, INTCON, TRISA and TRISB after the\n"
             "hardware initialisation, then what the simulation could\n"
             "not show. Needs --language asm and the Debian packages\n"
             "gputils and gpsim; takes no --output.",
     .manual = "Write nothing; prove the file on the simulated chip.\n"
               "In a temporary folder, which is always removed, the "
               "assembler file of the\n"
               "settings is made runnable (its include line active, a "
               "configuration word\n"
               "with the watchdog off, an endless loop where main has "
               "none), assembled with\n"
               ".BR gpasm (1)\n"
               "and run in\n"
               ".BR gpsim (1),\n"
               "the PIC simulator.\n"
               "Breakpoints on the routines' labels time four calls of "
               "every software timer\n"
               "and of the TMR0 handler; the report gives, for each, the "
               "period of the\n"
               "timer plan and the simulated periods in instruction cycles "
               "and ms, counted\n"
               "between the TMR0 overflows that made the calls, and whether "
               "they agree to\n"
               "the cycle.\n"
               "It gives OPTION_REG, INTCON, TRISA and TRISB after the "
               "hardware\n"
               "initialisation beside what the Finish summary says, and, "
               "under\n"
               ".BR Limits ,\n"
               "what the simulation could not show: gpsim 0.31 cannot model "
               "the EEPROM\n"
               "write interrupt (it stops on an assertion once EEIE is set) "
               "nor the RB port\n"
               "change interrupt (it raises RBIF only on a new mismatch), so "
               "these are left\n"
               "out of the simulated file and their INTCON bits are not "
               "compared; nothing\n"
               "drives the pins, so the RB0/INT interrupt never comes and "
               "TMR0 on the\n"
               "RA4/T0CKI pin never counts.\n"
               "Needs\n"
               ".BR \"\\-\\-language asm\" ;\n"
               "takes no\n"
               ".BR \\-\\-output .\n"
               "Needs the Debian packages\n"
               ".B gputils\n"
               "and\n"
               ".BR gpsim .\n"},
    {.id = GenOptionId::kSimulate,
     .name = "--simulate=json",
     .modes = kSimulateMode,
     .help = "the same as one JSON object.",
     .manual = "The same as one JSON object with the keys\n"
               ".BR timers ,\n"
               ".BR registers ,\n"
               ".B limits\n"
               "and\n"
               ".BR differences .\n",
     .variant = true},
    {.id = GenOptionId::kSimulateCycles,
     .name = "--simulate-cycles",
     .value = GenValue::kRequired,
     .value_name = "N",
     .modes = kSimulateMode,
     .completion = GenCompletion::kNumber,
     .help = "simulate at most N instruction cycles (default: enough\n"
             "for four calls of the longest timer, at most 2000000000).\n"
             "A long simulation shows its progress on a terminal.",
     .manual = "Simulate at most\n"
               ".I N\n"
               "instruction cycles (1 to 100000000000).\n"
               "The default is enough for four calls of the longest timer "
               "(five of its\n"
               "periods), at most 2000000000.\n"
               "A simulation that reaches the cap says so and exits with 1.\n"
               "On a terminal a long simulation shows its progress on "
               "standard error.\n"},
    {.id = GenOptionId::kStrict,
     .name = "--strict",
     .help = "treat every warning as an error: nothing is written and\n"
             "the exit status is 3.",
     .manual = "Treat every warning of the checks as an error: nothing is "
               "written, and the\n"
               "exit status is 3.\n"
               "Without it each warning is printed on standard error as\n"
               ".RB \\(lq \"brisk\\-gen: warning: \" \\(rq\n"
               "and the exit status does not change.\n"},
    {.id = GenOptionId::kHelp,
     .name = "--help",
     .alias = "-h",
     .informs = true,
     .help = "show this text.",
     .manual = "Print the usage, the options, the exit statuses and the "
               "place of the user's\n"
               "settings file, and exit.\n"},
    {.id = GenOptionId::kVersion,
     .name = "--version",
     .informs = true,
     .help = "show the version.",
     .manual = "Print\n"
               ".RB \\(lq \"brisk\\-gen @PROJECT_VERSION@\" \\(rq\n"
               "and exit.\n"},
};

// What each mode says when an option does not go with it.
struct ModeText {
  // A single mode, not a set: TextOf compares it for equality.
  GenMode mode;
  std::string_view writes;  // "--check writes nothing: leave out ..."
  std::string_view dash;    // "--check compares with a file: ..."
};
// Writing has no row because it has no selector option to name in such a message. The first row is
// also the fallback of TextOf.
constexpr ModeText kModeTexts[] = {
    {kCheckMode, "writes nothing", "compares with a file"},
    {kDiffMode, "writes nothing", "compares with a file"},
    {kReportMode, "writes no file", "writes no file"},
    {kSimulateMode, "writes no file", "writes no file"},
};

// The selector of `mode`: the option that selects it.
const GenOption* SelectorOf(unsigned mode) {
  // No row selects kWriteMode, so the result is null exactly when the file is to be written, and
  // callers use null in that sense. The comparison is for equality: given a set of modes, such as
  // the write and diff modes of --force, it finds nothing.
  for (const GenOption& o : kOptions) {
    if (o.selects == mode) return &o;
  }
  return nullptr;
}

// Returns a reference into the static table, so it stays valid. CheckGenArgs asks only in a mode
// that has a selector, and those modes all have a row.
const ModeText& TextOf(unsigned mode) {
  for (const ModeText& t : kModeTexts) {
    if (t.mode == mode) return t;
  }
  return kModeTexts[0];
}

// Splits at blanks and drops empty words. The views point into the caller's text, which must
// outlive them; the choices in kOptions do. "c asm" gives "c" with the blank at 1, then "asm" when
// no blank is left.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    // A blank at position 0 means an empty word, from a leading or doubled blank. With no blank
    // left, substr takes the whole rest.
    if (blank != 0) words.push_back(text.substr(0, blank));
    // Must come before the next line: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would not end.
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return words;
}

// An option without a choices list, such as --output, accepts whatever it is given here. Otherwise
// the value must equal one of the words exactly, including case.
bool IsChoice(const GenOption& o, std::string_view value) {
  if (o.choices.empty()) return true;
  const std::vector<std::string_view> words = Words(o.choices);
  return std::find(words.begin(), words.end(), value) != words.end();
}

// "c or asm"; for an option that takes its value only after '=':
// "--report or --report=json".
std::string ChoicesText(const GenOption& o) {
  const std::vector<std::string_view> words = Words(o.choices);
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    // The last word is joined with "or" and the ones before it with commas: three words would read
    // "a, b or c".
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    if (o.value == GenValue::kAttached) {
      // The first choice is the value of the option given alone, so it is shown as the bare name;
      // the others follow an equals sign.
      text += std::string(o.name) + (i == 0 ? "" : "=" + std::string(words[i]));
    } else {
      text += words[i];
    }
  }
  return text;
}

// The value as usage shows it in `mode`: "-" only where it is taken.
std::string ValueIn(const GenOption& o, unsigned mode) {
  std::string value(o.value_name);
  // For --output the value name "FILE|-" stays whole in write mode and becomes "FILE" in check and
  // diff mode. Options that give "-" no special meaning have dash_in 0 and keep their value name
  // untouched.
  if (o.dash_in != 0 && (o.dash_in & mode) == 0 && value.ends_with("|-")) {
    value.resize(value.size() - 2);
  }
  return value;
}

// Variant rows such as --report=json have the id of --report. Counting them as options would list
// or check the same id twice, so whatever deals with options rather than with their text filters
// through this.
bool Parsed(const GenOption& o) { return !o.variant; }

// ---- troff ----

std::string Escaped(std::string_view text) {
  // Puts a backslash before each hyphen, so "--output" becomes "\-\-output" and troff sets real
  // minus signs that can be copied to a shell. Nothing else is escaped, so the text must not hold
  // other troff specials.
  std::string out;
  for (char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

// A value with its '|' in roman: in a tag as "FILE\fR|\fP\-", elsewhere as
// the words of an .IR or .BR line, "FILE | \-".
std::string TroffAlternatives(std::string_view value, bool tag) {
  // Both forms keep the bar roman while the alternatives take the font of the value. In a tag, \fR
  // switches to roman and \fP back to the font before it. On a macro line the blanks make three
  // arguments, and .IR or .BR alternates the fonts between them.
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t bar = value.find('|', start);
    // Without a further bar the count exceeds what is left, and substr cuts it to the rest of the
    // text.
    out += Escaped(value.substr(start, bar - start));
    if (bar == std::string_view::npos) break;
    out += tag ? "\\fR|\\fP" : " | ";
    start = bar + 1;
  }
  return out;
}

// Word values are bold, placeholders italic.
char ValueFont(const GenOption& o) { return o.choices.empty() ? 'I' : 'B'; }

// Builds the line after .TP, which troff takes as the tag of the paragraph. An alias is looked at
// first, so a row with an alias shows no value. An attached value is not shown either: its variant
// row has a tag of its own.
std::string ManualTag(const GenOption& o) {
  if (!o.alias.empty()) {
    // Gives .BR \-\-help ", " \-h: the names bold, the quoted comma and blank roman.
    return ".BR " + Escaped(o.name) + " \", \" " + Escaped(o.alias) + "\n";
  }
  if (o.value == GenValue::kRequired) {
    // The macro joins its arguments without a blank, so the blank before the value sits inside the
    // quotes.
    return ".BI " + Escaped(o.name) + " \" " +
           TroffAlternatives(o.value_name, true) + "\"\n";
  }
  return ".B " + Escaped(o.name) + "\n";
}

// One element of a SYNOPSIS line; in brackets when `optional`.
std::string SynopsisPart(const GenOption& o, unsigned mode, bool optional) {
  // Troff macros such as .RB switch fonts from argument to argument and print them without blanks
  // between, so brackets are separate words here although they touch the name on the page.
  const std::string name = Escaped(o.name);
  if (o.value == GenValue::kAttached) {
    // The brackets here belong to the value, giving "--report[=json]" on the page. `optional` has
    // no effect on this form; the options that use it are selectors, which their mode requires.
    return ".BR " + name + " [ =" + Escaped(o.value_name) + " ]\n";
  }
  if (o.value == GenValue::kNone) {
    return optional ? ".RB [ " + name + " ]\n" : ".B " + name + "\n";
  }
  // A value takes a second macro line, because its font differs from that of the name or its
  // alternatives need one of their own.
  const std::string value = ValueIn(o, mode);
  const char font = ValueFont(o);
  const bool alternatives = value.find('|') != std::string::npos;
  std::string line = optional ? ".RB [ " + name + "\n" : ".B " + name + "\n";
  // The R variant of the macro is needed as soon as something roman follows, a bar or the closing
  // bracket. Required --output gives ".IR FILE | \-" in write mode but ".I FILE" in check mode,
  // where ValueIn drops the dash. Optional --settings gives ".RB [ \-\-settings" and then ".IR
  // FILE ]".
  line += std::string(".") + font + (alternatives || optional ? "R " : " ") +
          TroffAlternatives(value, false) + (optional ? " ]" : "") + "\n";
  return line;
}

// The options of a usage line of `mode`: those it may take, then those it
// needs, then its selector, each in table order.
std::vector<const GenOption*> UsageOf(unsigned mode) {
  // Three passes over the table sort the options without disturbing table order within a group. In
  // diff mode --force comes in the first pass, --language and --output in the second and --diff in
  // the third. The pointers lead into kOptions and stay valid.
  std::vector<const GenOption*> parts;
  for (int pass = 0; pass < 3; ++pass) {
    for (const GenOption& o : kOptions) {
      // Options that only inform, such as --help, have a usage line of their own, see Informing.
      if (!Parsed(o) || o.informs || (o.modes & mode) == 0) continue;
      const bool required = (o.required_in & mode) != 0;
      const bool selector = o.selects == mode;
      // A selector has to be listed in required_in for its own mode. Otherwise it would pass the
      // test of pass 0 as well as that of pass 2 and appear twice.
      if ((pass == 0 && !required) || (pass == 1 && required && !selector) ||
          (pass == 2 && selector)) {
        parts.push_back(&o);
      }
    }
  }
  return parts;
}

// Name and value form one word, so GenUsage cannot break a line between them. Examples are
// "[--force]", "--language c|asm" and "--report[=json]".
std::string UsageWord(const GenOption& o, unsigned mode) {
  std::string word(o.name);
  if (o.value == GenValue::kRequired) word += " " + ValueIn(o, mode);
  if (o.value == GenValue::kAttached) {
    word += "[=" + std::string(o.value_name) + "]";
  }
  return (o.required_in & mode) != 0 ? word : "[" + word + "]";
}

// These options are shown joined by bars on one last usage line, as alternatives to a run in any
// of the modes.
std::vector<const GenOption*> Informing() {
  std::vector<const GenOption*> rows;
  for (const GenOption& o : kOptions) {
    if (o.informs) rows.push_back(&o);
  }
  return rows;
}

// The order of the lines in the usage and in the manual's synopsis. A new mode needs an entry here
// to be shown, and one in the list in GenArgs::Mode to be recognised.
constexpr unsigned kModes[] = {kWriteMode, kCheckMode, kDiffMode,
                               kReportMode, kSimulateMode};

// The rows whose value a project file's key can give, in table order.
std::vector<const GenOption*> ProjectKeyed() {
  // Gives --language and --output. GenOptionsFromProject narrows this down to what a given command
  // line still lacks.
  std::vector<const GenOption*> rows;
  for (const GenOption& o : kOptions) {
    if (Parsed(o) && !o.project_key.empty()) rows.push_back(&o);
  }
  return rows;
}

// What the help and the manual say of a row that a project file's key can
// give, after the row's own text: "Required, unless a project file
// (--settings) holds\nLanguage: 1 for c, 2 for asm."
std::string ProjectKeyHelp(const GenOption& o) {
  // Has no newline at the end, as GenOptionsHelp adds one to each line it splits off. A newline
  // inside project_value is fine there: the rest is indented like other help text.
  return "Required, unless a project file (--settings) holds\n" +
         std::string(o.project_key) + ": " + std::string(o.project_value) + ".";
}
std::string ProjectKeyManual(const GenOption& o) {
  // Unlike the help text this ends with a newline, because the .TP of the next option must begin a
  // line.
  return "Required, unless a project file given with\n"
         ".B \\-\\-settings\n"
         "holds the key\n"
         ".BR " +
         std::string(o.project_key) + " :\n" + std::string(o.project_value) +
         ".\n";
}

}  // namespace

// Includes the variant rows, so an id can occur more than once. The table is static, so the span
// does not expire.
std::span<const GenOption> GenOptions() { return kOptions; }

// Skips variant rows, so asking for kReport gives the row that carries the choices and the
// selector, not the one for --report=json. An id without a row falls back to the first row instead
// of failing.
const GenOption& GenOptionOf(GenOptionId id) {
  for (const GenOption& o : kOptions) {
    if (o.id == id && Parsed(o)) return o;
  }
  return kOptions[0];
}

// Worked out anew at each call from the options held, so the answer can change while arguments are
// still being parsed. It is meaningful once parsing is done.
GenMode GenArgs::Mode() const {
  // --simulate wins, then --report: with --check beside either, --check is
  // what does not fit.
  for (const unsigned mode :
       {kSimulateMode, kReportMode, kCheckMode, kDiffMode}) {
    // The first selector present decides. A second one is not lost: CheckGenArgs finds that it
    // does not fit the mode, so --check with --diff ends in "--check and --diff cannot be
    // combined".
    const GenOption* selector = SelectorOf(mode);
    if (selector != nullptr && Has(selector->id)) {
      return static_cast<GenMode>(mode);
    }
  }
  // No selector was given, so the file is to be written.
  return kWriteMode;
}

// The first value wins: a second call leaves it alone and returns false, which the parser turns
// into "is given twice". What counts is whether the slot is filled, so a flag stored with empty
// text is present.
bool GenArgs::Set(GenOptionId id, std::string value) {
  auto& slot = values_[Index(id)];
  if (slot) return false;
  slot = std::move(value);
  return true;
}

// Replaces without looking, unlike Set. Call it only for options that GenOptionsFromProject
// listed, or a value from the command line is overwritten. The mark records that the value came
// from the project file.
void GenArgs::SetFromProject(GenOptionId id, std::string value) {
  values_[Index(id)] = std::move(value);
  from_project_[Index(id)] = true;
}

// Stops at the first error and returns its message; `parsed` then keeps what was stored before it.
// The arguments must not include the program name, since the loop starts at 0. Whether the options
// go together is left to CheckGenArgs.
std::string ParseGenArgs(const std::vector<std::string>& args,
                         GenArgs& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const GenOption* row = nullptr;
    // Set only when the value came after "=", which tells "--report=" with an empty value from a
    // plain --report.
    std::optional<std::string> attached;
    for (const GenOption& o : kOptions) {
      if (!Parsed(o)) continue;
      // The equals sign is part of the compared prefix, so "--simulate-cycles=5" is not taken for
      // --simulate. A flag matches only by its exact name, so "--force=1" finds no row and is
      // reported as an unknown option.
      if (arg == o.name || (!o.alias.empty() && arg == o.alias)) {
        row = &o;
      } else if (o.value != GenValue::kNone &&
                 arg.starts_with(std::string(o.name) + "=")) {
        row = &o;
        // The extra 1 skips the equals sign: for "--language=asm" the name has 10 characters, and
        // the value starts at 11.
        attached = arg.substr(o.name.size() + 1);
      }
      if (row != nullptr) break;
    }
    if (row == nullptr) {
      // A lone "-" is an argument, not an option. As the value of --output it does not get here,
      // because the kRequired case below has already consumed it.
      if (arg.starts_with("-") && arg != "-") {
        return "unknown option " + arg + " (see brisk-gen --help)";
      }
      return "unexpected argument " + arg + " (see brisk-gen --help)";
    }
    const std::string name(row->name);
    switch (row->value) {
      case GenValue::kNone:
        // A flag given twice asks for the same thing twice.
        parsed.Set(row->id, "");
        break;
      case GenValue::kAttached: {
        // Tested before the value, so a repeated option is reported as such even when its second
        // value is also wrong.
        if (parsed.Has(row->id)) return name + " is given twice";
        // A plain --report means the first choice, "text". The call to front() relies on the row
        // having choices.
        const std::string value =
            attached ? *attached : std::string(Words(row->choices).front());
        if (!IsChoice(*row, value)) {
          return "unknown " + std::string(row->value_noun) + " " + value +
                 ": use " + ChoicesText(*row);
        }
        // The value only after "=", so that "--report json" does not
        // quietly print text.
        if (!attached && i + 1 < args.size() && IsChoice(*row, args[i + 1])) {
          // "--report json" gives "give the report format after =: --report=json". A following
          // word that is not a choice is not caught here; the next round reports it as an
          // unexpected argument or reads it as an option.
          return "give the " + std::string(row->value_noun) +
                 " after =: " + name + "=" + args[i + 1];
        }
        parsed.Set(row->id, value);
        break;
      }
      // The value may follow "=" or be the next argument. Its choices are checked later, in
      // CheckGenArgs, so that an option that does not fit the mode is reported before its value
      // is.
      case GenValue::kRequired: {
        std::string value;
        if (attached) {
          value = *attached;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
          // Advancing i consumes the value, so the loop does not read it as an option. An argument
          // that starts with "--" is not taken: "--output --check" reports that --output needs a
          // value. A single dash is allowed, which lets "-" through; a value starting with "--"
          // has to be written after "=".
          value = args[++i];
        }
        // Covers a missing value as well as an empty one, as in "--output=".
        if (value.empty()) return name + " needs a value";
        if (!parsed.Set(row->id, value)) return name + " is given twice";
        break;
      }
    }
  }
  return "";
}

// Needs a `parsed` that ParseGenArgs filled without error, and returns the first problem or an
// empty string. It does not change `parsed`, and leaves a required option that a project file may
// still give for later.
std::string CheckGenArgs(const GenArgs& parsed) {
  const unsigned mode = parsed.Mode();
  const GenOption* selector = SelectorOf(mode);
  // This loop runs ahead of the main one so that a forgotten selector is reported first.
  // "--simulate-cycles 5" alone would otherwise be answered with the missing --language.
  if (selector == nullptr) {
    // The file is to be written: an option of another mode needs that
    // mode's selector ("--simulate-cycles needs --simulate").
    for (const GenOption& o : kOptions) {
      if (!Parsed(o) || !parsed.Has(o.id) || (o.modes & mode) != 0) continue;
      // Finds a selector only when the option belongs to that one mode. With several there is no
      // single option to recommend, and the main loop deals with it.
      if (const GenOption* own = SelectorOf(o.modes)) {
        return std::string(o.name) + " needs " + std::string(own->name);
      }
    }
  }
  for (const GenOption& o : kOptions) {
    if (!Parsed(o)) continue;
    const std::string name(o.name);
    if (!parsed.Has(o.id)) {
      // A project file may give it: told once the file is read.
      const bool from_project =
          !o.project_key.empty() && parsed.Has(GenOptionId::kSettings);
      // With --settings present, the absence of --language or --output is accepted here;
      // GenOptionsFromProject reports it as still open.
      if ((o.required_in & mode) != 0 && !from_project) {
        return GenMissingOption(o, "");
      }
      continue;
    }
    if ((o.modes & mode) == 0) {
      if (selector == nullptr) return name + " does not go with --output";
      // Two selectors exclude each other, so both are named. Another option is simply out of place
      // in the mode: --check with --force gives "--check writes nothing: leave out --force".
      if (o.selects != 0) {
        return std::string(selector->name) + " and " + name +
               " cannot be combined";
      }
      return std::string(selector->name) + " " +
             std::string(TextOf(mode).writes) + ": leave out " + name;
    }
    // Has was true above, so there is a value to dereference.
    const std::string& value = *parsed.Value(o.id);
    if (value == "-" && o.dash_in != 0) {
      // For --output in check mode this gives "--check compares with a file: give --output FILE,
      // not -". The selector is not null here because the write mode, the one without a selector,
      // is in the dash_in of --output. A new row that takes "-" has to include that mode too.
      if ((o.dash_in & mode) == 0) {
        return std::string(selector->name) + " " +
               std::string(TextOf(mode).dash) + ": give " + name + " " +
               ValueIn(o, mode) + ", not -";
      }
      // "-" stands for standard output here and is not compared with the choices.
      continue;
    }
    // Values after "=" were checked while parsing. "--language pascal" ends here with "unknown
    // language pascal: use c or asm".
    if (o.value == GenValue::kRequired && !IsChoice(o, value)) {
      return "unknown " + std::string(o.value_noun) + " " + value + ": use " +
             ChoicesText(o);
    }
  }
  return "";
}

// Lists what the mode requires and the command line did not give, so a value given there takes
// precedence over the project file. A report needs only the language; --output is not required in
// that mode. Call it after parsing, and before SetFromProject fills the options it is to list.
std::vector<const GenOption*> GenOptionsFromProject(const GenArgs& parsed) {
  std::vector<const GenOption*> rows;
  for (const GenOption* o : ProjectKeyed()) {
    if ((o->required_in & parsed.Mode()) != 0 && !parsed.Has(o->id)) {
      rows.push_back(o);
    }
  }
  return rows;
}

// Serves two moments: CheckGenArgs passes an empty `project` when no settings file is named, and
// the message then gives only the advice of the row. With a project name it also says which key
// the file lacks and how to set it with the wizard.
std::string GenMissingOption(const GenOption& o, std::string_view project) {
  const std::string name(o.name);
  if (project.empty() || o.project_key.empty()) {
    return name + " is missing: " + std::string(o.when_missing);
  }
  const std::string key(o.project_key);
  return name + " is missing, and " + std::string(project) + " has no " + key +
         ": " + std::string(o.when_missing) + ", or set " + key +
         " with the wizard (brisk " + std::string(project) + ")";
}

std::string GenUsage() {
  constexpr size_t kWidth = 80;
  // Continuation lines start under the first option: "Usage: brisk-gen" and the indented form both
  // have 16 characters, and a blank follows.
  const std::string indent(17, ' ');
  std::string text;
  const auto add_line = [&](const std::vector<std::string>& words) {
    // Only the first line finds the text still empty and gets "Usage:"; the others are indented by
    // the same 7 columns.
    std::string line = text.empty() ? "Usage: brisk-gen" : "       brisk-gen";
    for (const std::string& word : words) {
      // The 1 is the blank before the word, so a line may fill all 80 columns but not 81. Words
      // are not split: one longer than 63 characters would stand on a line of its own and run
      // over.
      if (line.size() + 1 + word.size() > kWidth) {
        text += line + "\n";
        // One blank fewer than the indent, since the next statement puts a blank before the word.
        line = indent.substr(1);
      }
      line += " " + word;
    }
    text += line + "\n";
  };
  for (const unsigned mode : kModes) {
    std::vector<std::string> words;
    for (const GenOption* o : UsageOf(mode)) {
      words.push_back(UsageWord(*o, mode));
    }
    add_line(words);
  }
  // A project file that gives what its keys hold.
  std::vector<std::string> words = {
      std::string(GenOptionOf(GenOptionId::kSettings).name) + " PROJECT"};
  for (const GenOption* o : ProjectKeyed()) {
    // Shown in brackets although writing requires them, because in this form the project file may
    // supply them. The write mode keeps the "-" of --output.
    words.push_back("[" + std::string(o->name) + " " + ValueIn(*o, kWriteMode) +
                    "]");
  }
  words.push_back("[OPTION]...");
  add_line(words);
  std::string informing = "       brisk-gen";
  const std::vector<const GenOption*> rows = Informing();
  for (size_t i = 0; i < rows.size(); ++i) {
    informing += (i == 0 ? " " : " | ") + std::string(rows[i]->name);
  }
  return text + informing + "\n";
}

// Lists the variant rows too, which is how the json forms get their own entry. `user_settings` is
// put in place of the placeholder in the help of --settings.
std::string GenOptionsHelp(std::string_view user_settings) {
  constexpr size_t kColumn = 18;
  std::string text;
  for (const GenOption& o : kOptions) {
    std::string label(o.name);
    if (!o.alias.empty()) label += ", " + std::string(o.alias);
    if (o.value == GenValue::kRequired) {
      label += " " + std::string(o.value_name);
    }
    // The text starts in a fixed column, but at least two blanks after the label. "--language
    // c|asm" has 16 characters and just fits the 18; "--simulate-cycles N" has 19 and is widened
    // to 21, so its first line starts 3 columns further right than the lines below it.
    label.resize(std::max(kColumn, label.size() + 2), ' ');
    std::string help(o.help);
    if (!o.project_key.empty()) help += "\n" + ProjectKeyHelp(o);
    // Done before the text is split into lines. Only the first occurrence in a row's help is
    // replaced.
    if (const size_t at = help.find(kUserSettingsFile);
        at != std::string::npos) {
      help.replace(at, kUserSettingsFile.size(), user_settings);
    }
    text += "  " + label;
    size_t start = 0;
    while (true) {
      const size_t end = help.find('\n', start);
      text += help.substr(start, end - start) + "\n";
      // Leaves before start is computed from npos, which would wrap to 0 and print the text again
      // from its beginning.
      if (end == std::string::npos) break;
      start = end + 1;
      // The 2 stands for the blanks put before the label, so further lines align with a first line
      // whose label fits the column.
      text += std::string(2 + kColumn, ' ');
    }
  }
  return text;
}

// Gives the same forms as GenUsage, in the same order, as troff. Lines are not wrapped here, since
// troff fills them itself; .br only separates one form from the next.
std::string GenManualSynopsis() {
  std::string text;
  for (const unsigned mode : kModes) {
    if (!text.empty()) text += ".br\n";
    text += ".B brisk\\-gen\n";
    for (const GenOption* o : UsageOf(mode)) {
      text += SynopsisPart(*o, mode, (o->required_in & mode) == 0);
    }
  }
  text += ".br\n.B brisk\\-gen\n.BI " +
          Escaped(GenOptionOf(GenOptionId::kSettings).name) + " \" PROJECT\"\n";
  for (const GenOption* o : ProjectKeyed()) {
    // Passes true whatever the table requires, as in GenUsage: with a project file these options
    // may be left out.
    text += SynopsisPart(*o, kWriteMode, true);
  }
  text += ".RI [ OPTION ]...\n";
  text += ".br\n.B brisk\\-gen\n.BR";
  // The names are the bold arguments of .BR, and the quoted bars between them the roman ones. The
  // quotes keep the blanks around each bar.
  const std::vector<const GenOption*> rows = Informing();
  for (size_t i = 0; i < rows.size(); ++i) {
    text += (i == 0 ? " " : " \" | \" ") + Escaped(rows[i]->name);
  }
  return text + "\n";
}

std::string GenManualOptions() {
  std::string text;
  for (const GenOption& o : kOptions) {
    // .TP takes the next line as its tag, so ManualTag has to give exactly one line, and the
    // manual text follows as the body. Variant rows are included and get their own paragraph.
    text += ".TP\n" + ManualTag(o) + std::string(o.manual);
    if (!o.project_key.empty()) text += ProjectKeyManual(o);
  }
  return text;
}

// Returns arms for a bash case statement, to be placed in a completion function. That function has
// to set cur, split, words and cword before the case, and provide _filedir, since the arms use
// them.
std::string GenCompletionCases() {
  std::string ends;
  std::string cases;
  const std::string indent = "        ";
  for (const GenOption& o : kOptions) {
    if (!Parsed(o)) continue;
    std::string names(o.name);
    if (!o.alias.empty()) names += " | " + std::string(o.alias);
    if (o.informs) {
      // Options that inform share one arm that offers nothing, as their action leaves nothing to
      // complete. With the present rows it reads "--help | -h | --version)".
      ends += (ends.empty() ? "" : " | ") + names;
      continue;
    }
    const std::string head = indent + names + ")\n";
    const std::string body = indent + "    ";
    switch (o.completion) {
      // Without an arm, the completion script goes on with whatever follows the case.
      case GenCompletion::kNothing:
        break;
      case GenCompletion::kWords: {
        std::string words;
        for (std::string_view w : Words(o.choices)) {
          // For --report this leaves "json", as "text" is already what the option means by itself.
          if (o.value == GenValue::kAttached && w == Words(o.choices)[0]) {
            continue;  // the value of the option given alone
          }
          words += (words.empty() ? "" : " ") + std::string(w);
        }
        if (o.value == GenValue::kAttached) {
          // The return stands inside the test of $split, so words are offered only after "=".
          // After a plain --report the arm ends without returning, and the script can go on to
          // offer options.
          cases += head + body + "# Only " + names + "=VALUE takes a value;\n" +
                   body + "# a plain " + names +
                   " is followed by the next option.\n" + body +
                   "if $split; then\n" + body +
                   "    COMPREPLY=($(compgen -W '" + words +
                   "' -- \"$cur\"))\n" + body + "    return\n" + body + "fi\n" +
                   body + ";;\n";
        } else {
          // The value is always the next word or follows "=", so this arm returns in both cases.
          // For --language it offers c and asm, and compgen keeps those that begin with $cur.
          cases += head + body + "COMPREPLY=($(compgen -W '" + words +
                   "' -- \"$cur\"))\n" + body + "return\n" + body + ";;\n";
        }
        break;
      }
      case GenCompletion::kNumber:
        cases += head + body + "# A number: nothing to offer.\n" + body +
                 "return\n" + body + ";;\n";
        break;
      case GenCompletion::kFiles:
        // The extension is in single quotes because it is a glob pattern that _filedir has to
        // receive unexpanded.
        cases += head + body + "_filedir '" + std::string(o.extension) + "'\n" +
                 body + "return\n" + body + ";;\n";
        break;
      case GenCompletion::kOutputFile: {
        const GenOption& language = GenOptionOf(GenOptionId::kLanguage);
        std::string pattern;
        std::string alternatives;
        for (std::string_view w : Words(language.choices)) {
          // Builds the case pattern for the attached form, "--language=c | --language=asm", while
          // alternatives becomes "c|asm" for the glob patterns. Both come from the choices of
          // --language, so a new language is picked up here without an edit.
          pattern += (pattern.empty() ? "" : " | ") +
                     std::string(language.name) + "=" + std::string(w);
          alternatives += (alternatives.empty() ? "" : "|") + std::string(w);
        }
        const std::string lang(language.name);
        // The arm starts with files of either language and narrows that down by the words before
        // the cursor; when --language occurs more than once, the last recognised one counts. With
        // the value in a separate word, it is compared with the choices first, so a half-typed one
        // leaves ext unchanged. The "-" is appended after _filedir has filled COMPREPLY, and only
        // when nothing or just "-" has been typed.
        cases += head + body +
                 "# Files of the language already chosen; \"-\" is standard "
                 "output.\n" +
                 body + "local i ext='@(" + alternatives + ")'\n" + body +
                 "for ((i = 1; i < cword; i++)); do\n" + body +
                 "    case ${words[i]} in\n" + body + "        " + pattern +
                 ") ext=${words[i]#" + lang + "=} ;;\n" + body + "        " +
                 lang + ")\n" + body + "            [[ ${words[i + 1]} == @(" +
                 alternatives + ") ]] && ext=${words[i + 1]}\n" + body +
                 "            ;;\n" + body + "    esac\n" + body + "done\n" +
                 body + "_filedir \"$ext\"\n" + body +
                 "[[ -z $cur || $cur == - ]] && COMPREPLY+=(-)\n" + body +
                 "return\n" + body + ";;\n";
        break;
      }
    }
  }
  // The shared arm of the informing options is put first. It needs at least one such option, or
  // its pattern would be empty and the case a syntax error in bash.
  return indent + ends + ")\n" + indent + "    return\n" + indent + "    ;;\n" +
         cases;
}

// Variant rows are kept here, so "--report=json" is offered as a complete word beside "--report".
// Aliases follow their option, and the words are separated by single blanks.
std::string GenCompletionWords() {
  std::string words;
  for (const GenOption& o : kOptions) {
    words += (words.empty() ? "" : " ") + std::string(o.name);
    if (!o.alias.empty()) words += " " + std::string(o.alias);
  }
  return words;
}

}  // namespace brisk
