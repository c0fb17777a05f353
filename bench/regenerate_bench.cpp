// Regenerating the largest file, in memory, after the user filled every
// routine and wrote code into the interrupt routine and the main loop, with
// the settings changed (a task renamed, two swapped, one removed, a timer
// period changed): the merge by routine moves the swapped tasks' code with
// them, and the renamed and the removed task, both filled, conflict (the
// "conflicts" counter). Compare with BM_GenerateText of generate_bench: the
// merge is the extra work of a regenerating Finish, besides the write of the
// base; in memory it stays well under 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

#include "bench/largest_settings.h"
#include "codegen/generate_text.h"
#include "io/file_ops.h"
#include "regen/base_history.h"
#include "regen/regenerate.h"
#include "regen/regenerate_file.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

std::string Generated(const ProjectSettings& settings) {
  std::string out;
  GenerateText(settings, out);
  return out;
}

ProjectSettings Changed() {
  ProjectSettings s = LargestSettings();
  s.Tasks[3] = "task_renamed";
  std::swap(s.Tasks[10], s.Tasks[11]);
  for (int t = 40; t + 1 < kTaskSlots; ++t) s.Tasks[t] = s.Tasks[t + 1];
  s.Tasks[kTaskSlots - 1] = "";
  s.TimerPeriod[1] = 60000;
  return s;
}

// Three lines of code in every routine (in place of its two blank lines),
// a line after each "Insert your code" comment, and the include line taken
// in: about 220 of the file's 850 lines are the user's.
std::string HeavilyEdited(const std::string& generated) {
  std::vector<std::string> lines;
  for (size_t start = 0, lf;
       (lf = generated.find('\n', start)) != std::string::npos;
       start = lf + 1) {
    lines.push_back(generated.substr(start, lf + 1 - start));
  }
  std::string file;
  int code = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "\t;include \"p16c84.inc\"\r\n") {
      file += "\tinclude \"p16c84.inc\"\r\n";
      continue;
    }
    file += line;
    const bool routine = i + 3 < lines.size() && line[0] != '\t' &&
                         lines[i + 1] == "\r\n" && lines[i + 2] == "\r\n" &&
                         lines[i + 3] == "\treturn\r\n";
    if (routine) {
      for (int k = 0; k < 3; ++k) {
        file += "\tmovlw D'" + std::to_string(++code % 256) + "'\r\n";
      }
      i += 2;
    } else if (line.find("processing here") != std::string::npos ||
               line.find("insert you code here") != std::string::npos) {
      file += "\tincf user_counter_" + std::to_string(++code) + ", F\r\n";
    }
  }
  return file;
}

void BM_RegenerateMerge(benchmark::State& state) {
  const std::string base = Generated(LargestSettings());
  const std::string file = HeavilyEdited(base);
  const std::string skeleton = Generated(Changed());
  Regeneration r;
  for (auto _ : state) {
    r = Regenerate(base, file, skeleton);
    benchmark::DoNotOptimize(r.bytes.data());
  }
  if (r.result.status != RegenerateStatus::kClean &&
      r.result.status != RegenerateStatus::kConflicts) {
    state.SkipWithError(r.result.reason.c_str());
  }
  state.counters["conflicts"] = static_cast<double>(r.lines.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_RegenerateMerge);

// Finish pressed again with the settings as they were: the merge gives the
// file back (also what brisk-gen --check computes).
void BM_RegenerateUnchangedSettings(benchmark::State& state) {
  const std::string base = Generated(LargestSettings());
  const std::string file = HeavilyEdited(base);
  bool unchanged = false;
  for (auto _ : state) {
    unchanged = RegeneratingChangesNothing(base, file, base);
    benchmark::DoNotOptimize(unchanged);
  }
  if (!unchanged) state.SkipWithError("the merge changed the file");
}
BENCHMARK(BM_RegenerateUnchangedSettings);

// The in-memory part of a regenerating Finish: the new skeleton and the merge.
void BM_GenerateAndMerge(benchmark::State& state) {
  const std::string base = Generated(LargestSettings());
  const std::string file = HeavilyEdited(base);
  const ProjectSettings changed = Changed();
  std::string skeleton;
  for (auto _ : state) {
    GenerateText(changed, skeleton);
    const Regeneration r = Regenerate(base, file, skeleton);
    benchmark::DoNotOptimize(r.bytes.data());
  }
}
BENCHMARK(BM_GenerateAndMerge);

// The whole of a regenerating Finish on disk, against one plain ReplaceFile
// of the same file: the folder's lock, reading the file and the skeletons
// kept beside it (a full history of 8), choosing the ancestor, the new
// skeleton, the merge, the safe write of the history, the safe write of the
// file and the look at the file right before its rename. Each iteration
// first puts the edited file and the old history back and removes the
// backup the last one kept (not timed): backups never replace one another,
// so without that every iteration would look past all earlier ones for a
// free name.
void BM_RegenerateFileMerged(benchmark::State& state) {
  static TempDir folder;
  const std::string base = Generated(LargestSettings());
  const std::string file = HeavilyEdited(base);
  std::vector<std::string> kept = {base};
  for (int n = 1; n < static_cast<int>(kKeptSkeletons); ++n) {
    ProjectSettings older = LargestSettings();
    older.TimerPeriod[0] = 10000 + 1000 * n;
    kept.push_back(Generated(older));
  }
  const std::string history = SerializeBaseHistory(kept);
  ProjectSettings changed = Changed();
  const std::string path = folder.File("merged.asm");
  const std::string base_path = folder.File(".merged.asm.brisk-base");
  changed.OutputFile.Assign(path);
  for (auto _ : state) {
    state.PauseTiming();
    ReplaceFile(path, file);
    ReplaceFile(base_path, history);
    std::filesystem::remove(path + ".orig");
    state.ResumeTiming();
    const FileRegeneration r = RegenerateFile(changed);
    if (!r.result.ok() && r.result.status != RegenerateFileStatus::kConflicts) {
      state.SkipWithError(r.result.reason.c_str());
      break;
    }
  }
}
BENCHMARK(BM_RegenerateFileMerged);

// Finish pressed again with nothing to change: the lock, the reads, the
// ancestor and the merge, and no write at all.
void BM_RegenerateFileUpToDate(benchmark::State& state) {
  static TempDir folder;
  ProjectSettings settings = LargestSettings();
  const std::string path = folder.File("same.asm");
  settings.OutputFile.Assign(path);
  RegenerateFile(settings);
  ReplaceFile(path, HeavilyEdited(Generated(settings)));
  for (auto _ : state) {
    const FileRegeneration r = RegenerateFile(settings);
    if (!r.up_to_date) {
      state.SkipWithError("the file was written");
      break;
    }
  }
}
BENCHMARK(BM_RegenerateFileUpToDate);

// The same file and its base written by one safe write each, with nothing
// merged: the writes of a regeneration. With BM_GenerateAndMerge, what a
// merged regeneration costs in memory plus its writes, the measure that
// BM_RegenerateFileMerged stays within twice of. /0: the file alone; /1:
// the file and a base of one skeleton; /2: the writes of
// BM_RegenerateFileMerged, whose merge conflicts: the backup, a history of
// 8 skeletons and the file.
void BM_ReplaceFileAndBase(benchmark::State& state) {
  static TempDir folder;
  const std::string bytes = Generated(LargestSettings());
  const std::string base_bytes =
      state.range(0) == 2
          ? SerializeBaseHistory(
                std::vector<std::string>(kKeptSkeletons, bytes))
          : bytes;
  const std::string path = folder.File("plain.asm");
  const std::string base_path = folder.File(".plain.asm.brisk-base");
  const std::string backup_path = folder.File("plain.asm.orig");
  for (auto _ : state) {
    if (state.range(0) == 2) ReplaceFile(backup_path, bytes);
    if (state.range(0) != 0) ReplaceFile(base_path, base_bytes);
    ReplaceFile(path, bytes);
  }
}
BENCHMARK(BM_ReplaceFileAndBase)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
