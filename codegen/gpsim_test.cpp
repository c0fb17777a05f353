// Runs generated assembler in gpsim, the PIC simulator: handlers must run
// in register bank 0, so that a write to PORTB reaches PORTB and not TRISB,
// which shares its address in bank 1; and the port change block must read
// PORTB before it clears RBIF.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "codegen/generate_text.h"
#include "testing/generation_cases.h"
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

// The generated file for `s`, with the include enabled.
std::string Generated(const ProjectSettings& s) {
  std::string text = Generate(s);
  Replace(text, "\t;include \"p16c84.inc\"", "\tinclude \"p16c84.inc\"");
  return text;
}

// Puts `code` where the file reminds the user to write the main code.
void SetMainCode(std::string& text, const std::string& code) {
  Replace(text, "\t;Don't forget to insert your code here!!!\r\n", code);
}

// Gives the empty routine `name` the body `body`.
void SetRoutine(std::string& text, const std::string& name,
                const std::string& body) {
  Replace(text, name + "\r\n\r\n\r\n\treturn",
          name + "\r\n" + body + "\treturn");
}

// Assembles `program` and runs gpsim on it with `commands` (each ending in
// a line feed; "quit" is added). Returns what gpsim printed.
std::string Simulate(const std::string& program, const std::string& name,
                     const std::string& commands) {
  TempDir dir;
  const std::string source = dir.File(name + ".asm");
  WriteFileBytes(source, program);
  Run(std::string("cd '") + dir.Path() + "' && '" + BRISK_GPASM +
      "' -p16c84 '" + name + ".asm'");
  const std::string command_file = dir.File(name + ".gpsim");
  WriteFileBytes(command_file, commands + "quit\n");
  return Run(std::string("'") + BRISK_GPSIM + "' -i '" +
             dir.File(name + ".cod") + "' < '" + command_file + "'");
}

// The value gpsim prints for the special register `name` ("trisb =
// 0x5a"), or "" when it printed none.
std::string SpecialRegister(const std::string& output,
                            const std::string& name) {
  std::smatch match;
  if (!std::regex_search(output, match,
                         std::regex(name + " = (0x[0-9a-f]+)"))) {
    ADD_FAILURE() << name << " not shown:\n" << output;
    return "";
  }
  return match[1];
}

// The value gpsim prints for the file register at 0x20 ("reg(0x20)"), or
// -1.
int FileRegister20(const std::string& output) {
  std::smatch match;
  if (!std::regex_search(output, match,
                         std::regex(R"(REG020\S* = \$([0-9A-Fa-f]+))"))) {
    ADD_FAILURE() << "reg(0x20) not shown:\n" << output;
    return -1;
  }
  return std::stoi(match[1], nullptr, 16);
}

// ---- The EEPROM block: the handler is called in bank 0. ----

// The generated file for an EEPROM-write handler, made runnable: a main
// program that writes one EEPROM byte and waits, and a handler that writes
// 0x5A to PORTB. gpsim 0.31 stops on an assertion when EEIE is set on this
// chip, so the interrupt routine is entered through TMR0 overflows (every
// 512 cycles at 1:2) and INTCON is written without EEIE; the EEPROM block
// tests EEIF, which the finished write sets in any case.
std::string EepromProgram() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.EEIE = 1;
  s.EEIE_Handler = "eeWrite";
  s.T0IE_Handler = "";
  s.PS = 0;
  std::string text = Generated(s);
  Replace(text, "\tmovlw D'224' ;Configure the INTCON register",
          "\tmovlw D'160' ;Configure the INTCON register");
  SetMainCode(text,
              "\tclrf EEADR\r\n\tmovlw 0x42\r\n\tmovwf EEDATA\r\n"
              "\tbsf STATUS, RP0\r\n\tbsf EECON1, WREN\r\n"
              "\tmovlw 0x55\r\n\tmovwf EECON2\r\n\tmovlw 0xAA\r\n"
              "\tmovwf EECON2\r\n\tbsf EECON1, WR\r\n\tbcf STATUS, RP0\r\n"
              "wait_here\r\n\tgoto wait_here\r\n");
  SetRoutine(text, "eeWrite", "\tmovlw 0x5A\r\n\tmovwf PORTB\r\n");
  return text;
}

// 40000 cycles: the EEPROM write takes about 10 ms, 10000 cycles at 4 MHz.
constexpr char kRunAndShowPortB[] = "break c 40000\nrun\ntrisb\nportb\n";

TEST(Gpsim, EepromHandlerWritesPortBInBankZero) {
  const std::string out = Simulate(EepromProgram(), "eeprom", kRunAndShowPortB);
  EXPECT_EQ(SpecialRegister(out, "portb"), "0x5a");
  EXPECT_EQ(SpecialRegister(out, "trisb"), "0x0");
}

// The block as it was, calling the handler before the return to bank 0:
// proves that the simulation sees the fault.
TEST(Gpsim, EepromHandlerCalledInBankOneWouldWriteTrisB) {
  std::string program = EepromProgram();
  Replace(program,
          "\tgoto $+4\r\n\tbcf EECON1, 4\r\n\tbcf STATUS, RP0\r\n"
          "\tcall eeWrite\r\n",
          "\tgoto $+3\r\n\tbcf EECON1, 4\r\n\tcall eeWrite\r\n");
  const std::string out = Simulate(program, "eeprom_bank1", kRunAndShowPortB);
  EXPECT_EQ(SpecialRegister(out, "trisb"), "0x5a");
  EXPECT_EQ(SpecialRegister(out, "portb"), "0x0");
}

// ---- Context saving: the handlers run in bank 0 whatever main's bank. ----

// A TMR0 handler that writes 0xA5 to PORTB while the main code waits in
// bank 1, as it does while it works on TRISB or EECON1. TMR0 overflows
// every 512 cycles at 1:2.
std::string BankOneMainProgram() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.SaveContext = 1;
  s.PS = 0;
  s.T0IE_Handler = "tick";
  std::string text = Generated(s);
  SetMainCode(text, "\tbsf STATUS, RP0\r\nwait_here\r\n\tgoto wait_here\r\n");
  SetRoutine(text, "tick", "\tmovlw 0xA5\r\n\tmovwf PORTB\r\n");
  return text;
}

TEST(Gpsim, HandlerWritesPortBWhileMainSitsInBankOne) {
  const std::string out =
      Simulate(BankOneMainProgram(), "main_bank1", kRunAndShowPortB);
  EXPECT_EQ(SpecialRegister(out, "portb"), "0xa5");
  EXPECT_EQ(SpecialRegister(out, "trisb"), "0x0");
}

// Without the bank 0 selection after the save: the fault is seen.
TEST(Gpsim, WithoutTheBankSelectionTheHandlerWouldWriteTrisB) {
  std::string program = BankOneMainProgram();
  Replace(program, "\tmovwf tarn_inter_STATUS_save\r\n\tbcf STATUS, RP0\r\n",
          "\tmovwf tarn_inter_STATUS_save\r\n");
  const std::string out =
      Simulate(program, "main_bank1_unmended", kRunAndShowPortB);
  EXPECT_EQ(SpecialRegister(out, "trisb"), "0xa5");
  EXPECT_EQ(SpecialRegister(out, "portb"), "0x0");
}

// ---- The port change block: PORTB read before RBIF is cleared. ----

// A port change handler that counts its runs in the file register 0x20,
// reading PORTB first when `handler_reads` is set, as a handler that wants
// to know what changed does. RB7 is an input.
std::string PortChangeProgram(bool handler_reads) {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.SaveContext = 1;
  s.T0IE = 0;
  s.RBIE = 1;
  s.RBIE_Handler = "portChange";
  s.PortB = 0x80;
  std::string text = Generated(s);
  SetMainCode(text, "\tclrf 0x20\r\nwait_here\r\n\tgoto wait_here\r\n");
  SetRoutine(text, "portChange",
             std::string(handler_reads ? "\tmovf PORTB, W\r\n" : "") +
                 "\tincf 0x20, F\r\n");
  return text;
}

// RB7 is driven high at cycle 2000 and low again at 6000: two changes.
constexpr char kTwoChanges[] =
    "stimulus asynchronous_stimulus initial_state 0 start_cycle 0 "
    "{ 2000, 1, 6000, 0 } name rb7_wave end\n"
    "node rb7_node\n"
    "attach rb7_node rb7_wave portb7\n";

// One instruction of gpsim's trace, with the writes it made.
struct Traced {
  std::string instruction;          // as gpsim disassembles it
  std::vector<std::string> writes;  // "0x0088 to intcon(0x000B) was 0x0089"
  bool interrupt_before = false;    // the interrupt was taken just before
};

std::vector<Traced> ParseTrace(const std::string& output) {
  std::vector<Traced> trace;
  const std::regex instruction(
      R"(^0x[0-9A-F]+ p16c84 0x[0-9A-F]{4} 0x[0-9A-F]{4} (.*)$)");
  const std::regex write(R"(^  Wrote: (.*)$)");
  bool interrupt = false;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    std::smatch m;
    if (line.find("*** Interrupt ***") != std::string::npos) {
      interrupt = true;
    } else if (std::regex_match(line, m, instruction)) {
      trace.push_back({m[1], {}, interrupt});
      interrupt = false;
    } else if (std::regex_match(line, m, write) && !trace.empty()) {
      trace.back().writes.push_back(m[1]);
    }
  }
  return trace;
}

// In the first interrupt after the first change: whether PORTB is read
// before the write to INTCON that clears RBIF, or "" when the trace holds
// no such interrupt. gpsim raises RBIF on the change but, unlike the chip,
// does not set it again while the mismatch lasts, so the handler's runs
// alone cannot show the fault; the order of the reads and writes can.
std::string OrderInTheInterrupt(const std::string& output) {
  const std::vector<Traced> trace = ParseTrace(output);
  const std::regex clears_rbif(
      R"(0x[0-9A-F]*[02468ACE] to intcon\(0x000B\) was 0x[0-9A-F]*[13579BDF])");
  size_t i = 0;
  while (i < trace.size() && !trace[i].interrupt_before) ++i;
  bool portb_read = false;
  for (; i < trace.size(); ++i) {
    const Traced& t = trace[i];
    if (t.instruction.starts_with("retfie")) break;
    if (t.instruction.find("portb") != std::string::npos &&
        !t.instruction.starts_with("movwf")) {
      portb_read = true;
    }
    for (const std::string& w : t.writes) {
      if (std::regex_search(w, clears_rbif)) {
        return portb_read ? "PORTB read, then RBIF cleared"
                          : "RBIF cleared before PORTB was read";
      }
    }
  }
  return "";
}

// The first change's interrupt traced, then the runs counted at the end.
constexpr char kTraceAndCount[] =
    "break c 2100\nrun\ntrace 200\nbreak c 10000\nrun\nreg(0x20)\n";

TEST(Gpsim, APortChangeRunsItsHandlerOnceAndPortBIsReadFirst) {
  for (const bool handler_reads : {true, false}) {
    SCOPED_TRACE(handler_reads ? "the handler reads PORTB"
                               : "the handler does not read PORTB");
    const std::string out =
        Simulate(PortChangeProgram(handler_reads), "port_change",
                 std::string(kTwoChanges) + kTraceAndCount);
    EXPECT_EQ(OrderInTheInterrupt(out), "PORTB read, then RBIF cleared") << out;
    EXPECT_EQ(FileRegister20(out), 2) << out;
  }
}

// The block as it was, clearing RBIF first: the trace shows the fault,
// whether or not the handler reads PORTB afterwards.
TEST(Gpsim, TheBlockAsItWasClearsRbifBeforePortBIsRead) {
  for (const bool handler_reads : {true, false}) {
    SCOPED_TRACE(handler_reads ? "the handler reads PORTB"
                               : "the handler does not read PORTB");
    std::string program = PortChangeProgram(handler_reads);
    Replace(program, "\tgoto $+4\r\n\tmovf PORTB, W\r\n\tbcf INTCON, 0\r\n",
            "\tgoto $+3\r\n\tbcf INTCON, 0\r\n");
    const std::string out = Simulate(program, "port_change_unmended",
                                     std::string(kTwoChanges) + kTraceAndCount);
    EXPECT_EQ(OrderInTheInterrupt(out), "RBIF cleared before PORTB was read")
        << out;
  }
}

}  // namespace
}  // namespace brisk
