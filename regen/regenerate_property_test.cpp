// Regeneration over many generated files edited at random, with the settings
// changed at random: a fixed seed, so that a failure comes back the same.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "regen/regenerate.h"
#include "testing/regeneration_scenario.h"

namespace brisk {
namespace {

TEST(RegenerateProperties, HoldForRandomEditsAndSettingsChanges) {
  std::mt19937 random(20240817);
  const Chooser choose = [&random](uint32_t n) {
    return static_cast<uint32_t>(random() % n);
  };
  int merged = 0;
  int conflicted = 0;
  for (int run = 0; run < 600; ++run) {
    const RegenerationScenario s = RandomScenario(choose);
    const std::vector<std::string> failed = CheckRegeneration(s);
    std::string message;
    for (const std::string& f : failed) message += f + "\n";
    ASSERT_TRUE(failed.empty())
        << "run " << run << ":\n"
        << message << "--- base\n"
        << Shown(s.base) << "--- file\n"
        << Shown(s.file) << "--- skeleton\n"
        << Shown(s.skeleton) << "--- result\n"
        << Shown(Regenerate(s.base, s.file, s.skeleton).bytes);
    const RegenerateStatus status =
        Regenerate(s.base, s.file, s.skeleton).result.status;
    merged += status == RegenerateStatus::kClean && s.file != s.base;
    conflicted += status == RegenerateStatus::kConflicts;
  }
  // The scenarios must reach both outcomes, or the properties prove little.
  EXPECT_GT(merged, 50);
  EXPECT_GT(conflicted, 50);
}

// Many lives of a project, each of 40 random steps: settings changed,
// regenerations (some killed between their writes, some forced), the user's
// lines, conflicts resolved, backups and stale buffers put back over the
// file.
TEST(RegenerateProperties, HoldOverRandomProjectHistories) {
  std::mt19937 random(20240917);
  const Chooser choose = [&random](uint32_t n) {
    return static_cast<uint32_t>(random() % n);
  };
  std::map<std::string, int> seen;
  for (int run = 0; run < 150; ++run) {
    std::string log;
    const std::vector<std::string> failed =
        CheckRandomHistory(choose, 40, &log);
    ASSERT_TRUE(failed.empty()) << "run " << run << ":\n"
                                << failed.front() << "--- steps\n"
                                << log;
    for (const char* what :
         {"(killed)", "backup copied", "stale buffer", "merge: status 0\n",
          "merge: status 1\n", "status 7"}) {
      for (size_t at = log.find(what); at != std::string::npos;
           at = log.find(what, at + 1)) {
        ++seen[what];
      }
    }
  }
  // Each kind of step must occur often, or the invariant proves little
  // (status 1: conflicts; status 7: no certain ancestor).
  for (const char* what : {"(killed)", "backup copied", "stale buffer",
                           "merge: status 0\n", "merge: status 1\n"}) {
    EXPECT_GT(seen[what], 100) << what;
  }
  RecordProperty("uncertain", seen["status 7"]);
}

}  // namespace
}  // namespace brisk
