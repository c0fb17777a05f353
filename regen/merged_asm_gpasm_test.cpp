// Assembles merged assembler files with gputils' gpasm: the user's own
// variables on VARSTART must still assemble once no timer needs VARSTART,
// and the variable the warning names must really share its address with a
// generated one (as gpasm's symbol table shows), and no longer once moved
// where the warning says.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "codegen/generate_text.h"
#include "regen/regenerate.h"
#include "testing/generation_cases.h"
#include "testing/regeneration_scenario.h"
#include "testing/run_command.h"
#include "testing/temp_dir.h"

#ifndef BRISK_GPASM
#error "BRISK_GPASM names the gpasm program"
#endif

namespace brisk {
namespace {

std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Assembled {
  int exit_status = -1;
  std::string output;
  std::map<std::string, long> symbols;  // gpasm's symbol table
};

// Assembles `text` with its include line taken out of its comment.
Assembled Assemble(const TempDir& dir, const std::string& text) {
  const std::string path = dir.File("merged.asm");
  WriteFileBytes(path, Replaced(text, "\t;include \"p16c84.inc\"",
                                "\tinclude \"p16c84.inc\""));
  const CommandRun run =
      RunCommand(std::string("cd '") + dir.Path() + "' && '" + BRISK_GPASM +
                 "' -p16c84 merged.asm");
  Assembled a{run.exit_status, run.output, {}};
  const std::string listing = ReadFileBytes(dir.File("merged.lst"));
  const std::regex symbol("^([A-Za-z_]\\w*) +([0-9A-F]{8})\\s*$");
  size_t start = 0;
  for (size_t lf; (lf = listing.find('\n', start)) != std::string::npos;
       start = lf + 1) {
    std::smatch m;
    const std::string line = listing.substr(start, lf - start);
    if (std::regex_match(line, m, symbol)) {
      a.symbols[m[1]] = std::stol(m[2], nullptr, 16);
    }
  }
  return a;
}

ProjectSettings WithTimer() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.TimerHandler[0] = "secondTick";
  s.UseTask = 1;
  s.Tasks[0] = "readKeys";
  return s;
}

// The user's variable, and a task that writes it.
std::string Edited(const std::string& base, const std::string& address) {
  return Replaced(
      Replaced(base,
               "\t;If necessary insert your global variables declaration "
               "here\r\n",
               "\t;If necessary insert your global variables declaration "
               "here\r\nkeys\tequ " +
                   address + "\r\n"),
      "readKeys\r\n\r\n\r\n\treturn",
      "readKeys\r\n\tmovf PORTB, W\r\n\tmovwf keys\r\n\treturn");
}

TEST(MergedAsm, AUserVariableOnVarstartAssemblesOnceNoTimerNeedsIt) {
  TempDir dir;
  const ProjectSettings before = WithTimer();
  ProjectSettings after = before;
  after.TimerHandler[0] = "";
  const std::string base = Generate(before);
  const std::string file = Edited(base, "VARSTART+0x01");

  const Regeneration r = Regenerate(base, file, Generate(after));

  ASSERT_EQ(r.result.status, RegenerateStatus::kClean) << r.result.reason;
  EXPECT_EQ(Generate(after).find("VARSTART"), std::string::npos);
  const Assembled merged = Assemble(dir, r.bytes);
  EXPECT_EQ(merged.exit_status, 0) << merged.output << Shown(r.bytes);
  EXPECT_EQ(merged.symbols.at("keys"), 0x0d);
  EXPECT_FALSE(merged.symbols.contains("tmr_00_cntr"));
}

TEST(MergedAsm, TheVariableTheWarningNamesSharesItsAddressUntilMoved) {
  TempDir dir;
  const ProjectSettings before = WithTimer();
  ProjectSettings after = before;
  after.SaveContext = 1;
  const std::string base = Generate(before);

  const Regeneration r =
      Regenerate(base, Edited(base, "VARSTART+0x01"), Generate(after));

  ASSERT_EQ(r.result.status, RegenerateStatus::kClean) << r.result.reason;
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("tarn_inter_W_save"), std::string::npos);
  const Assembled clash = Assemble(dir, r.bytes);
  ASSERT_EQ(clash.exit_status, 0) << clash.output;
  EXPECT_EQ(clash.symbols.at("keys"), clash.symbols.at("tarn_inter_W_save"));

  // Moved to the address the warning names, it is alone there.
  const std::string moved =
      Replaced(r.bytes, "keys\tequ VARSTART+0x01", "keys\tequ VARSTART+0x03");
  const Regeneration again =
      Regenerate(Generate(after), moved, Generate(after));
  EXPECT_TRUE(again.warnings.empty());
  const Assembled apart = Assemble(dir, moved);
  ASSERT_EQ(apart.exit_status, 0) << apart.output;
  for (const char* generated :
       {"tmr_00_cntr", "tarn_inter_W_save", "tarn_inter_STATUS_save"}) {
    EXPECT_NE(apart.symbols.at("keys"), apart.symbols.at(generated))
        << generated;
  }
}

}  // namespace
}  // namespace brisk
