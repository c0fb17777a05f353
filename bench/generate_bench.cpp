// Generating the largest file against writing the same bytes the same way.
// GenerateText alone should cost under a tenth of the plain ReplaceFile. The
// whole GenerateFile also reads the file and its base and writes the base
// after the file: about twice the plain ReplaceFile.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/largest_settings.h"
#include "io/file_ops.h"
#include "regen/generate_file.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

TempDir& Folder() {
  static TempDir folder;
  return folder;
}

void BM_GenerateText(benchmark::State& state) {
  const ProjectSettings settings = LargestSettings();
  std::string out;
  for (auto _ : state) {
    const Result<GenerateStatus> result = GenerateText(settings, out);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_GenerateText);

void BM_ReplaceFile(benchmark::State& state) {
  ProjectSettings settings = LargestSettings();
  std::string bytes;
  if (GenerateText(settings, bytes).status != GenerateStatus::kWritten) {
    state.SkipWithError("the largest settings do not generate");
    return;
  }
  const std::string path = Folder().File("plain.asm");
  for (auto _ : state) {
    const Result<ReplaceStatus> result = ReplaceFile(path, bytes);
    if (result.status != ReplaceStatus::kOk) {
      state.SkipWithError(result.reason.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReplaceFile);

void BM_GenerateFile(benchmark::State& state) {
  ProjectSettings settings = LargestSettings();
  settings.OutputFile.Assign(Folder().File("generated.asm"));
  for (auto _ : state) {
    const Result<RegenerateFileStatus> result = GenerateFile(settings);
    if (!result.ok()) {
      state.SkipWithError(result.reason.c_str());
      break;
    }
  }
}
BENCHMARK(BM_GenerateFile);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
