// brisk-gen --simulate with gpasm and gpsim: the report as the user sees
// it, its JSON, and what happens when a tool is missing or fails.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "testing/brisk_gen_run.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "tools/brisk_gen_main.h"

#ifndef BRISK_GPASM
#error "BRISK_GPASM names the gpasm program"
#endif
#ifndef BRISK_GPSIM
#error "BRISK_GPSIM names the gpsim program"
#endif

namespace brisk {
namespace {

using Outcome = GenRun;

// Every run has a settings folder and a TMPDIR of its own; TMPDIR must be
// empty again after each run.
class BriskGenSimulation : public ::testing::Test {
 protected:
  // Writes the settings as project.ini, runs brisk-gen for assembler with the further options, and
  // checks both folders whatever the status, so failed runs must clean up too. Using the same file
  // name again keeps the list at one entry when a test calls this twice.
  Outcome Gen(const std::string& settings_ini,
              std::vector<std::string> more = {}) {
    const std::string settings = work_.File("project.ini");
    WriteFileBytes(settings, settings_ini);
    std::vector<std::string> args = {"--settings", settings, "--language",
                                     "asm"};
    args.insert(args.end(), more.begin(), more.end());
    Outcome run = RunBriskGen(args);
    EXPECT_TRUE(FolderEntries(tmp_.Path()).empty())
        << "the simulation left files behind";
    // A simulation works on its own temporary copy, so no generated file may appear beside the
    // settings.
    EXPECT_EQ(FolderEntries(work_.Path()),
              std::vector<std::string>{"project.ini"});
    return run;
  }

  // A folder for PATH holding links to the tools named.
  std::string ToolFolder(bool gpasm, bool gpsim) {
    // Tests set PATH to this folder alone, so a tool that is left out counts as missing even where
    // the machine has it installed. A relative link target would be resolved from this folder, so
    // BRISK_GPASM and BRISK_GPSIM have to be absolute paths.
    const std::string& folder = bin_.Path();
    if (gpasm) symlink(BRISK_GPASM, (folder + "/gpasm").c_str());
    if (gpsim) symlink(BRISK_GPSIM, (folder + "/gpsim").c_str());
    return folder;
  }

  // The folders are declared before the variables that take their paths, as members are
  // initialised in this order. bin_ is apart from tmp_ and work_, so the tool links do not disturb
  // the checks in Gen().
  TempDir config_, tmp_, work_, bin_;
  ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.Path()};
  ScopedEnv tmpdir_{"TMPDIR", tmp_.Path()};
};

// TMR00 is reported as timer 1, since 0 stands for the TMR0 interrupt itself. Its plan is 15
// overflows of 65536 cycles, 983040 in all, which misses the wanted second and so also brings a
// warning.
constexpr char kTypicalRun[] = "[Brisk]\nTMR00=secondTick\n";

// The lines after the first, which names gpsim's version and the cycles.
std::string AfterFirstLine(const std::string& text) {
  // Text without a newline comes back whole: find gives npos, and npos + 1 wraps round to 0.
  return text.substr(text.find('\n') + 1);
}

TEST_F(BriskGenSimulation, TheTypicalRunAgreesAndSaysSo) {
  // The variable has to be set before Gen() and stay set while it runs, so it is a local of the
  // whole test.
  const ScopedEnv path("PATH", ToolFolder(true, true));
  const Outcome o = Gen(kTypicalRun, {"--simulate"});
  EXPECT_EQ(o.status, kExitDone) << o.err;
  // The version and the total of cycles depend on the installed gpsim, so they are matched
  // loosely. The cap is exact: five times the longest plan, 5 * 983040 = 4915200.
  EXPECT_TRUE(std::regex_search(
      o.out, std::regex("^Simulated in gpsim [0-9.]+: PIC16C84 at 4000 kHz, "
                        "[0-9]+ instruction cycles \\(cap 4915200\\)\n")))
      << o.out;
  // At 4000 kHz an instruction cycle is four clocks, or one microsecond, so 65536 cycles print as
  // 65.54 msec. An x marks a bit that is not compared: INTCON's 10100xxx agrees with 10100000.
  EXPECT_EQ(
      AfterFirstLine(o.out),
      "Timers (cycles from call to call, between the TMR0 overflows that made "
      "them):\n"
      "  TMR0 tmrHandler: plan 65536 cycles = 65.54 msec; simulated 65536, "
      "65536, 65536 cycles = 65.54 msec each: agrees\n"
      "  1 secondTick: plan 983040 cycles = 983.04 msec; simulated 983040, "
      "983040, 983040 cycles = 983.04 msec each: agrees\n"
      "Registers after the hardware initialisation (Finish summary, "
      "simulated):\n"
      "  OPTION_REG  11000111  11000111  agrees\n"
      "  INTCON      10100xxx  10100000  agrees\n"
      "  TRISA       xxx00000  xxx00000  agrees\n"
      "  TRISB       00000000  00000000  agrees\n"
      "Limits: none\n"
      "Everything simulated agrees with the timer plan and the Finish "
      "summary.\n");
  // The warnings of the checks, as when the file is written.
  EXPECT_NE(o.err.find("brisk-gen: warning: Timer 1 (secondTick) runs every "
                       "983.04 msec instead of 1 sec"),
            std::string::npos)
      << o.err;
}

TEST_F(BriskGenSimulation, JsonParsesBackToTheSameReport) {
  const ScopedEnv path("PATH", ToolFolder(true, true));
  // The second timer's plan comes to 196608 cycles, 3 overflows of 65536. EEIE is switched on to
  // bring a limit into the report, while PortB and PullUp change the registers expected below.
  const Outcome o =
      Gen("[Brisk]\nTMR00=secondTick\nTMR01=blink\nTMR01p=2500\nEEIE=1\n"
          "PortB=15\nPullUp=1\n",
          {"--simulate=json"});
  ASSERT_EQ(o.status, kExitDone) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["processor"], "PIC16C84");
  EXPECT_EQ(j["clock_khz"], 4000);
  EXPECT_EQ(j["cycle_cap"], 5 * 983040);
  EXPECT_EQ(j["cap_reached"], false);
  // Two timers are set but three are reported, because the TMR0 handler comes first as index 0.
  // The size is asserted before the entries are read by index.
  ASSERT_EQ(j["timers"].size(), 3u);
  const std::tuple<int, const char*, int64_t> timers[] = {
      {0, "tmrHandler", 65536},
      {1, "secondTick", 983040},
      {2, "blink", 196608}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& [index, handler, planned] = timers[i];
    const nlohmann::json& t = j["timers"][i];
    EXPECT_EQ(t["index"], index);
    EXPECT_EQ(t["handler"], handler);
    EXPECT_EQ(t["planned_cycles"], planned);
    EXPECT_EQ(t["measured_cycles"],
              nlohmann::json::array({planned, planned, planned}));
    // Four calls give the three intervals in measured_cycles.
    EXPECT_EQ(t["call_cycles"].size(), 4u);
    EXPECT_EQ(t["agrees"], true);
    EXPECT_TRUE(t["not_timed"].is_null());
  }
  // The values are compared as exact doubles, so the number printed in the JSON has to parse to
  // the same double as 983.04.
  EXPECT_EQ(j["timers"][1]["planned_ms"], 983.04);
  EXPECT_EQ(j["timers"][1]["measured_ms"],
            nlohmann::json::array({983.04, 983.04, 983.04}));
  // INTCON agrees although bit 6 is 1 in the plan and 0 in the chip: that bit is EEIE, named in
  // left_out and so not compared. PullUp=1 clears the top bit of OPTION_REG, which is active low,
  // and PortB=15 gives TRISB 00001111.
  const nlohmann::json registers = nlohmann::json::array({
      {{"name", "OPTION_REG"},
       {"expected", "01000111"},
       {"measured", "01000111"},
       {"agrees", true},
       {"left_out", nullptr}},
      {{"name", "INTCON"},
       {"expected", "11100xxx"},
       {"measured", "10100000"},
       {"agrees", true},
       {"left_out", "EEIE"}},
      {{"name", "TRISA"},
       {"expected", "xxx00000"},
       {"measured", "xxx00000"},
       {"agrees", true},
       {"left_out", nullptr}},
      {{"name", "TRISB"},
       {"expected", "00001111"},
       {"measured", "00001111"},
       {"agrees", true},
       {"left_out", nullptr}},
  });
  EXPECT_EQ(j["registers"], registers);
  ASSERT_EQ(j["limits"].size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the sentence free.
  EXPECT_EQ(j["limits"][0].get<std::string>().rfind(
                "The EEPROM write interrupt is left out", 0),
            0u);
  // A report without differences has an empty array here, not null and not a missing key.
  EXPECT_EQ(j["differences"], nlohmann::json::array());
}

TEST_F(BriskGenSimulation, ALimitIsNeverShownAsAgreement) {
  const ScopedEnv path("PATH", ToolFolder(true, true));
  // Two limits are provoked together: timer 1 shares its handler's name with the TMR0 interrupt,
  // and RBIE asks for the port change interrupt. PortB=240 is 11110000, which makes RB4 to RB7
  // inputs, the pins that interrupt watches.
  const Outcome o =
      Gen("[Brisk]\nTMR00=tmrHandler\nRBIE=1\nPortB=240\n", {"--simulate"});
  // A limit is not a difference, so the status is still that of a finished run; only the wording
  // tells the user what was not compared.
  EXPECT_EQ(o.status, kExitDone) << o.err;
  EXPECT_NE(o.out.find("  TMR0 tmrHandler: plan 65536 cycles = 65.54 msec; "
                       "not timed (see the limits)\n"
                       "  1 tmrHandler: plan 983040 cycles = 983.04 msec; not "
                       "timed (see the limits)\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("  INTCON      10101xxx  10100000  agrees on the bits "
                       "compared (RBIE left out, see the limits)\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Limits (not shown by the simulation):\n"
                       "  The RB port change interrupt is left out"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("  \"tmrHandler\" is the TMR0 overflow interrupt "
                       "handler and timer 1's handler, so the simulation "
                       "cannot tell its calls apart: it was not timed.\n"),
            std::string::npos)
      << o.out;
}

TEST_F(BriskGenSimulation, TheCycleCapIsStatusOneAndSaysSo) {
  const ScopedEnv path("PATH", ToolFolder(true, true));
  // One call fits under the cap, as 983040 is below 1000000, but the next would come only near
  // 1966080. With one call there is no interval to measure, so the timer counts as different.
  const Outcome o =
      Gen(kTypicalRun, {"--simulate", "--simulate-cycles", "1000000"});
  EXPECT_EQ(o.status, kExitDifferent);
  EXPECT_NE(o.out.find("(cap 1000000)\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  1 secondTick: plan 983040 cycles = 983.04 msec; "
                       "called once: differs\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Differences:\n  Timer 1 (secondTick) ran once in "),
            std::string::npos)
      << o.out;
  // Standard error also holds the warning about the timer's period, so the text is cut at the last
  // "brisk-gen: ". regex_match has to cover all of what remains, which makes this message the end
  // of the output.
  const std::string last = o.err.substr(o.err.rfind("brisk-gen: "));
  EXPECT_TRUE(std::regex_match(
      last, std::regex("brisk-gen: the simulated chip differs: Timer 1 "
                       "\\(secondTick\\) ran once in [0-9]+ cycles instead of "
                       "4 times: the simulation stopped at its cap of 1000000 "
                       "cycles. Give a higher --simulate-cycles to simulate "
                       "longer.\n")))
      << last;
}

TEST_F(BriskGenSimulation, AMissingSimulatorIsStatusFourAndNamesItsPackage) {
  // gpasm is there, so the failure can only be about gpsim.
  const ScopedEnv path("PATH", ToolFolder(true, false));
  const Outcome o = Gen(kTypicalRun, {"--simulate"});
  EXPECT_EQ(o.status, kExitToolFailed);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("brisk-gen: gpsim is not installed (it is not on "
                       "PATH): install the Debian package gpsim (apt-get "
                       "install gpsim)\n"),
            std::string::npos)
      << o.err;
}

TEST_F(BriskGenSimulation, AFailingAssemblerIsStatusFourAndShowsItsError) {
  // The real gpasm is not linked, which leaves its name free for the script. Writing over a link
  // could reach the installed program behind it.
  const std::string folder = ToolFolder(false, true);
  const std::string fake = folder + "/gpasm";
  // The script works although PATH holds only this folder, since the shell is named by its full
  // path and echo is built into it. It prints its error on standard output, and the message must
  // quote that line together with the exit status.
  WriteFileBytes(fake,
                 "#!/bin/sh\n"
                 "echo 'simulated.asm:3:Error[113]   Symbol not previously "
                 "defined (x).'\n"
                 "exit 1\n");
  // Without the execute bit the script could not start, and the test would meet another failure
  // than the one it is about.
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  const ScopedEnv path("PATH", folder);
  const Outcome o = Gen(kTypicalRun, {"--simulate"});
  EXPECT_EQ(o.status, kExitToolFailed);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("brisk-gen: gpasm could not assemble the simulated "
                       "file (exit status 1): simulated.asm:3:Error[113]   "
                       "Symbol not previously defined (x).\n"),
            std::string::npos)
      << o.err;
}

TEST_F(BriskGenSimulation, SettingsThatCannotBeGeneratedAreStatusThree) {
  // Both tools are present, so status 3 comes from the settings and not from a missing program.
  const ScopedEnv path("PATH", ToolFolder(true, true));
  const Outcome refused = Gen("[Brisk]\nTMR00=second tick\n", {"--simulate"});
  EXPECT_EQ(refused.status, kExitInvalid);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("\"second tick\""), std::string::npos)
      << refused.err;
  // Under --strict a warning is a refusal too, before anything runs.
  const Outcome strict = Gen(kTypicalRun, {"--strict", "--simulate"});
  EXPECT_EQ(strict.status, kExitInvalid);
  EXPECT_EQ(strict.out, "");
  EXPECT_NE(strict.err.find("brisk-gen: error: "), std::string::npos);
}

}  // namespace
}  // namespace brisk
