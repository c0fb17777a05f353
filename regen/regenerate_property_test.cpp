// Regeneration over many generated files edited at random, with the settings
// changed at random: a fixed seed, so that a failure comes back the same.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brisk
