/*
 * Checks the stub text that WriteStubs appends, mostly through the C target. Each case of the main
 * table starts from settings with every role switched off, turns on what it needs and compares the
 * whole output with text built by a helper, so a missing, extra or misplaced stub or comment
 * fails. Two further tests fill every task slot and check the assembler target's form of a stub.
 */
#include "codegen/stubs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "codegen/asm_target.h"
#include "codegen/c_target.h"
#include "codegen/expected_lines.h"

namespace brisk {
namespace {

// Settings with no interrupt source, no timer and no task.
ProjectSettings Quiet() {
  ProjectSettings s;
  // T0IE is set by default; left on, it would add a TMR0 handler stub to the cases.
  s.T0IE = 0;
  s.GIE = 0;
  return s;
}

// One C stub: its comment lines, the empty routine, the blank line after.
std::string Stub(std::initializer_list<std::string_view> comments,
                 std::string_view name) {
  std::string text;
  for (std::string_view comment : comments) {
    text += "//";
    text += comment;
    text += "\r\n";
  }
  return text + "void " + std::string(name) + "( void )\r\n" +
         Crlf({"{", "", "}", "", ""});
}

std::string CStubs(const ProjectSettings& s) {
  C_CodeGenTarget target;
  target.Reset();
  // The five-character marker shows that existing text survives; substr(5) then takes it off, so
  // the cases compare only what was appended.
  std::string out = "kept|";
  WriteStubs(s, target, out);
  EXPECT_TRUE(out.starts_with("kept|")) << "WriteStubs must append";
  return out.substr(5);
}

void SetTasks(ProjectSettings& s, std::initializer_list<const char*> names) {
  s.UseTask = 1;
  // Names go into consecutive slots from 0, so a name's position in the list is its task number.
  // An empty name ends the tasks early.
  int slot = 0;
  for (const char* name : names) s.Tasks[slot++] = name;
}

struct StubCase {
  const char* what;
  // Changes a fresh copy of the Quiet() settings, so no case sees another's changes.
  std::function<void(ProjectSettings&)> set;
  std::string expected;
};

TEST(WriteStubs, WritesEachNameOnceWithAllItsRoles) {
  const StubCase cases[] = {
      {"nothing enabled: nothing at all", [](ProjectSettings&) {}, ""},
      {"two sources sharing a handler",
       [](ProjectSettings& s) {
         s.EEIE = s.INTE = 1;
         s.EEIE_Handler = s.INTE_Handler = "h";
       },
       Stub({"EEPROM Write Operation handler", "RB0/INT Interrupt handler"},
            "h")},
      {"source handler that is also task 2",
       [](ProjectSettings& s) {
         s.RBIE = 1;
         // Task 2's stub comes out with the sources, ahead of task 00, and the tasks left over
         // keep their slot numbers 00, 01 and 03.
         s.RBIE_Handler = "h";
         SetTasks(s, {"A", "B", "h", "C"});
       },
       Stub({"RB Port Change handler", "This is the task number 02"}, "h") +
           Stub({"This is the task number 00"}, "A") +
           Stub({"This is the task number 01"}, "B") +
           Stub({"This is the task number 03"}, "C")},
      {"timer 1 handler equal to the TMR0 handler",
       [](ProjectSettings& s) {
         // T0IE_Handler keeps its default, tmrHandler, so timer 1 joins the source's stub and only
         // timer 0 gets one of its own.
         s.T0IE = 1;
         s.TimerHandler = {"t0", "tmrHandler", ""};
       },
       Stub({"TMR0 Overflow handler", "This is the timer 01 handler"},
            "tmrHandler") +
           Stub({"This is the timer 00 handler"}, "t0")},
      {"timers 0 and 2 sharing a handler",
       [](ProjectSettings& s) {
         s.T0IE = 1;
         // Without a TMR0 handler name the stub belongs to the timer group, where only the first
         // timer with the name, 00, is noted.
         s.T0IE_Handler = "";
         s.TimerHandler = {"t", "", "t"};
       },
       Stub({"This is the timer 00 handler"}, "t")},
      {"timer handler that is also task 0",
       [](ProjectSettings& s) {
         s.T0IE = 1;
         s.T0IE_Handler = "";
         // The stub is written in the timer group, before the one for "other", yet its task
         // comment precedes its timer comment.
         s.TimerHandler = {"", "job", ""};
         SetTasks(s, {"job", "other"});
       },
       Stub({"This is the task number 00", "This is the timer 01 handler"},
            "job") +
           Stub({"This is the task number 01"}, "other")},
      {"every role order in group 1: sources, tasks, timers",
       [](ProjectSettings& s) {
         s.EEIE = s.RBIE = s.T0IE = 1;
         s.EEIE_Handler = s.RBIE_Handler = "x";
         s.T0IE_Handler = "";
         // One name holds six roles. Its comments run sources, tasks, timers, although stubs are
         // written in the order sources, timers, tasks.
         s.TimerHandler = {"x", "", "x"};
         SetTasks(s, {"a", "x", "b", "x"});
       },
       Stub({"EEPROM Write Operation handler", "RB Port Change handler",
             "This is the task number 01", "This is the task number 03",
             "This is the timer 00 handler", "This is the timer 02 handler"},
            "x") +
           Stub({"This is the task number 00"}, "a") +
           Stub({"This is the task number 02"}, "b")},
      {"prescaler on the watchdog: no timer stubs or comments",
       [](ProjectSettings& s) {
         s.T0IE = 1;
         // Timer 0 shares the source's handler name, so this also shows that the stub gets no
         // timer comment.
         s.PSA = 1;
         s.TimerHandler = {"tmrHandler", "t1", ""};
       },
       Stub({"TMR0 Overflow handler"}, "tmrHandler")},
      {"TMR0 interrupt off: no timer stubs",
       [](ProjectSettings& s) {
         s.TimerHandler = {"t0", "t1", "t2"};
       },
       ""},
      {"UseTask clear: no task stubs or comments",
       [](ProjectSettings& s) {
         SetTasks(s, {"A", "B"});
         // Must follow SetTasks, which sets UseTask to 1.
         s.UseTask = 0;
         s.RBIE = 1;
         s.RBIE_Handler = "A";
       },
       Stub({"RB Port Change handler"}, "A")},
      {"disabled source with a stored name",
       [](ProjectSettings& s) { s.EEIE_Handler = "kept"; }, ""},
      {"enabled source with an empty name",
       [](ProjectSettings& s) {
         s.INTE = 1;
         s.INTE_Handler = "";
       },
       ""},
      {"duplicate task keeps the slot numbers",
       [](ProjectSettings& s) {
         // The second A, in slot 2, adds neither a stub nor a comment.
         SetTasks(s, {"A", "B", "A"});
       },
       Stub({"This is the task number 00"}, "A") +
           Stub({"This is the task number 01"}, "B")},
      {"names behind the first empty slot are no tasks",
       [](ProjectSettings& s) {
         SetTasks(s, {"A", "", "B"});
         s.T0IE = 1;
         // B stands behind the empty slot 1; as the TMR0 handler it still gets a stub, but without
         // a task comment.
         s.T0IE_Handler = "B";
       },
       Stub({"TMR0 Overflow handler"}, "B") +
           Stub({"This is the task number 00"}, "A")},
      {"names differing in case are different",
       [](ProjectSettings& s) {
         s.INTE = s.RBIE = 1;
         s.INTE_Handler = "isr";
         s.RBIE_Handler = "ISR";
       },
       Stub({"RB0/INT Interrupt handler"}, "isr") +
           Stub({"RB Port Change handler"}, "ISR")},
      {"UseInterrupt and GIE play no part",
       [](ProjectSettings& s) {
         s.UseInterrupt = 0;
         s.GIE = 0;
         s.INTE = 1;
       },
       Stub({"RB0/INT Interrupt handler"}, "inteHandler")},
  };
  for (const StubCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s = Quiet();
    c.set(s);
    EXPECT_EQ(CStubs(s), c.expected);
  }
}

TEST(WriteStubs, SixtyFourTasksAllGetStubsInSlotOrder) {
  ProjectSettings s = Quiet();
  s.UseTask = 1;
  std::string expected;
  for (int t = 0; t < kTaskSlots; ++t) {
    // Every slot gets a name, since an empty one would end the list.
    s.Tasks[t].Assign("task" + std::to_string(t));
    // The text takes 24 characters, two digits and the terminator, 27 in all.
    char comment[32];
    std::snprintf(comment, sizeof comment, "This is the task number %02d", t);
    expected += Stub({comment}, s.Tasks[t].View());
  }
  EXPECT_EQ(CStubs(s), expected);
}

TEST(WriteStubs, UsesTheTargetsDialect) {
  ProjectSettings s = Quiet();
  // The handler name is again the default, tmrHandler, here written as a label.
  s.T0IE = 1;
  ASM_CodeGenTarget target;
  target.Reset();
  std::string out;
  WriteStubs(s, target, out);
  EXPECT_EQ(out, Crlf({"\t;TMR0 Overflow handler", "tmrHandler", "", "",
                       "\treturn", "", ""}));
}

}  // namespace
}  // namespace brisk
