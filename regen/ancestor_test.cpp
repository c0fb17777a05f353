/*
 * Checks ChooseAncestor on texts that Generate really produces, in C and in Asm where the language
 * matters. Tasks makes settings that differ in their task list, the tests turn them into
 * skeletons, edit one of these as a user would, and ask which skeleton the edited text descends
 * from. Candidates are listed newest first, so an expected index of 0 means the newest.
 */
#include "regen/ancestor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generate_text.h"
#include "testing/generation_cases.h"
#include "testing/regeneration_scenario.h"

namespace brisk {
namespace {

ProjectSettings Tasks(OutputLanguage language,
                      std::initializer_list<const char*> names) {
  ProjectSettings s;
  s.Language = language;
  s.UseTask = 1;
  int slot = 0;
  // Fills the slots from 0 upwards in the order given, so the list must not be longer than the
  // settings' task array.
  for (const char* name : names) s.Tasks[slot++] = name;
  return s;
}

TEST(ChooseAncestor, FindsTheSkeletonTheFileCameFrom) {
  for (const OutputLanguage l : {OutputLanguage::kC, OutputLanguage::kAsm}) {
    const bool c = l == OutputLanguage::kC;
    SCOPED_TRACE(c ? "C" : "Asm");
    const std::string one = Generate(Tasks(l, {"readKeys"}));
    const std::string two = Generate(Tasks(l, {"readKeys", "beep"}));
    ProjectSettings port = Tasks(l, {"readKeys", "beep"});
    port.PortB = 3;
    const std::string three = Generate(port);
    const std::string line = c ? "\tkeys = PORTB;" : "\tmovf PORTB, W";
    // The three differ in what was added last: index 0 has the port set, index 1 has the second
    // task without the port, index 2 has one task.
    const std::vector<std::string_view> kept = {three, two, one};
    const struct {
      const char* what;
      std::string file;
      size_t best;
    } cases[] = {
        {"the newest, unedited", three, 0},
        {"the newest, edited", WithLineInRoutine(three, "readKeys", line, l),
         0},
        // Every line of the oldest is in it too: what tells them apart is
        // the lines of the task added since.
        {"one that added a task, edited",
         WithLineInRoutine(two, "readKeys", line, l), 1},
        {"the oldest, whose lines the newer ones all hold",
         WithLineInRoutine(one, "readKeys", line, l), 2},
    };
    for (const auto& row : cases) {
      SCOPED_TRACE(row.what);
      const AncestorChoice choice = ChooseAncestor(kept, row.file, l);
      EXPECT_EQ(choice.best, row.best);
      // No rivals means that each other skeleton stands at least two lines further from the file
      // than the best one, since kAncestorMargin is 1.
      EXPECT_TRUE(choice.rivals.empty());
      ASSERT_EQ(choice.distances.size(), 3u);
    }
  }
}

TEST(ChooseAncestor, NamesTheSkeletonsWithinOneLineOfTheBest) {
  const OutputLanguage l = OutputLanguage::kC;
  const std::string a = Generate(Tasks(l, {"readKeys"}));
  ProjectSettings other = Tasks(l, {"readKeys"});
  other.PortB = 3;
  const std::string b = Generate(other);
  // The port line edited by hand: as near to either skeleton.
  std::string file = a;
  const size_t at = file.find("set_tris_b( 0 )");
  ASSERT_NE(at, std::string::npos);
  // Swapping this line puts the file at distance 2 from its own source: one generated line is gone
  // and one line is new.
  file.replace(at, 15, "set_tris_b( 7 )");
  const AncestorChoice choice = ChooseAncestor({a, b}, file, l);
  EXPECT_EQ(choice.distances[0], choice.distances[1]);
  EXPECT_EQ(choice.best, 0u);  // the newer wins the tie
  EXPECT_EQ(choice.rivals, std::vector<size_t>{1});
  // Blank lines do not count.
  EXPECT_EQ(ChooseAncestor({a}, a + "\r\n\r\n", l).distances[0], 0u);
}

}  // namespace
}  // namespace brisk
