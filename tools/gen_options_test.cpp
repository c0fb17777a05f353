// The table of brisk-gen's options: each row complete, and everything made
// from it (the parser, --help, the manual page, the completion) holding
// every row. What the options do is tested in brisk_gen_main_test.cpp.
#include "tools/gen_options.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace brisk {
namespace {

// Splits at line feeds. An empty line in the middle is kept, but a line feed at the end of the
// text adds no empty line after it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A value the option takes.
std::string AValue(const GenOption& o) {
  // No choices means that any value will do, so the parser must take arbitrary text here.
  if (o.choices.empty()) return "x";
  const std::string choices(o.choices);
  // For an attached value the last choice is used, because the first is also what the option alone
  // means and would not show that the text after "=" was read: "text json" gives "json". For a
  // required value the first is used, so "c asm" gives "c". A single choice comes out whole either
  // way, as npos + 1 is 0 and a count of npos runs to the end.
  return o.value == GenValue::kAttached ? choices.substr(choices.rfind(' ') + 1)
                                        : choices.substr(0, choices.find(' '));
}

TEST(GenOptions, EveryRowIsComplete) {
  std::set<std::string_view> names;
  for (const GenOption& o : GenOptions()) {
    SCOPED_TRACE(std::string(o.name));
    EXPECT_TRUE(o.name.starts_with("--"));
    // A second row of the same name makes insert report false. The set holds views into the
    // table's own text, so nothing is copied.
    EXPECT_TRUE(names.insert(o.name).second) << "twice in the table";
    EXPECT_FALSE(o.help.empty());
    EXPECT_FALSE(o.manual.empty());
    EXPECT_TRUE(o.manual.ends_with("\n"));
    // Holds in both directions: a flag shows no value in usage, and an option that takes one must
    // name it.
    EXPECT_EQ(o.value == GenValue::kNone, o.value_name.empty());
    // The modes are bits, so this asks that required_in be a subset of modes. A row with modes 3
    // (write and check) and required_in 4 (report) would leave 4 and fail.
    EXPECT_EQ(o.required_in & ~o.modes, 0u) << "needed where it does not go";
    // The option that selects a mode counts as needed in it, and so, by the line before, also goes
    // with it.
    EXPECT_EQ(o.selects & ~o.required_in, 0u);
    if (o.value != GenValue::kNone) {
      // A variant carries its value inside its name, so its row has to be a flag.
      EXPECT_FALSE(o.variant);
    }
    if (o.completion == GenCompletion::kWords) {
      EXPECT_FALSE(o.choices.empty());
    }
    // The selector of a mode cannot be missing in that mode, since nothing else turns the mode on.
    // Only an option needed in some further mode has to say what to give.
    if ((o.required_in & ~o.selects) != 0) {
      EXPECT_FALSE(o.when_missing.empty());
    }
    if (!o.choices.empty()) {
      EXPECT_FALSE(o.value_noun.empty());
    }
    // A key stands in for an option that a mode needs.
    if (!o.project_key.empty()) {
      EXPECT_FALSE(o.project_value.empty());
      EXPECT_NE(o.required_in, 0u);
      EXPECT_NE(o.value, GenValue::kNone);
    }
    // A variant is another spelling of a row the parser knows.
    if (o.variant) {
      EXPECT_TRUE(
          o.name.starts_with(std::string(GenOptionOf(o.id).name) + "="));
    }
  }
  // Each mode has its selector, but the default one.
  for (const unsigned mode : {kCheckMode, kDiffMode, kReportMode}) {
    int selectors = 0;
    // Adds 1 for each row whose selects is exactly this mode; a row that selected two modes at
    // once would count for neither.
    for (const GenOption& o : GenOptions()) selectors += o.selects == mode;
    EXPECT_EQ(selectors, 1) << mode;
  }
}

// Every row parses, in each of its spellings, and takes its value.
TEST(GenOptions, EveryRowParses) {
  for (const GenOption& o : GenOptions()) {
    SCOPED_TRACE(std::string(o.name));
    std::vector<std::vector<std::string>> spellings;
    const std::string name(o.name);
    // A required value is tried as a word of its own and after "=", an attached one only after
    // "=", because a separate word would not belong to the option. For a flag the name is the
    // whole argument, which also covers variants such as "--report=json".
    switch (o.value) {
      case GenValue::kNone:
        spellings = {{name}};
        if (!o.alias.empty()) spellings.push_back({std::string(o.alias)});
        break;
      case GenValue::kRequired:
        spellings = {{name, AValue(o)}, {name + "=" + AValue(o)}};
        break;
      case GenValue::kAttached:
        spellings = {{name + "=" + AValue(o)}};
        break;
    }
    for (const auto& args : spellings) {
      // Each spelling needs a fresh GenArgs: Set refuses an id that was given already, and a value
      // left from the spelling before could hide a failure.
      GenArgs parsed;
      EXPECT_EQ(ParseGenArgs(args, parsed), "") << args[0];
      EXPECT_TRUE(parsed.Has(o.id)) << args[0];
      if (o.value != GenValue::kNone) {
        EXPECT_EQ(*parsed.Value(o.id),
                  o.variant ? o.name.substr(o.name.find('=') + 1) : AValue(o));
      }
    }
  }
  GenArgs alone;
  // Given alone, the option takes the first of its choices as its value and still selects its
  // mode.
  EXPECT_EQ(ParseGenArgs({"--report"}, alone), "");
  EXPECT_EQ(*alone.Value(GenOptionId::kReport), "text");
  EXPECT_EQ(alone.Mode(), kReportMode);
}

// Each command line of the usage is one the checks take, and what each mode
// refuses is said in the words of that mode.
TEST(GenOptions, TheChecksFollowTheModesOfTheRows) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The errors are compared whole, so where a command line breaks two rules the case also fixes
  // which one is told: --check with --simulate and --output is refused for --output, not for the
  // pair of modes.
  const Case cases[] = {
      {{"--language", "c", "--output", "-"}, ""},
      {{"--settings", "s.ini", "--force", "--strict", "--language", "asm",
        "--output", "f"},
       ""},
      {{"--language", "c", "--output", "f", "--check", "--strict"}, ""},
      {{"--language", "c", "--report=json", "--strict"}, ""},
      {{"--language", "c", "--output", "f", "--check", "--force"},
       "--check writes nothing: leave out --force"},
      {{"--language", "c", "--report", "--force"},
       "--report writes no file: leave out --force"},
      {{"--language", "c", "--check", "--report"},
       "--report and --check cannot be combined"},
      {{"--language", "c", "--check"},
       "--output is missing: give a file, or - for standard output"},
      {{"--language", "asm", "--output", "-", "--check"},
       "--check compares with a file: give --output FILE, not -"},
      {{"--language", "c", "--output", "f", "--diff", "--force", "--strict"},
       ""},
      {{"--language", "c", "--output", "f", "--diff", "--check"},
       "--check and --diff cannot be combined"},
      {{"--language", "c", "--diff", "--report"},
       "--report and --diff cannot be combined"},
      {{"--language", "asm", "--output", "-", "--diff"},
       "--diff compares with a file: give --output FILE, not -"},
      {{"--language", "asm", "--simulate=json", "--simulate-cycles", "9"}, ""},
      {{"--language", "asm", "--check", "--simulate", "--output", "f"},
       "--simulate writes no file: leave out --output"},
      {{"--language", "asm", "--output", "f", "--simulate-cycles", "9"},
       "--simulate-cycles needs --simulate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    GenArgs parsed;
    // Every line here has to parse, since the errors expected belong to the check of the options
    // together. A failed parse ends the test, as the check would then work on half-filled options.
    ASSERT_EQ(ParseGenArgs(c.args, parsed), "");
    EXPECT_EQ(CheckGenArgs(parsed), c.error);
  }
}

// With --settings, what a mode needs and a project file's key can give is
// asked of the file once it is read, and only what the command line lacks.
TEST(GenOptions, AProjectFileGivesWhatTheCommandLineLacks) {
  using Id = GenOptionId;
  struct Case {
    std::vector<std::string> args;
    std::vector<Id> from_project;
  };
  // What is asked of the file depends on the mode: --report and --simulate write no file, so they
  // lack only the language, while writing and --check lack the output too.
  const Case cases[] = {
      {{"--settings", "p"}, {Id::kLanguage, Id::kOutput}},
      {{"--settings", "p", "--force", "--strict"},
       {Id::kLanguage, Id::kOutput}},
      {{"--settings", "p", "--check"}, {Id::kLanguage, Id::kOutput}},
      {{"--settings", "p", "--report"}, {Id::kLanguage}},
      {{"--settings", "p", "--simulate"}, {Id::kLanguage}},
      {{"--settings", "p", "--language", "c", "--check"}, {Id::kOutput}},
      {{"--settings", "p", "--output", "-"}, {Id::kLanguage}},
      {{"--settings", "p", "--language", "c", "--output", "f"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    GenArgs parsed;
    ASSERT_EQ(ParseGenArgs(c.args, parsed), "");
    // The check has to pass although options are missing, because --settings leaves that question
    // to GenOptionsFromProject.
    EXPECT_EQ(CheckGenArgs(parsed), "");
    std::vector<Id> ids;
    for (const GenOption* o : GenOptionsFromProject(parsed)) {
      ids.push_back(o->id);
    }
    // Vectors compare in order, so this also holds the result to table order: the language before
    // the output.
    EXPECT_EQ(ids, c.from_project);
  }
  // Without a settings file nothing can give them.
  GenArgs bare;
  // Both the language and the output are missing here, and the error names only the language.
  ASSERT_EQ(ParseGenArgs({"--check"}, bare), "");
  EXPECT_EQ(CheckGenArgs(bare),
            "--language is missing: give --language c or --language asm");
  // A value from the file counts as given, and says where it came from.
  GenArgs supplied;
  // The output comes from the command line and the language from the file, so nothing is left to
  // ask for, and FromProject has to tell the two apart.
  ASSERT_EQ(ParseGenArgs({"--settings", "p", "--output", "f"}, supplied), "");
  supplied.SetFromProject(Id::kLanguage, "asm");
  EXPECT_TRUE(GenOptionsFromProject(supplied).empty());
  EXPECT_EQ(*supplied.Value(Id::kLanguage), "asm");
  EXPECT_TRUE(supplied.FromProject(Id::kLanguage));
  EXPECT_FALSE(supplied.FromProject(Id::kOutput));
  EXPECT_EQ(GenMissingOption(GenOptionOf(Id::kOutput), "fw/b.brisk"),
            "--output is missing, and fw/b.brisk has no OutputFile: give a "
            "file, or - for standard output, or set OutputFile with the "
            "wizard (brisk fw/b.brisk)");
}

TEST(GenOptions, HelpUsageManualAndCompletionHoldEveryRow) {
  const std::string usage = GenUsage();
  const std::string help = GenOptionsHelp("/home/u/.config/velmo.ini");
  const std::string synopsis = GenManualSynopsis();
  const std::string manual = GenManualOptions();
  // The blanks at both ends let every word, the first and last included, be looked up as " --name
  // ". Without them "--simulate" would be found inside "--simulate-cycles".
  const std::string words = " " + GenCompletionWords() + " ";
  const std::string cases = GenCompletionCases();
  for (const std::string& line : Lines(usage + help)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_TRUE(usage.starts_with("Usage: brisk-gen "));
  // The path has to replace kUserSettingsFile and stand indented on a line of its own.
  EXPECT_NE(help.find("\n                      /home/u/.config/velmo.ini\n"),
            std::string::npos);
  for (const GenOption& o : GenOptions()) {
    SCOPED_TRACE(std::string(o.name));
    const std::string name(o.name);
    std::string troff;
    // In troff a plain "-" may be set as a hyphen, so the manual writes "\-": "--check" becomes
    // "\-\-check".
    for (char c : name)
      troff += c == '-' ? std::string("\\-") : std::string(1, c);
    // The blank or the comma after the name keeps a longer option from matching in its place. The
    // line feed put before the help lets an option on its first line match as well.
    const std::string label =
        name + (o.alias.empty() ? " " : ", " + std::string(o.alias));
    EXPECT_NE(("\n" + help).find("\n  " + label), std::string::npos);
    // The macro follows the row: .BI for a required value, .BR for a name with a short form, .B
    // for the rest.
    EXPECT_NE(manual.find(".TP\n.B" +
                          std::string(o.value == GenValue::kRequired ? "I "
                                      : o.alias.empty()              ? " "
                                                                     : "R ") +
                          troff),
              std::string::npos);
    EXPECT_NE(words.find(" " + name + " "), std::string::npos);
    if (!o.project_key.empty()) {
      EXPECT_NE(help.find(std::string(o.project_key) + ": "),
                std::string::npos);
      EXPECT_NE(manual.find(".BR " + std::string(o.project_key) + " :\n"),
                std::string::npos);
      // Usage shows the option in brackets where a project file may give it instead.
      EXPECT_NE(usage.find("[" + name + " "), std::string::npos);
    }
    // Variants have their own entry in the help, the manual and the word list checked above, but
    // usage and the synopsis need not show them.
    if (o.variant) continue;
    EXPECT_NE(usage.find(name), std::string::npos);
    EXPECT_NE(synopsis.find(troff), std::string::npos);
    // An option with a value needs a case arm to say what to offer, and one that ends the run
    // needs one to offer nothing.
    if (o.value != GenValue::kNone || o.informs) {
      EXPECT_NE(cases.find(name), std::string::npos) << cases;
    }
  }
}

}  // namespace
}  // namespace brisk
