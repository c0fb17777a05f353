/*
 * Opens the merge engine module on first request and keeps the outcome for later ones. The symbol
 * found in the module is called for its function table, which is handed out only if its size
 * matches.
 */
#include "regen/merge_engine.h"

#include <array>

namespace brisk {
namespace {

struct Loaded {
  Result<ModuleStatus> result;
  const MergeEngine* engine = nullptr;
};

Loaded Load() {
  Loaded loaded;
  void* symbol = nullptr;
  loaded.result = OpenProgramModule(kMergeEngineFile, MergeEngineFolders(),
                                    kMergeEngineEntry, symbol);
  if (!loaded.result.ok()) return loaded;
  const auto entry = reinterpret_cast<const MergeEngine* (*)()>(symbol);
  const MergeEngine* engine = entry();
  // With another layout, the function pointers could be read from wrong offsets.
  if (engine == nullptr || engine->size != sizeof(MergeEngine)) {
    loaded.result = Result<ModuleStatus>::Fail(
        ModuleStatus::kNoEntry,
        std::string(kMergeEngineFile) + " is of another build of this program");
    return loaded;
  }
  loaded.engine = engine;
  return loaded;
}

}  // namespace

std::span<const std::string> MergeEngineFolders() {
  static const std::array<std::string, 2> kFolders = {".",
                                                      BRISK_MERGE_ENGINE_DIR};
  return kFolders;
}

Result<ModuleStatus> LoadMergeEngine(const MergeEngine*& engine) {
  // Concurrent first callers wait for one load; a failure is kept too, with a null engine, and not
  // retried.
  static const Loaded loaded = Load();
  engine = loaded.engine;
  return loaded.result;
}

}  // namespace brisk
