// Assembles generated assembler files with gputils' gpasm: the output must
// be MPASM source that assembles without an error once the include line
// that the file suggests is taken out of its comment.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>

#include "codegen/generate_file.h"
#include "testing/temp_dir.h"

#ifndef BRISK_GPASM
#error "BRISK_GPASM names the gpasm program"
#endif

namespace brisk {
namespace {

constexpr std::string_view kIncludeComment = "\t;include \"p16c84.inc\"\r\n";
constexpr std::string_view kInclude = "\tinclude \"p16c84.inc\"\r\n";

struct Assembled {
  int exit_status = -1;
  std::string output;
};

Assembled Assemble(const std::string& path) {
  Assembled result;
  const std::string command =
      std::string("'") + BRISK_GPASM + "' -p16c84 '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  }
  return result;
}

// Settings for assembler with every source off and no timer or task.
ProjectSettings Bare() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.T0IE = 0;
  return s;
}

void AllSources(ProjectSettings& s, bool handlers) {
  s.UseInterrupt = s.GIE = s.EEIE = s.T0IE = s.INTE = s.RBIE = 1;
  s.EEIE_Handler = handlers ? "eeWrite" : "";
  s.T0IE_Handler = handlers ? "tmrTick" : "";
  s.INTE_Handler = handlers ? "extInt" : "";
  s.RBIE_Handler = handlers ? "portChange" : "";
}

struct Configuration {
  const char* name;
  std::function<void(ProjectSettings&)> set;
};

const Configuration kConfigurations[] = {
    {"typical",
     [](ProjectSettings& s) {
       s.T0IE = 1;
       s.TimerHandler[0] = "secondTick";
     }},
    {"sources_with_handlers", [](ProjectSettings& s) { AllSources(s, true); }},
    {"sources_without_handlers",
     [](ProjectSettings& s) { AllSources(s, false); }},
    {"context_saving_without_timers",
     [](ProjectSettings& s) {
       AllSources(s, true);
       s.SaveContext = 1;
     }},
    {"two_level_timers_with_context_saving",
     [](ProjectSettings& s) {
       AllSources(s, true);
       s.SaveContext = 1;
       s.PS = 0;
       // 1953 = 9 * 217, 9765 = 45 * 217 and 976 = 4 * 244 overflows.
       s.TimerHandler = {"slow", "slower", "fast"};
       s.TimerPeriod = {10000, 50000, 5000};
     }},
    {"timers_without_interrupt_routine",
     [](ProjectSettings& s) {
       s.UseInterrupt = 0;
       s.T0IE = 1;
       s.TimerHandler = {"", "only", ""};
     }},
    {"sixty_four_tasks_in_the_task_loop",
     [](ProjectSettings& s) {
       AllSources(s, true);
       s.UseTask = 1;
       for (int t = 0; t < kTaskSlots; ++t) {
         s.Tasks[t].Assign("task" + std::to_string(t));
       }
       s.Tasks[5] = "extInt";  // also a handler: one routine for both
       s.Tasks[9] = "task3";   // a duplicate: called and written once
     }},
    {"reminder_without_tasks",
     [](ProjectSettings& s) {
       s.UseTask = 1;  // slot 0 empty: no task loop
       s.UseInterrupt = 0;
     }},
    {"everything_clear", [](ProjectSettings&) {}},
};

TEST(Gpasm, GeneratedAssemblerAssemblesWithoutErrors) {
  testing::TempDir dir;
  for (const Configuration& c : kConfigurations) {
    SCOPED_TRACE(c.name);
    ProjectSettings s = Bare();
    c.set(s);
    std::string text;
    const Result<GenerateStatus> result = GenerateText(s, text);
    ASSERT_EQ(result.status, GenerateStatus::kWritten) << result.reason;

    const size_t at = text.find(kIncludeComment);
    ASSERT_NE(at, std::string::npos) << "no include line to enable";
    text.replace(at, kIncludeComment.size(), kInclude);
    const std::string path = dir.File(std::string(c.name) + ".asm");
    testing::WriteFileBytes(path, text);

    const Assembled assembled = Assemble(path);
    EXPECT_EQ(assembled.exit_status, 0) << assembled.output;
    EXPECT_EQ(assembled.output.find("Error"), std::string::npos)
        << assembled.output;
    EXPECT_TRUE(testing::PathExists(dir.File(std::string(c.name) + ".hex")))
        << assembled.output;
  }
}

// Without the include file the register names are unknown: proves that
// the check above sees gpasm's errors at all.
TEST(Gpasm, ErrorsAreSeenWhenTheIncludeStaysCommented) {
  testing::TempDir dir;
  ProjectSettings s = Bare();
  AllSources(s, true);
  std::string text;
  ASSERT_EQ(GenerateText(s, text).status, GenerateStatus::kWritten);
  const std::string path = dir.File("no_include.asm");
  testing::WriteFileBytes(path, text);
  const Assembled assembled = Assemble(path);
  EXPECT_NE(assembled.exit_status, 0);
  EXPECT_NE(assembled.output.find("Error"), std::string::npos)
      << assembled.output;
}

}  // namespace
}  // namespace brisk
