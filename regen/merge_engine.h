#ifndef BRISK_REGEN_MERGE_ENGINE_H_
#define BRISK_REGEN_MERGE_ENGINE_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "io/program_module.h"
#include "regen/three_way_merge.h"
#include "regen/unified_diff.h"
#include "text/result.h"

namespace brisk {

// The merge engine: the module of this program that links libgit2 and
// does the three-way merge and the diff. It is opened only when a merge or
// a diff runs, so that every other start of brisk and brisk-gen pays
// nothing for libgit2 and the libraries it brings.
inline constexpr std::string_view kMergeEngineFile = "brisk-merge-engine.so";
// The module's entry point: an extern "C" function taking nothing and
// returning a pointer to its MergeEngine. The number counts the changes of
// MergeEngine, so that a module of another release is refused, not called.
inline constexpr const char* kMergeEngineEntry = "brisk_merge_engine_1";

// What the module offers. The program and the module are built together
// from one tree, with one compiler and one C++ library, so the table passes
// C++ types.
struct MergeEngine {
  size_t size;  // sizeof(MergeEngine) as the module was built
  MergedText (*merge_three_way)(std::string_view base, std::string_view yours,
                                std::string_view generated);
  Result<DiffStatus> (*unified_diff)(std::string_view old_name,
                                     std::string_view old_text,
                                     std::string_view new_name,
                                     std::string_view new_text,
                                     std::string& diff);
};

// The folders the engine is looked for in, relative to the program's own
// folder: beside the program (a build tree), then the private library
// folder of the installed tree, wherever its prefix is
// ("../lib/<triplet>/brisk" from bin/, as the build configured it).
std::span<const std::string> MergeEngineFolders();

// The engine, opened from the first of MergeEngineFolders that holds it;
// once per process (later calls give the first call's answer). Fails with
// the module's path and the reason: missing (every path looked at), refused
// by the dynamic loader (its message), or not this program's engine.
Result<ModuleStatus> LoadMergeEngine(const MergeEngine*& engine);

}  // namespace brisk

#endif  // BRISK_REGEN_MERGE_ENGINE_H_
