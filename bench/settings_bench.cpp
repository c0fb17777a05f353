// Loading and saving a full settings file (8 tasks, 3 timers, every key), as
// one run of the program does at start and at exit, and the in-memory part
// of it (parse, apply every key, serialise) without the file system.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/file_access.h"
#include "settings/profile_file.h"
#include "settings/settings_store.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

ProjectSettings Full() {
  ProjectSettings s;
  for (int t = 0; t < kAlwaysSavedTasks; ++t)
    s.Tasks[static_cast<size_t>(t)].Assign("task_number_" + std::to_string(t));
  s.TimerHandler = {"everySecond", "everyFiveSeconds", "everyTwentySeconds"};
  s.TimerPeriod = {10000, 50000, 200000};
  s.UseTask = s.EEIE = s.INTE = s.RBIE = s.SaveContext = s.PullUp = 1;
  s.PortA = 0x1F;
  s.PortB = 0xF0;
  s.Clock = 20000;
  s.PS = 3;
  return s;
}

// A settings file holding every key, as the wizard leaves it.
std::string MakeFullFile(const TempDir& folder) {
  const std::string path = folder.File("velmo.ini");
  if (!WritePathKey(path, "/home/user/firmware/").ok() ||
      !SaveSettings(Full(), path).ok()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

void BM_LoadSettings(benchmark::State& state) {
  TempDir folder;
  const std::string path = MakeFullFile(folder);
  ProjectSettings s;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadSettings(s, path));
    benchmark::DoNotOptimize(ReadPathKey(path));
  }
}
BENCHMARK(BM_LoadSettings);

void BM_SaveSettings(benchmark::State& state) {
  TempDir folder;
  const std::string path = MakeFullFile(folder);
  const ProjectSettings s = Full();
  for (auto _ : state) {
    const Result<SaveStatus> result = SaveSettings(s, path);
    if (!result.ok()) state.SkipWithError(result.reason.c_str());
  }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

void BM_LoadThenSave(benchmark::State& state) {
  TempDir folder;
  const std::string path = MakeFullFile(folder);
  ProjectSettings s;
  for (auto _ : state) {
    LoadSettings(s, path);
    const Result<SaveStatus> result = SaveSettings(s, path);
    if (!result.ok()) state.SkipWithError(result.reason.c_str());
  }
}
BENCHMARK(BM_LoadThenSave)->Unit(benchmark::kMicrosecond);

// What the settings layer itself costs per save: no lock, read or flush.
void BM_ProfileEditInMemory(benchmark::State& state) {
  TempDir folder;
  std::string bytes;
  ReadWholeFile(MakeFullFile(folder), bytes);
  const ProjectSettings s = Full();
  for (auto _ : state) {
    ProfileFile file = ProfileFile::Parse(bytes);
    for (int n = 0; n < kAlwaysSavedTasks; ++n) {
      file.SetString("Brisk", "TSK0" + std::to_string(n),
                     s.Tasks[static_cast<size_t>(n)].View());
    }
    file.SetString("Brisk", "Clock", std::to_string(s.Clock));
    benchmark::DoNotOptimize(file.Serialize());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ProfileEditInMemory);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
