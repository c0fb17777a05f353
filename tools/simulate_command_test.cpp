// brisk-gen --simulate as far as it needs neither gpasm nor gpsim: its
// usage, and the registers it expects beside the Finish summary.

#include "tools/simulate_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "checks/timer_plan.h"
#include "pages/finish_page.h"
#include "sim/simulation.h"
#include "tools/brisk_gen_main.h"

namespace brisk {
namespace {

// Each row goes through BriskGenMain with string streams, so the test reaches the argument checks
// the way a command line does. A refused call must leave standard output empty and put one whole
// line on the error stream.
TEST(BriskGenSimulate, UsageErrorsAreStatusTwoWithOneLine) {
  struct Case {
    // The error is given without the "brisk-gen: " prefix and the line end, which the loop adds to
    // each.
    std::vector<std::string> args;
    const char* error;
  };
  // A row that breaks more than one rule also pins which message wins: --simulate-cycles with
  // --output but without --simulate is told about the missing --simulate, not about the output.
  const Case cases[] = {
      {{"--language", "c", "--simulate"},
       "the C dialect needs the Tarn compiler, which is not here; --simulate "
       "runs assembler"},
      {{"--language=c", "--simulate=json"},
       "the C dialect needs the Tarn compiler, which is not here; --simulate "
       "runs assembler"},
      {{"--simulate"},
       "--language is missing: give --language c or --language asm"},
      {{"--language", "asm", "--simulate", "--output", "x.asm"},
       "--simulate writes no file: leave out --output"},
      {{"--language", "asm", "--simulate", "--report"},
       "--simulate and --report cannot be combined"},
      {{"--language", "asm", "--simulate", "--check"},
       "--simulate and --check cannot be combined"},
      {{"--language", "asm", "--simulate", "--force"},
       "--simulate writes no file: leave out --force"},
      {{"--language", "asm", "--simulate", "json"},
       "give the simulation format after =: --simulate=json"},
      {{"--language", "asm", "--simulate=xml"},
       "unknown simulation format xml: use --simulate or --simulate=json"},
      {{"--language", "asm", "--simulate", "--simulate=json"},
       "--simulate is given twice"},
      {{"--language", "asm", "--simulate-cycles", "10", "--output", "-"},
       "--simulate-cycles needs --simulate"},
      {{"--language", "asm", "--simulate", "--simulate-cycles"},
       "--simulate-cycles needs a value"},
      {{"--language", "asm", "--simulate", "--simulate-cycles", "many"},
       "--simulate-cycles takes a number of instruction cycles from 1 to "
       "100000000000, not many"},
      {{"--language", "asm", "--simulate", "--simulate-cycles=0"},
       "--simulate-cycles takes a number of instruction cycles from 1 to "
       "100000000000, not 0"},
      {{"--language", "asm", "--simulate", "--simulate-cycles", "5",
        "--simulate-cycles", "6"},
       "--simulate-cycles is given twice"},
  };
  for (const Case& c : cases) {
    // The rows share the expectations below, so a failure needs the arguments beside it to be
    // traced to its row.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::ostringstream out, err;
    EXPECT_EQ(BriskGenMain(c.args, out, err), kExitUsage);
    EXPECT_EQ(out.str(), "");
    // The whole text is compared, so a second message or a missing line end fails as well.
    EXPECT_EQ(err.str(), std::string("brisk-gen: ") + c.error + "\n");
  }
}

// Both ends of the range are in it: 100000000000 is taken and 100000000001 is refused. The row of
// nines does not fit in int64_t, so it must be refused and not wrap to some other number. Signs,
// blanks, a hex prefix and trailing letters refuse the whole text; "5x" is not read as 5.
TEST(BriskGenSimulate, TheCycleCapIsAPositiveDecimalNumber) {
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"1", 1},
      {"4915200", 4915200},
      {"100000000000", 100'000'000'000},
      {"100000000001", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"5x", std::nullopt},
      {" 5", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseSimulateCycles(text), value) << text;
  }
}

// The registers the simulation expects are the Finish summary's lines.
TEST(BriskGenSimulate, TheExpectedRegistersAreTheFinishSummarys) {
  // Row 0 is left as constructed, so the default settings are compared too.
  std::vector<ProjectSettings> table(5);
  table[1].PullUp = 1;
  table[1].INTEDG = 0;
  table[1].PS = 3;
  table[1].PortA = 0x1F;
  table[1].PortB = 0x01;
  table[2].T0CS = table[2].T0SE = table[2].PSA = 1;
  table[2].EEIE = table[2].INTE = table[2].RBIE = 1;
  table[2].PortA = 0x35;  // bits above RA4 are not pins
  table[2].PortB = 0xF0;
  table[3].UseInterrupt = 0;  // the file leaves GIE clear
  table[4].GIE = table[4].T0IE = 0;
  table[4].PS = 0;
  for (const ProjectSettings& s : table) {
    // A fresh subject for each row keeps one row's registers out of the next comparison.
    SimulationSubject subject;
    ASSERT_TRUE(PrepareSimulation(s, PlanTimers(s), subject).ok());
    const std::string summary = FinishSummary(s);
    std::string lines;
    // One line per register in the subject's own order, so a missing, extra or swapped register
    // fails like a wrong digit.
    for (const ExpectedRegister& r : subject.registers) {
      lines += BinaryDigits(r.value, r.shown) + "\n";
    }
    std::string from_summary;
    for (const char* heading : {"OPTION register: ", "INTCON register: ",
                                "Port A:           ", "Port B:           "}) {
      // The blanks that end a heading are part of the search, so the digits start right behind the
      // match.
      const size_t at = summary.find(heading);
      ASSERT_NE(at, std::string::npos) << heading;
      const size_t start = at + std::string(heading).size();
      // The digits run up to the carriage return that ends the summary's line, which is not
      // copied.
      from_summary += summary.substr(start, summary.find('\r', start) - start);
      from_summary += "\n";
    }
    EXPECT_EQ(lines, from_summary) << summary;
  }
}

}  // namespace
}  // namespace brisk
