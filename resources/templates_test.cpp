#include "resources/templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brisk {
namespace {

using K = ControlKind;

const ControlTemplate& ControlAt(int dialog, int index) {
  const DialogTemplate* t = FindTemplate(dialog);
  EXPECT_NE(t, nullptr);
  return t->controls[index];
}

TEST(Templates, DialogHeadersMatchTheTables) {
  struct Row {
    int id;
    const char* caption;
    DialogRect rect;
    int control_count;
  };
  const Row rows[] = {
      {4790, "Start Gode Generator", {0, 0, 267, 169}, 11},
      {4817, "Tasks", {0, 0, 267, 169}, 9},
      {4861, "Task Name", {0, 0, 248, 49}, 4},
      {4770, "Interrupts", {0, 0, 267, 169}, 16},
      {4850, "Interrupt handlers", {0, 0, 267, 169}, 16},
      {4860, "Task List", {0, 0, 248, 127}, 4},
      {4825, "Prescaler", {0, 0, 267, 169}, 24},
      {4867, "Timers", {0, 0, 267, 169}, 30},
      {4800, "Port configuration", {0, 0, 267, 169}, 18},
      {4820, "Finish", {0, 0, 267, 169}, 4},
      {4550, "About Tarn Code Generator", {94, 52, 230, 124}, 2},
  };
  std::set<int> listed;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const DialogTemplate* t = FindTemplate(row.id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, row.id);
    EXPECT_STREQ(t->caption, row.caption);
    EXPECT_EQ(t->rect.x, row.rect.x);
    EXPECT_EQ(t->rect.y, row.rect.y);
    EXPECT_EQ(t->rect.cx, row.rect.cx);
    EXPECT_EQ(t->rect.cy, row.rect.cy);
    EXPECT_EQ(static_cast<int>(t->controls.size()), row.control_count);
    listed.insert(row.id);
  }
  std::set<int> all;
  for (const DialogTemplate* t : AllTemplates()) all.insert(t->id);
  EXPECT_EQ(all, listed);
  EXPECT_EQ(AllTemplates().size(), listed.size());
}

TEST(Templates, FindTemplateReturnsNullForUnknownNumbers) {
  for (int id : {0, -1, 1, 2, 4791, 4796, 99999}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(FindTemplate(id), nullptr);
  }
}

TEST(Templates, ControlsMatchTheTables) {
  struct Row {
    int dialog;
    int index;  // 0-based position in template order
    K kind;
    int id;
    const char* caption;
    DialogRect rect;
  };
  const Row rows[] = {
      // Start
      {4790, 0, K::kEditText, 4791, "", {44, 7, 134, 14}},
      {4790, 1, K::kPushButton, 4844, "...", {182, 7, 16, 14}},
      {4790,
       3,
       K::kAutoCheckBox,
       4793,
       "Will you use multiple task system",
       {7, 46, 118, 10}},
      {4790, 5, K::kComboBox, 4884, "", {7, 120, 92, 40}},
      {4790, 6, K::kLText, 4885, "Generated language:", {7, 106, 68, 8}},
      {4790, 7, K::kDefPushButton, 4796, "&Next", {210, 7, 50, 14}},
      {4790, 8, K::kPushButton, 2, "Cancel", {210, 57, 50, 14}},
      {4790, 9, K::kLText, -1, "File name:", {7, 7, 33, 8}},
      {4790, 10, K::kPushButton, 4798, "About", {210, 75, 50, 14}},
      // Tasks
      {4817, 0, K::kListBox, 4818, "", {7, 19, 138, 143}},
      {4817, 1, K::kPushButton, 4704, "Add...", {150, 20, 50, 14}},
      {4817, 4, K::kPushButton, 4687, "Move down", {151, 92, 50, 14}},
      {4817, 6, K::kPushButton, 4795, "&Back", {210, 25, 50, 14}},
      {4817, 8, K::kLText, -1, "Task list:", {7, 7, 29, 8}},
      // Task Name
      {4861, 0, K::kEditText, 4856, "", {47, 7, 134, 14}},
      {4861, 1, K::kDefPushButton, 1, "OK", {191, 7, 50, 14}},
      {4861, 3, K::kLText, -1, "Task name:", {7, 9, 38, 8}},
      // Interrupts
      {4770, 0, K::kCheckBox, 4771, "Enable interrupts", {18, 18, 69, 10}},
      {4770,
       1,
       K::kAutoCheckBox,
       4772,
       "Flash Write Complete interrupt",
       {18, 33, 107, 10}},
      {4770,
       2,
       K::kCheckBox,
       4773,
       "Timer Overflow interrupt",
       {18, 46, 91, 10}},
      {4770,
       4,
       K::kAutoRadioButton,
       4779,
       "Transition on RA4/T0CKI pin",
       {26, 70, 107, 10}},
      {4770,
       6,
       K::kAutoRadioButton,
       4781,
       "Increment on high-to-low transition",
       {34, 94, 123, 10}},
      {4770, 7, K::kCheckBox, 4774, "RB0/INT interrupt", {18, 106, 73, 10}},
      {4770,
       8,
       K::kAutoRadioButton,
       4776,
       "Interrupt on falling edge of RB0/INT pin",
       {26, 119, 141, 10}},
      {4770,
       10,
       K::kAutoCheckBox,
       4775,
       "RB Port change interrupt",
       {18, 145, 94, 10}},
      {4770, 11, K::kAutoCheckBox, 4886, "Save Context", {189, 146, 59, 10}},
      {4770, 15, K::kGroupBox, -1, "Interrupts", {7, 7, 170, 157}},
      // Interrupt handlers
      {4850, 0, K::kEditText, 4851, "", {14, 32, 147, 14}},
      {4850, 5, K::kPushButton, 4864, "...", {166, 102, 16, 14}},
      {4850, 6, K::kEditText, 4854, "", {14, 137, 147, 14}},
      {4850, 11, K::kGroupBox, -1, "Interrupt handlers", {7, 7, 180, 157}},
      {4850,
       12,
       K::kLText,
       -1,
       "Flash Write Complite interrupt handler:",
       {14, 20, 120, 8}},
      {4850,
       15,
       K::kLText,
       -1,
       "RB Port change interrupt handler:",
       {14, 125, 106, 8}},
      // Task List
      {4860, 0, K::kDefPushButton, 1, "OK", {191, 7, 50, 14}},
      {4860, 2, K::kLText, -1, "Task list:", {7, 9, 29, 8}},
      {4860, 3, K::kListBox, 4855, "", {7, 20, 166, 100}},
      // Prescaler, both rate columns in full
      {4825,
       0,
       K::kAutoRadioButton,
       4842,
       "Prescaler assigned to TMR0",
       {19, 18, 105, 10}},
      {4825,
       1,
       K::kAutoRadioButton,
       4843,
       "Prescaler assigned to the Watchdog",
       {19, 30, 131, 10}},
      {4825, 2, K::kAutoRadioButton, 4826, "1:1", {27, 55, 26, 10}},
      {4825, 3, K::kAutoRadioButton, 4827, "1:2", {27, 66, 26, 10}},
      {4825, 4, K::kAutoRadioButton, 4828, "1:4", {27, 77, 26, 10}},
      {4825, 5, K::kAutoRadioButton, 4829, "1:8", {27, 88, 26, 10}},
      {4825, 6, K::kAutoRadioButton, 4830, "1:16", {27, 99, 30, 10}},
      {4825, 7, K::kAutoRadioButton, 4831, "1:32", {27, 110, 30, 10}},
      {4825, 8, K::kAutoRadioButton, 4832, "1:64", {27, 122, 30, 10}},
      {4825, 9, K::kAutoRadioButton, 4833, "1:128", {27, 133, 34, 10}},
      {4825, 10, K::kAutoRadioButton, 4834, "1:2", {101, 55, 26, 10}},
      {4825, 11, K::kAutoRadioButton, 4835, "1:4", {101, 67, 26, 10}},
      {4825, 12, K::kAutoRadioButton, 4836, "1:8", {101, 78, 26, 10}},
      {4825, 13, K::kAutoRadioButton, 4837, "1:16", {101, 89, 30, 10}},
      {4825, 14, K::kAutoRadioButton, 4838, "1:32", {101, 100, 30, 10}},
      {4825, 15, K::kAutoRadioButton, 4839, "1:64", {101, 111, 30, 10}},
      {4825, 16, K::kAutoRadioButton, 4840, "1:128", {101, 123, 34, 10}},
      {4825, 17, K::kAutoRadioButton, 4841, "1:256", {101, 134, 34, 10}},
      {4825, 18, K::kDefPushButton, 4796, "&Next", {210, 7, 50, 14}},
      {4825, 21, K::kGroupBox, -1, "Watchdog rate", {19, 45, 65, 104}},
      {4825, 22, K::kGroupBox, -1, "TMR0 rate", {93, 45, 65, 104}},
      {4825, 23, K::kGroupBox, -1, "Prescaler", {7, 7, 163, 153}},
      // Timers
      {4867, 0, K::kEditText, 4868, "", {45, 17, 26, 14}},
      {4867, 2, K::kAutoRadioButton, 4872, "msec", {78, 24, 33, 10}},
      {4867, 4, K::kPushButton, 4880, "...", {174, 38, 16, 14}},
      {4867, 11, K::kAutoRadioButton, 4875, "sec", {77, 119, 27, 10}},
      {4867, 13, K::kEditText, 4879, "", {45, 143, 124, 14}},
      {4867, 14, K::kEditText, 4883, "", {204, 143, 42, 14}},
      {4867, 15, K::kPushButton, 4882, "...", {173, 143, 16, 14}},
      {4867, 22, K::kGroupBox, -1, "Timer 3", {7, 111, 190, 51}},
      {4867, 25, K::kGroupBox, -1, "Timer 2", {7, 59, 190, 51}},
      {4867, 27, K::kLText, -1, "Period:", {15, 73, 23, 8}},
      {4867, 28, K::kLText, -1, "Clock rate:", {204, 132, 35, 8}},
      {4867, 29, K::kLText, -1, "kHz", {248, 146, 16, 8}},
      // Port configuration, every pin
      {4800, 0, K::kCheckBox, 4801, "A0 pin", {14, 20, 77, 10}},
      {4800, 1, K::kCheckBox, 4802, "A1 pin", {14, 33, 76, 10}},
      {4800, 2, K::kCheckBox, 4803, "A2 pin", {14, 46, 76, 10}},
      {4800, 3, K::kCheckBox, 4804, "A3 pin", {14, 59, 77, 10}},
      {4800, 4, K::kCheckBox, 4805, "A4 pin", {14, 72, 76, 10}},
      {4800, 5, K::kCheckBox, 4806, "B0 pin", {114, 21, 77, 10}},
      {4800, 6, K::kCheckBox, 4807, "B1 pin", {114, 33, 78, 10}},
      {4800, 7, K::kCheckBox, 4808, "B2 pin", {114, 46, 77, 10}},
      {4800, 8, K::kCheckBox, 4809, "B3 pin", {114, 59, 76, 10}},
      {4800, 9, K::kCheckBox, 4810, "B4 pin", {114, 72, 76, 10}},
      {4800, 10, K::kCheckBox, 4811, "B5 pin", {114, 85, 77, 10}},
      {4800, 11, K::kCheckBox, 4812, "B6 pin", {114, 98, 77, 10}},
      {4800, 12, K::kCheckBox, 4813, "B7 pin", {114, 111, 77, 10}},
      {4800, 15, K::kPushButton, 2, "Cancel", {210, 57, 50, 14}},
      {4800, 17, K::kGroupBox, -1, "Port B", {108, 7, 87, 155}},
      // Finish
      {4820, 0, K::kEditText, 4866, "", {7, 7, 194, 155}},
      {4820, 1, K::kDefPushButton, 1, "&Finish", {210, 7, 50, 14}},
      {4820, 2, K::kPushButton, 4795, "&Back", {210, 25, 50, 14}},
      // About
      {4550, 0, K::kLText, 4554, "", {6, 8, 117, 8}},
      {4550, 1, K::kDefPushButton, 1, "OK", {171, 6, 50, 14}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dialog) + " #" + std::to_string(row.index));
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    ASSERT_LT(row.index, static_cast<int>(t->controls.size()));
    const ControlTemplate& c = t->controls[row.index];
    EXPECT_EQ(c.kind, row.kind);
    EXPECT_EQ(c.id, row.id);
    EXPECT_STREQ(c.caption, row.caption);
    EXPECT_EQ(c.rect.x, row.rect.x);
    EXPECT_EQ(c.rect.y, row.rect.y);
    EXPECT_EQ(c.rect.cx, row.rect.cx);
    EXPECT_EQ(c.rect.cy, row.rect.cy);
  }
}

TEST(Templates, ControlNumbersInTemplateOrder) {
  // The numbers of every dialog, in order; the order is the tab order.
  struct Row {
    int dialog;
    std::vector<int> ids;
  };
  const Row rows[] = {
      {4790, {4791, 4844, 4792, 4793, 4797, 4884, 4885, 4796, 2, -1, 4798}},
      {4817, {4818, 4704, 4705, 4686, 4687, 4796, 4795, 2, -1}},
      {4861, {4856, 1, 2, -1}},
      {4770,
       {4771, 4772, 4773, 4778, 4779, 4780, 4781, 4774, 4776, 4777, 4775, 4886,
        4796, 4795, 2, -1}},
      {4850,
       {4851, 4862, 4852, 4863, 4853, 4864, 4854, 4865, 4796, 4795, 2, -1, -1,
        -1, -1, -1}},
      {4860, {1, 2, -1, 4855}},
      {4825,
       {4842, 4843, 4826, 4827, 4828, 4829, 4830, 4831, 4832, 4833, 4834, 4835,
        4836, 4837, 4838, 4839, 4840, 4841, 4796, 4795, 2,    -1,   -1,   -1}},
      {4867, {4868, 4871, 4872, 4877, 4880, 4869, 4873, 4874, 4878, 4881,
              4870, 4875, 4876, 4879, 4883, 4882, 4796, 4795, 2,    -1,
              -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1}},
      {4800,
       {4801, 4802, 4803, 4804, 4805, 4806, 4807, 4808, 4809, 4810, 4811, 4812,
        4813, 4796, 4795, 2, -1, -1}},
      {4820, {4866, 1, 4795, 2}},
      {4550, {4554, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    std::vector<int> ids;
    for (const ControlTemplate& c : t->controls) ids.push_back(c.id);
    EXPECT_EQ(ids, row.ids);
  }
}

TEST(Templates, RadioGroupsStartWhereTheTablesMarkThem) {
  // Every control marked first of group, per dialog; no other control is.
  struct Row {
    int dialog;
    std::vector<int> first_of_group;
  };
  const Row rows[] = {
      {4790, {}},
      {4817, {}},
      {4861, {}},
      {4770, {4778, 4780, 4776}},
      {4850, {}},
      {4860, {}},
      {4825, {4842, 4826, 4834}},
      {4867, {4871, 4873, 4875}},
      {4800, {}},
      {4820, {}},
      {4550, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    std::vector<int> marked;
    for (const ControlTemplate& c : t->controls) {
      if ((c.style & kFirstOfGroup) != 0) marked.push_back(c.id);
    }
    EXPECT_EQ(marked, row.first_of_group);
  }
}

TEST(Templates, StylesOfListsCombosAndEdits) {
  constexpr unsigned kList = kBorder | kVScroll | kNotify | kNoIntegralHeight;
  struct Row {
    int dialog;
    int id;
    unsigned style;
  };
  const Row rows[] = {
      {4817, 4818, kList},  // the Tasks page keeps insertion order
      {4860, 4855, kList | kSorted},
      {4790, 4884, kVScroll},
      {4820, 4866, kMultiLine | kReadOnly | kBorder},
      {4790, 4791, kBorder},
      {4861, 4856, kBorder},
      {4850, 4851, kBorder},
      {4867, 4883, kBorder},
      {4790, 4844, kStyleNone},
      {4770, 4771, kStyleNone},
      {4770, 4779, kStyleNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dialog) + "/" + std::to_string(row.id));
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    const ControlTemplate* found = nullptr;
    for (const ControlTemplate& c : t->controls) {
      if (c.id == row.id) found = &c;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->style, row.style);
  }
}

TEST(Templates, EveryEditHasABorderAndOnlyTheSummaryIsMultiLine) {
  for (const DialogTemplate* t : AllTemplates()) {
    for (const ControlTemplate& c : t->controls) {
      SCOPED_TRACE(std::to_string(t->id) + "/" + std::to_string(c.id));
      if (c.kind == K::kEditText) {
        EXPECT_NE(c.style & kBorder, 0u);
      }
      const bool summary = t->id == kFinishDialog && c.id == 4866;
      EXPECT_EQ((c.style & (kMultiLine | kReadOnly)) != 0, summary);
      if ((c.style & kSorted) != 0) {
        EXPECT_EQ(c.id, 4855);
      }
      if ((c.style & kFirstOfGroup) != 0) {
        EXPECT_EQ(c.kind, K::kAutoRadioButton);
      }
    }
  }
}

TEST(Templates, AddressedNumbersAreUniqueWithinADialog) {
  for (const DialogTemplate* t : AllTemplates()) {
    SCOPED_TRACE(t->id);
    std::set<int> seen;
    for (const ControlTemplate& c : t->controls) {
      if (c.id == -1) continue;
      EXPECT_TRUE(seen.insert(c.id).second) << "duplicate " << c.id;
    }
  }
}

TEST(Templates, EveryControlLiesInsideItsDialog) {
  for (const DialogTemplate* t : AllTemplates()) {
    for (const ControlTemplate& c : t->controls) {
      SCOPED_TRACE(std::to_string(t->id) + "/" + c.caption + "/" +
                   std::to_string(c.id));
      EXPECT_GE(c.rect.x, 0);
      EXPECT_GE(c.rect.y, 0);
      EXPECT_GT(c.rect.cx, 0);
      EXPECT_GT(c.rect.cy, 0);
      EXPECT_LE(c.rect.x + c.rect.cx, t->rect.cx);
      EXPECT_LE(c.rect.y + c.rect.cy, t->rect.cy);
      EXPECT_NE(c.caption, nullptr);
    }
  }
}

TEST(Templates, PagesCarryTheButtonsTheSequencerReliesOn) {
  // Start has no Back; Finish has "&Finish" (1) instead of Next.
  struct Row {
    int dialog;
    bool next;
    bool back;
  };
  const Row rows[] = {
      {kStartDialog, true, false},     {kTasksDialog, true, true},
      {kInterruptsDialog, true, true}, {kHandlersDialog, true, true},
      {kPrescalerDialog, true, true},  {kTimersDialog, true, true},
      {kPortsDialog, true, true},      {kFinishDialog, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    const DialogTemplate* t = FindTemplate(row.dialog);
    ASSERT_NE(t, nullptr);
    bool next = false, back = false, cancel = false;
    int defaults = 0;
    for (const ControlTemplate& c : t->controls) {
      next |= c.id == kIdNext;
      back |= c.id == kIdBack;
      cancel |= c.id == kIdCancel && std::string(c.caption) == "Cancel";
      defaults += c.kind == K::kDefPushButton;
    }
    EXPECT_EQ(next, row.next);
    EXPECT_EQ(back, row.back);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(defaults, 1);
  }
  EXPECT_EQ(ControlAt(kFinishDialog, 1).id, kIdOk);
}

}  // namespace
}  // namespace brisk
