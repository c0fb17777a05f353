// The checks and the timer plan beside GenerateText, on the largest
// configuration: the Finish page runs them each time it opens and brisk-gen
// before every generation, so together they should cost less than the
// generation itself.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/largest_settings.h"
#include "checks/checks.h"
#include "codegen/generate_text.h"
#include "codegen/refusals.h"

namespace brisk {
namespace {

// The largest settings with the timers at 1:256, where each is more than
// 1 % off: the plan then tries all eight prescaler rates.
ProjectSettings LargestOffByMoreThanOnePercent() {
  ProjectSettings s = LargestSettings();
  s.PS = 7;
  s.TimerPeriod = {10000, 25000, 15000};
  return s;
}

void BM_GenerateText(benchmark::State& state) {
  const ProjectSettings settings = LargestSettings();
  std::string out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GenerateText(settings, out));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GenerateText);

void BM_RunChecks(benchmark::State& state) {
  const ProjectSettings settings = LargestSettings();
  for (auto _ : state) {
    CheckReport report = RunChecks(settings, settings.Language);
    benchmark::DoNotOptimize(report.findings.data());
  }
  state.counters["findings"] = static_cast<double>(
      RunChecks(settings, settings.Language).findings.size());
}
BENCHMARK(BM_RunChecks);

void BM_RunChecksSearchingTheRates(benchmark::State& state) {
  const ProjectSettings settings = LargestOffByMoreThanOnePercent();
  if (!PlanTimers(settings).better_prescaler) {
    state.SkipWithError("the plan offers no better rate: nothing searched");
    return;
  }
  for (auto _ : state) {
    CheckReport report = RunChecks(settings, settings.Language);
    benchmark::DoNotOptimize(report.findings.data());
  }
}
BENCHMARK(BM_RunChecksSearchingTheRates);

void BM_PlanTimers(benchmark::State& state) {
  const ProjectSettings settings = LargestOffByMoreThanOnePercent();
  for (auto _ : state) {
    TimerPlan plan = PlanTimers(settings);
    benchmark::DoNotOptimize(plan.timers.data());
  }
}
BENCHMARK(BM_PlanTimers);

// The refusals alone, which GenerateText applies before it writes a line.
void BM_FindRefusals(benchmark::State& state) {
  const ProjectSettings settings = LargestSettings();
  for (auto _ : state) {
    std::vector<Refusal> refusals = FindRefusals(settings);
    benchmark::DoNotOptimize(refusals.data());
  }
}
BENCHMARK(BM_FindRefusals);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
