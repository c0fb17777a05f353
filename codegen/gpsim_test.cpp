// Runs generated assembler in gpsim, the PIC simulator: the EEPROM-write
// handler must run in register bank 0, so that its write to PORTB reaches
// PORTB and not TRISB, which shares its address in bank 1.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

#include "codegen/generate_text.h"
#include "testing/temp_dir.h"

#ifndef BRISK_GPASM
#error "BRISK_GPASM names the gpasm program"
#endif
#ifndef BRISK_GPSIM
#error "BRISK_GPSIM names the gpsim program"
#endif

namespace brisk {
namespace {

// The output of `command` (standard error too), or "" when it fails.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << command << "\n" << output;
  }
  return output;
}

void Replace(std::string& text, const std::string& from,
             const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The generated file for an EEPROM-write handler, made runnable: the
// include enabled, a main program that writes one EEPROM byte and waits,
// and a handler that writes 0x5A to PORTB. gpsim 0.31 stops on an
// assertion when EEIE is set on this chip, so the interrupt routine is
// entered through TMR0 overflows (every 512 cycles at 1:2) and INTCON is
// written without EEIE; the EEPROM block tests EEIF, which the finished
// write sets in any case.
std::string Program() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.EEIE = 1;
  s.EEIE_Handler = "eeWrite";
  s.T0IE_Handler = "";
  s.PS = 0;
  std::string text;
  EXPECT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
  Replace(text, "\t;include \"p16c84.inc\"", "\tinclude \"p16c84.inc\"");
  Replace(text, "\tmovlw D'224' ;Configure the INTCON register",
          "\tmovlw D'160' ;Configure the INTCON register");
  Replace(text, "\t;Don't forget to insert your code here!!!\r\n",
          "\tclrf EEADR\r\n\tmovlw 0x42\r\n\tmovwf EEDATA\r\n"
          "\tbsf STATUS, RP0\r\n\tbsf EECON1, WREN\r\n"
          "\tmovlw 0x55\r\n\tmovwf EECON2\r\n\tmovlw 0xAA\r\n"
          "\tmovwf EECON2\r\n\tbsf EECON1, WR\r\n\tbcf STATUS, RP0\r\n"
          "wait_here\r\n\tgoto wait_here\r\n");
  Replace(text, "eeWrite\r\n\r\n\r\n\treturn",
          "eeWrite\r\n\tmovlw 0x5A\r\n\tmovwf PORTB\r\n\treturn");
  return text;
}

struct Registers {
  std::string trisb, portb;
};

// Assembles `program` and runs it for 40000 cycles (the EEPROM write takes
// about 10 ms, 10000 cycles at 4 MHz).
Registers Simulate(const std::string& program, const std::string& name) {
  TempDir dir;
  const std::string source = dir.File(name + ".asm");
  WriteFileBytes(source, program);
  Run(std::string("cd '") + dir.Path() + "' && '" + BRISK_GPASM +
      "' -p16c84 '" + name + ".asm'");
  const std::string commands = dir.File(name + ".gpsim");
  WriteFileBytes(commands, "break c 40000\nrun\ntrisb\nportb\nquit\n");
  const std::string output =
      Run(std::string("'") + BRISK_GPSIM + "' -i '" + dir.File(name + ".cod") +
          "' < '" + commands + "'");
  Registers registers;
  std::smatch match;
  if (std::regex_search(output, match, std::regex("trisb = (0x[0-9a-f]+)"))) {
    registers.trisb = match[1];
  }
  if (std::regex_search(output, match, std::regex("portb = (0x[0-9a-f]+)"))) {
    registers.portb = match[1];
  }
  EXPECT_FALSE(registers.trisb.empty()) << output;
  return registers;
}

TEST(Gpsim, EepromHandlerWritesPortBInBankZero) {
  const Registers r = Simulate(Program(), "bank0");
  EXPECT_EQ(r.portb, "0x5a");
  EXPECT_EQ(r.trisb, "0x0");
}

// The block as it was, calling the handler before the return to bank 0:
// proves that the simulation sees the fault.
TEST(Gpsim, HandlerCalledInBankOneWouldWriteTrisB) {
  std::string program = Program();
  Replace(program,
          "\tgoto $+4\r\n\tbcf EECON1, 4\r\n\tbcf STATUS, RP0\r\n"
          "\tcall eeWrite\r\n",
          "\tgoto $+3\r\n\tbcf EECON1, 4\r\n\tcall eeWrite\r\n");
  const Registers r = Simulate(program, "bank1");
  EXPECT_EQ(r.trisb, "0x5a");
  EXPECT_EQ(r.portb, "0x0");
}

}  // namespace
}  // namespace brisk
