#ifndef BRISK_TESTING_REGENERATION_SCENARIO_H_
#define BRISK_TESTING_REGENERATION_SCENARIO_H_

// Test support shared by the property test and the fuzzer of regeneration:
// a generated file edited at random, the settings changed at random, and
// the properties that regenerating it must keep.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

// Returns a number from 0 to n-1 (n > 0): a seeded generator in the tests,
// the fuzzer's input bytes in the fuzzer.
using Chooser = std::function<uint32_t(uint32_t n)>;

struct RegenerationScenario {
  ProjectSettings before;  // the settings of the last generation
  ProjectSettings after;   // the settings now
  std::string base;        // generated from `before`
  std::string file;        // `base` as the user edited it
  std::string skeleton;    // generated from `after`
  // The routines the user wrote in `file` under names from the pool that
  // the generator uses.
  std::vector<std::string> named;
};

// Random settings that generate (names from a small pool, so that routines
// come and go and swap places), a generated file edited at random (user
// lines inserted, lines changed and removed, routines swapped by hand,
// comments put above a routine's comments, routines of the user's under
// the generator's names in the stub's form or another, tabs turned into
// spaces; kept in CR LF, turned to LF, or mixed) and a random change of the
// settings (tasks added, removed, renamed and reordered, sources and timers
// switched, now and then the language).
RegenerationScenario RandomScenario(const Chooser& choose);

// The lines the user wrote: every line of `file` that the edits made.
std::vector<std::string> UserLines(std::string_view file);

// Checks what Regenerate does with the scenario; returns one line per
// property that fails, none when all hold:
// - a file of the other language is refused, edited or not; one that
//   equals the skeleton or the base is replaced by the skeleton; otherwise
//   it is merged;
// - every user line is in the result, cleanly or inside a conflict block;
// - every user line that stood in the body of a generated routine is in that
//   routine's body in the result, or inside a conflict block;
// - every line the new skeleton brings (in no line of the base) is in a
//   clean result, but for the stub of a routine the user wrote already;
// - a clean result defines no routine twice that the file did not;
// - a clean result has no marker; a result with conflicts reports each
//   block's first line;
// - each user line keeps its line end, and a line the file did not hold
//   ends as most of the file's lines do;
// - regenerating the clean result with the same settings changes nothing,
//   and a result with conflicts is refused until they are resolved.
std::vector<std::string> CheckRegeneration(const RegenerationScenario& s);

// The generated routine (in `routines_from`, a generated text) whose body
// holds the line `line` of `text`; "" when it stands in none. The Asm
// interrupt routine is "ORG 4".
std::string RoutineOf(std::string_view text, std::string_view line,
                      OutputLanguage language, std::string_view routines_from);

// True when the line `line` of `text` stands inside a conflict block.
bool InConflict(std::string_view text, std::string_view line);

// One text of a scenario, written out for the reader of a failure.
std::string Shown(std::string_view text);

// `text` (CR LF lines) with `line` put into the body of the generated
// routine `routine` (in C after its "{", in Asm after its label); `text`
// unchanged when it has no such routine.
std::string WithLineInRoutine(std::string text, const std::string& routine,
                              const std::string& line, OutputLanguage language);

// A project's life in memory, step by random step: settings changed, the
// file regenerated (now and then killed between two of its writes, or
// forced), the user's lines inserted, conflicts resolved, a backup copied
// back over the file or an editor's stale buffer saved over it. The file
// and the skeletons kept for it change exactly as RegenerateFile changes
// them (PlanRegeneration, in its order of writes). Returns one line per
// violation of the invariant, none when it holds throughout: a
// regeneration that ends cleanly leaves the file holding exactly the
// skeleton of the settings it ran with, apart from the user's own lines,
// so no generated change of those settings is missing and no line of an
// older skeleton is left. `log` receives what happened, step by step.
std::vector<std::string> CheckRandomHistory(const Chooser& choose, int steps,
                                            std::string* log = nullptr);

}  // namespace brisk

#endif  // BRISK_TESTING_REGENERATION_SCENARIO_H_
