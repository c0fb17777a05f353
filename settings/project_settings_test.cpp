/*
 * Checks two helpers for the names in the settings: the cut that limits a name to 63 bytes without
 * splitting a UTF-8 letter, and the list that takes task slots in order until one is empty.
 */
#include "settings/project_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brisk {
namespace {

TEST(CutToName, KeepsAtMostSixtyThreeBytesAndNeverHalfALetter) {
  struct Case {
    std::string text;
    std::string name;
  };
  const std::string e_acute = "\xC3\xA9";
  // With 62 letters before it, the two-byte letter would end at byte 64, so it goes whole and 62
  // bytes stay; with 61 before it, it ends at byte 63 and fits.
  const Case cases[] = {
      {"blink", "blink"},
      {std::string(70, 'n'), std::string(63, 'n')},
      {std::string("ab\0cd", 5), "ab"},
      {std::string(62, 'n') + e_acute, std::string(62, 'n')},
      {std::string(61, 'n') + e_acute + "x", std::string(61, 'n') + e_acute},
      // A Latin-1 byte from a hand-edited file is one character.
      {std::string(64, '\xE9'), std::string(63, '\xE9')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CutToName(c.text), c.name);
  }
}

TEST(TaskList, RunsFromSlotZeroToTheFirstEmptySlot) {
  struct Case {
    const char* what;
    std::map<size_t, std::string> slots;
    std::vector<std::string_view> list;
  };
  const Case cases[] = {
      {"no tasks", {}, {}},
      {"slot 0 empty hides the rest", {{1, "b"}, {2, "c"}}, {}},
      {"a hole ends the list", {{0, "a"}, {1, "b"}, {3, "d"}}, {"a", "b"}},
      {"the last slot", {{0, "a"}, {63, "z"}}, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s;
    // Only the slots named in the row are filled, so a gap is an empty slot: names in 0, 1 and 3
    // give a list of two.
    for (const auto& [slot, name] : c.slots) s.Tasks[slot].Assign(name);
    EXPECT_EQ(TaskList(s), c.list);
  }
}

TEST(TaskList, AFullRecordListsEverySlotInOrder) {
  ProjectSettings s;
  for (size_t i = 0; i < kTaskSlots; ++i) {
    s.Tasks[i].Assign("t" + std::to_string(i));
  }
  const std::vector<std::string_view> list = TaskList(s);
  ASSERT_EQ(list.size(), static_cast<size_t>(kTaskSlots));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i], "t" + std::to_string(i));
  }
}

}  // namespace
}  // namespace brisk
