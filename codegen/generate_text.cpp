#include "codegen/generate_text.h"

#include "codegen/asm_target.h"
#include "codegen/c_target.h"
#include "codegen/chip.h"
#include "codegen/code_gen_target.h"
#include "codegen/refusals.h"
#include "codegen/stubs.h"
#include "codegen/timer_math.h"

namespace brisk {
namespace {

int16_t Bit(int32_t flag, int value) { return flag != 0 ? value : 0; }

// Runs `use` with a new target of `language`: assembler for kAsm, C for
// any other value.
template <typename Use>
void WithTarget(OutputLanguage language, Use use) {
  if (language == OutputLanguage::kAsm) {
    ASM_CodeGenTarget target;
    use(target);
  } else {
    C_CodeGenTarget target;
    use(target);
  }
}

// Writes one file: every byte comes from a target operation or is a blank
// line written here.
class FileWriter {
 public:
  FileWriter(const ProjectSettings& settings, CodeGenTarget& target,
             bool asm_file, std::string& out)
      : s_(settings), t_(target), asm_(asm_file), out_(out) {
    for (int k = 0; k < kTimerCount; ++k) {
      timers_in_use_ = timers_in_use_ || TimerInUse(s_, k);
    }
  }

  void Write() {
    t_.Reset();
    Put(t_.Comment(std::string(kBanner) + " 1.1", 0));
    Blank(2);
    ProcessorLines();
    TimerVariables();
    ContextVariables();
    Put(t_.Comment(kGlobalsComment, 0));
    Blank(2);
    Put(t_.ProgramStart());
    Blank(2);
    if (!asm_) WriteStubs(s_, t_, out_);
    if (s_.UseInterrupt != 0) InterruptRoutine();
    Put(t_.MainBegin());
    TimerCounters();
    HardwareInitialization();
    if (WritesTaskLoop(s_)) {
      TaskLoop();
    } else {
      Blank(1);
      Put(t_.Comment("Don't forget to insert your code here!!!", 1));
      Put(t_.Comment("(As there is no \"return\" from the main code", 1));
      Put(t_.Comment("an endless loop may be a good idea)", 1));
      Blank(2);
    }
    Put(t_.MainEnd());
    if (asm_) WriteStubs(s_, t_, out_);
    Put(t_.ProgramEnd());
  }

 private:
  bool ContextSaving() const { return asm_ && s_.SaveContext != 0; }

  // Without the configuration word an assembler file only suggests its
  // include file, and a C file says nothing. With it an assembler file
  // names the chip, includes its symbols and sets the word, so that it
  // assembles and runs as written; the C dialect has no standard way to set
  // the word, so a C file gives it as a comment, with its value.
  void ProcessorLines() {
    const Chip& chip = ChipOf(s_);
    const std::string include = "include \"" + std::string(chip.include) + "\"";
    if (s_.ConfigWord == 0) {
      if (!asm_) return;
      Put(t_.Comment("If necessary include a MPASM include file (.inc) here",
                     0));
      Put(t_.Comment("For example:", 1));
      Put(t_.Comment(include, 1));
    } else if (asm_) {
      Put(t_.Comment("Processor and configuration word", 0));
      Put(t_.RawLine("\tLIST p=" + std::string(chip.list_name)));
      Put(t_.RawLine("\t" + include));
      Put(t_.RawLine("\t__CONFIG " + ConfigWordText(s_)));
    } else {
      Put(t_.Comment("Configuration word: " + ConfigWordText(s_), 0));
      Put(t_.Comment("(" + ConfigWordHex(ConfigWordValue(s_)) + " for the " +
                         std::string(chip.name) + ")",
                     0));
    }
    Blank(2);
  }

  void TimerVariables() {
    if (!timers_in_use_) return;
    Put(t_.Comment("Variables used for timers", 0));
    if (asm_) VarStart();
    for (int k = 0; k < kTimerCount; ++k) {
      if (!TimerInUse(s_, k)) continue;
      Put(t_.DeclareVariable(CounterName(k), 0));
      if (TimerCount(s_, k) > 255) Put(t_.DeclareVariable(CounterNameL(k), 0));
    }
  }

  void ContextVariables() {
    if (!ContextSaving() || s_.UseInterrupt == 0) return;
    if (!var_start_written_) VarStart();
    Put(t_.Comment("Interrupt Context Saving variables", 0));
    Put(t_.DeclareVariable("tarn_inter_W_save", 0));
    Put(t_.DeclareVariable("tarn_inter_STATUS_save", 0));
  }

  void VarStart() {
    Put(t_.Comment(kVarStartComment, 0));
    Put(t_.RawLine(std::string(ASM_CodeGenTarget::kVariablesStart) +
                   "\tequ 0x0c"));
    var_start_written_ = true;
  }

  void InterruptRoutine() {
    Put(t_.InterruptBegin());
    if (ContextSaving()) {
      Put(t_.Comment("Store W and STATUS", 1));
      Put(t_.RawLine("\tmovwf tarn_inter_W_save"));
      Put(t_.RawLine("\tswapf tarn_inter_W_save, F"));
      Put(t_.RawLine("\tswapf STATUS, W"));
      Put(t_.RawLine("\tmovwf tarn_inter_STATUS_save"));
      // The handlers run in bank 0, whichever bank the main code was in:
      // in bank 1 a write to PORTB would land in TRISB. The restore below
      // brings the interrupted code's bank back.
      Put(t_.RawLine("\tbcf STATUS, RP0"));
    }
    Put(t_.Comment("Insert your code which should run", 1));
    Put(t_.Comment("before any interrupt processing here", 1));
    Blank(2);
    Put(t_.Comment("Interrupt processing", 1));
    for (const InterruptSource& source : kInterruptSources) {
      if (s_.*source.enable == 0) continue;
      if (IsTmr0Source(source)) {
        const std::array<SoftTimerPlan, kTimerCount> plans = FillTimerPlans(s_);
        Put(t_.TimerOverflowBlock(s_.*source.handler, plans));
      } else {
        Put(t_.InterruptSourceBlock(static_cast<int16_t>(source.intcon_bit),
                                    s_.*source.handler));
      }
    }
    Put(t_.Comment("Insert your code which should run", 1));
    Put(t_.Comment("after any interrupt processing here", 1));
    Blank(2);
    if (ContextSaving()) {
      Put(t_.Comment("Restore W and STATUS", 1));
      Put(t_.RawLine("\tswapf tarn_inter_STATUS_save, W"));
      Put(t_.RawLine("\tmovwf STATUS"));
      Put(t_.RawLine("\tswapf tarn_inter_W_save, W"));
    }
    Put(t_.InterruptEnd());
  }

  // Each counter starts with its reload value, so a handler first runs
  // after one whole period.
  void TimerCounters() {
    if (!timers_in_use_) return;
    Put(t_.Comment("Initialize timer counters", 1));
    for (int k = 0; k < kTimerCount; ++k) {
      if (!TimerInUse(s_, k)) continue;
      const CountSplit split = SplitCount(TimerCount(s_, k));
      Put(t_.AssignVariable(CounterName(k), split.factor, 1));
      if (split.quotient != 0) {
        Put(t_.AssignVariable(CounterNameL(k), split.quotient, 1));
      }
    }
    Blank(1);
  }

  void HardwareInitialization() {
    Put(t_.Comment("Hardware Initialization", 1));
    Put(t_.SelectBank(1));
    Put(t_.ConfigurePortA(s_.PortA));
    Put(t_.ConfigurePortB(s_.PortB));
    Put(t_.ConfigureOption(OptionValue(s_)));
    Put(t_.SelectBank(0));
    Put(t_.ConfigureIntcon(IntconValue(s_)));
  }

  void TaskLoop() {
    Put(t_.LoopBegin());
    const std::vector<std::string_view> tasks = TaskList(s_);
    NameSet called;
    for (size_t i = 0; i < tasks.size(); ++i) {
      // The comment carries the slot number, so a skipped duplicate leaves
      // a gap in the numbers.
      if (!called.Insert(tasks[i])) continue;
      Put(t_.Comment("Call the task number " + TwoDigits(static_cast<int>(i)),
                     2));
      Put(t_.CallFunction(tasks[i], 2));
    }
    Put(t_.LoopEnd());
    Blank(1);
    Put(t_.Comment("If necessary insert you code here", 1));
    Blank(2);
  }

  void Put(const LineList& lines) { lines.AppendTo(out_); }

  void Blank(int count) {
    for (int i = 0; i < count; ++i) out_ += "\r\n";
  }

  const ProjectSettings& s_;
  CodeGenTarget& t_;
  const bool asm_;
  std::string& out_;
  bool timers_in_use_ = false;
  bool var_start_written_ = false;
};

}  // namespace

// Without an interrupt routine GIE stays clear: an interrupt would jump to
// address 4, into the main code. The enables are written as stored.
int16_t IntconValue(const ProjectSettings& s) {
  const bool gie = s.GIE != 0 && s.UseInterrupt != 0;
  int16_t value = Bit(gie, 128);
  for (const InterruptSource& source : kInterruptSources) {
    value = static_cast<int16_t>(value +
                                 Bit(s.*source.enable, source.IntconMask()));
  }
  return value;
}

// RBPU is active low: bit 7 is set when the pull-ups are off.
int16_t OptionValue(const ProjectSettings& s) {
  return static_cast<int16_t>((s.PullUp == 0 ? 128 : 0) + Bit(s.INTEDG, 64) +
                              Bit(s.T0CS, 32) + Bit(s.T0SE, 16) +
                              Bit(s.PSA, 8) + (s.PS & 7));
}

std::string_view CommentMarker(OutputLanguage language) {
  return language == OutputLanguage::kAsm ? ASM_CodeGenTarget::kCommentMarker
                                          : C_CodeGenTarget::kCommentMarker;
}

std::string BannerLine(OutputLanguage language) {
  std::string line;
  WithTarget(language, [&](CodeGenTarget& target) {
    target.Comment(kBanner, 0).AppendTo(line);
  });
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.pop_back();
  }
  return line;
}

bool WritesTaskLoop(const ProjectSettings& settings) {
  return settings.UseTask != 0 && !settings.Tasks[0].Empty();
}

Result<GenerateStatus> GenerateText(const ProjectSettings& settings,
                                    std::string& out) {
  out.clear();
  if (const std::vector<Refusal> refusals = FindRefusals(settings);
      !refusals.empty()) {
    return {GenerateStatus::kInvalidSettings, refusals.front().reason};
  }
  WithTarget(settings.Language, [&](CodeGenTarget& target) {
    FileWriter(settings, target, settings.Language == OutputLanguage::kAsm, out)
        .Write();
  });
  return {};
}

}  // namespace brisk
