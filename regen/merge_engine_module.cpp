// The entry point of the merge engine module (brisk-merge-engine.so): the
// table of what it offers. Nothing else of the module is visible outside it.

#include "regen/libgit2_engine.h"
#include "regen/merge_engine.h"

extern "C" __attribute__((visibility("default"))) const brisk::MergeEngine*
brisk_merge_engine_1() {
  static constexpr brisk::MergeEngine kEngine = {sizeof(brisk::MergeEngine),
                                                 brisk::Libgit2MergeThreeWay,
                                                 brisk::Libgit2UnifiedDiff};
  return &kEngine;
}
