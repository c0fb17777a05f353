/*
 * Checks which refusal codes given settings bring, in which order, and how the sentences read.
 * Each table row starts from fresh default settings and changes just the fields it is about, so
 * its codes come from that change alone. Codes reduces the refusals to their codes for the first
 * table; the last test compares whole sentences.
 */
#include "codegen/refusals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/timer_math.h"

namespace brisk {
namespace {

TEST(TmrRateText, IsThePrescalerPagesCaption) {
  EXPECT_EQ(TmrRateText(0), "1:2");
  EXPECT_EQ(TmrRateText(3), "1:16");
  EXPECT_EQ(TmrRateText(7), "1:256");
}

// Besides collecting the codes, checks that each reason is text ending in a full stop. The
// returned views point at string literals and not into the refusals, which are gone by the time
// the caller compares.
std::vector<std::string_view> Codes(const ProjectSettings& s) {
  std::vector<std::string_view> codes;
  for (const Refusal& r : FindRefusals(s)) {
    EXPECT_FALSE(r.reason.empty()) << r.code;
    EXPECT_EQ(r.reason.back(), '.') << r.reason;
    codes.push_back(r.code);
  }
  return codes;
}

TEST(FindRefusals, ListsEveryReasonOnceInOrder) {
  using Codes_ = std::vector<std::string_view>;
  struct Case {
    const char* what;
    std::function<void(ProjectSettings&)> set;
    Codes_ codes;
  } cases[] = {
      {"defaults", [](ProjectSettings&) {}, {}},
      {"every timer at its limits",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.TimerPeriod = {660, 42615430, 42615440};  // counts 1, 65025, 65026
       },
       {"timer-period-too-long"}},
      {"each timer refused on its own",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         // 650 tenths count to less than one overflow, 10000 fits, and 99999999 needs more than
         // 65025: the middle timer adds no code.
         s.TimerPeriod = {650, 10000, 99999999};
       },
       {"timer-period-too-short", "timer-period-too-long"}},
      {"a zero clock is one reason for all timers",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.Clock = 0;
       },
       {"clock-not-set"}},
      {"a zero clock without timers in use",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         s.Clock = 0;
         // PSA = 1 takes the timers out of use, so the zero clock is not looked at.
         s.PSA = 1;
       },
       {}},
      {"timers are not checked while PS is out of range",
       [](ProjectSettings& s) {
         s.PS = 12;
         s.TimerHandler[0] = "a";
         // A period of 1 would be too short, but the bad PS stops the timer loop. The name check
         // still runs and finds the space in "tmr handler".
         s.TimerPeriod[0] = 1;
         s.T0IE_Handler = "tmr handler";
       },
       {"prescaler-rate-invalid", "name-not-identifier"}},
      {"a bad name in two roles is one reason",
       [](ProjectSettings& s) {
         // TMR0 serves a timer and a task but is checked once; the codes follow the order of first
         // use.
         s.TimerHandler[0] = "TMR0";
         s.UseTask = 1;
         s.Tasks[0] = "TMR0";
         s.Tasks[1] = "int";
         s.Tasks[2] = "main";
       },
       {"name-is-register", "name-is-keyword", "name-is-reserved"}},
      {"assembler names",
       [](ProjectSettings& s) {
         s.Language = OutputLanguage::kAsm;
         s.EEIE = s.INTE = s.RBIE = 1;
         s.EEIE_Handler = "Movlw";
         s.INTE_Handler = "ORG";
         s.RBIE_Handler = "int";  // not a keyword in assembler
       },
       {"name-is-instruction", "name-is-directive"}},
      {"a leading \"__\" is reserved in both languages",
       [](ProjectSettings& s) {
         s.UseTask = 1;
         s.Tasks[0] = "__CODE_START";
         s.Tasks[1] = "__tick";
       },
       {"name-is-reserved", "name-is-reserved"}},
      {"numbers the settings file could not give come first",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", ""};
         s.UnfitNumbers = {{"PortA", "256"}, {"TMR01p", "99999999999"}};
         // With PS at 9 the timer loop does not start, so the first timer's period of 1 adds no
         // code either.
         s.TimerPeriod = {1, 1, 10000};  // timer 1 too short, 2 unread
         s.PS = 9;
       },
       {"setting-number-invalid", "setting-number-invalid",
        "prescaler-rate-invalid"}},
      {"no timer is counted from a clock the file could not give",
       [](ProjectSettings& s) {
         s.TimerHandler = {"a", "b", "c"};
         // The text below is one above the largest signed 32-bit value. Clock is negative here,
         // yet "clock-not-set" must not join the reason already given.
         s.Clock = INT32_MIN;
         s.UnfitNumbers = {{"Clock", "2147483648"}};
       },
       {"setting-number-invalid"}},
      {"names of unused roles are not checked",
       [](ProjectSettings& s) {
         // Each of these names has a space and would be refused if its role were in use; T0IE = 0
         // takes out the timer.
         s.RBIE_Handler = "not used";
         s.TimerHandler[0] = "not used";
         s.T0IE = 0;
         s.Tasks[0] = "not used";
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectSettings s;
    c.set(s);
    EXPECT_EQ(Codes(s), c.codes);
  }
}

TEST(FindRefusals, ANumberTheFileCouldNotGiveIsNamedAsWritten) {
  // 4294971296 is 2^32 + 4000: cut to 32 bits it would pass for a clock of 4000 kHz, so the
  // sentence has to quote the text and not the field.
  const struct {
    UnfitNumber number;
    const char* reason;
  } cases[] = {
      {{"Clock", "4294971296"},
       "The settings file gives Clock as 4294971296, a number of kHz too "
       "large for its 32-bit field: enter the clock rate on the Timers page, "
       "or correct Clock in the settings file."},
      {{"PortA", "-1"},
       "The settings file gives PortA as -1, but it must be 0 to 31, one bit "
       "for "
       "each of the pins RA0 to RA4: set the pins on the Port configuration "
       "page, or correct PortA in the settings file."},
      {{"PortB", "256"},
       "The settings file gives PortB as 256, but it must be 0 to 255, one bit "
       "for each of the pins RB0 to RB7: set the pins on the Port "
       "configuration page, or correct PortB in the settings file."},
      {{"TMR02p", "99999999999"},
       "The settings file gives TMR02p as 99999999999, timer 3's period in "
       "tenths of a millisecond, too large for its 32-bit field: enter timer "
       "3's period on the Timers page, or correct TMR02p in the settings "
       "file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.key);
    ProjectSettings s;
    s.UnfitNumbers = {c.number};
    const std::vector<Refusal> refusals = FindRefusals(s);
    // ASSERT_EQ leaves the test on failure, before refusals[0] could be read from an empty vector.
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].reason, c.reason);
  }
  // Where the Timers page is not shown, the message says how to reach it.
  ProjectSettings s;
  s.UseInterrupt = 0;
  s.UnfitNumbers = {{"Clock", "99999999999"}};
  // The match needs this to be the only step: were T0IE 0 as well, " and " would follow the Start
  // page step instead of ", then ".
  EXPECT_NE(FindRefusals(s)[0].reason.find(
                "tick \"Will you use interrupts\" on the Start page, then "
                "enter the clock rate"),
            std::string::npos)
      << FindRefusals(s)[0].reason;
}

}  // namespace
}  // namespace brisk
