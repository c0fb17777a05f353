/*
 * Tests the VARSTART handling first function by function and then through Regenerate. WithTimer
 * gives settings whose Asm output has VARSTART and one generated variable, and WithUserLines adds
 * lines below the globals comment, as a user would. The tables vary the user's lines while the
 * skeleton stays fixed, so each row shows the effect of one way of writing.
 */
#include "regen/asm_variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/expected_lines.h"
#include "codegen/generate_text.h"
#include "regen/regenerate.h"
#include "testing/generation_cases.h"

namespace brisk {
namespace {

// Asm with one software timer: VARSTART, and tmr_00_cntr at VARSTART+0x00.
ProjectSettings WithTimer() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.TimerHandler[0] = "secondTick";
  s.UseTask = 1;
  s.Tasks[0] = "readKeys";
  return s;
}

// Has to match the generated line to the byte, with its tab and CRLF, because the tests search for
// it and insert text directly behind it.
constexpr std::string_view kGlobals =
    "\t;If necessary insert your global variables declaration here\r\n";

// The lines go in right after the comment, below the VARSTART definition, and must bring their own
// CRLF. Text above the comment keeps its offsets, so positions found in the original text still
// hold there.
std::string WithUserLines(std::string text, const std::string& lines) {
  const size_t at = text.find(kGlobals);
  EXPECT_NE(at, std::string::npos);
  text.insert(at + kGlobals.size(), lines);
  return text;
}

TEST(WithVarstartKept, PutsTheLineBackOnlyWhileTheUsersLinesNeedIt) {
  const ProjectSettings before = WithTimer();
  ProjectSettings after = before;
  // Clearing the one timer handler, with no context saving set, is what makes the definition
  // disappear from the new skeleton.
  after.TimerHandler[0] = "";
  const std::string base = Generate(before);
  const std::string skeleton = Generate(after);
  // Guards the set-up: if the new skeleton still defined VARSTART, it would come back unchanged
  // and the rows that expect the line to be put back would test nothing.
  ASSERT_EQ(skeleton.find("VARSTART"), std::string::npos);
  std::string kept_skeleton = skeleton;
  // The expected text has the hint and the definition directly before the globals comment, the
  // hint first, as they stood in the base.
  kept_skeleton.insert(kept_skeleton.find(kGlobals),
                       Crlf({"\t;If necessary change the variables start",
                             "VARSTART\tequ 0x0c"}));

  // In the last row the definition is cut out at its offset in base, which is still right because
  // the user's line was inserted further down. The 19 characters are the whole line with its CRLF.
  const struct {
    const char* what;
    std::string file;
    bool kept;
  } cases[] = {
      {"a variable of the user's on VARSTART",
       WithUserLines(base, "keys\tequ VARSTART+0x01\r\n"), true},
      {"an instruction of the user's that uses it",
       WithUserLines(base, "\tmovlw VARSTART\r\n"), true},
      {"only the generated lines use it", base, false},
      {"the user uses it only in a comment",
       WithUserLines(base, "\t;keys at VARSTART+1 one day\r\n"), false},
      {"the user took the VARSTART line out",
       WithUserLines(base, "keys\tequ VARSTART+0x01\r\n")
           .replace(base.find("VARSTART\tequ 0x0c\r\n"), 19, ""),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string result = WithVarstartKept(base, c.file, skeleton);
    EXPECT_EQ(result, c.kept ? kept_skeleton : skeleton);
  }
  // The skeleton keeps VARSTART itself: nothing to put back.
  EXPECT_EQ(WithVarstartKept(base, cases[0].file, base), base);
}

TEST(VariableAddressWarnings, ReadsTheUsersVariablesAsMpasmReadsNumbers) {
  ProjectSettings s = WithTimer();
  s.SaveContext = 1;  // tarn_inter_W_save at +0x01, _STATUS_save at +0x02
  const std::string skeleton = Generate(s);
  // Offsets 0, 1 and 2 belong to the timer counter and the two saved registers, and keys sits on 1
  // as well, so 3 is the first free one.
  const std::string at_one =
      "The variable keys (VARSTART+0x01) of your file takes the address of "
      "the generated variable tarn_inter_W_save, which the generated code "
      "writes to: move it to VARSTART+0x03, the first free address.";
  // The first eight rows write the same offset 1 in different notations and must all give the same
  // sentence. In the row with a plain 10 the value is read as hexadecimal, 16, which lies beyond
  // the generated variables.
  const struct {
    const char* line;
    std::vector<std::string> warnings;
  } cases[] = {
      {"keys\tequ VARSTART+0x01", {at_one}},
      {"keys equ VARSTART + 1 ;the keypad", {at_one}},
      {"keys:\tEQU\tVARSTART+H'01'", {at_one}},
      {"keys equ VARSTART+01h", {at_one}},
      {"keys equ VARSTART+D'1'", {at_one}},
      {"keys equ VARSTART+.1", {at_one}},
      {"keys equ VARSTART+B'1'", {at_one}},
      {"keys equ VARSTART+O'1'", {at_one}},
      // Plain numbers are hexadecimal, unless a radix says otherwise.
      {"keys equ VARSTART+10", {}},
      {"\tradix dec\r\nkeys equ VARSTART+2",
       {"The variable keys (VARSTART+0x02) of your file takes the address of "
        "the generated variable tarn_inter_STATUS_save, which the generated "
        "code writes to: move it to VARSTART+0x03, the first free address."}},
      {"\tlist p=16c84, r=dec\r\nkeys equ VARSTART+10", {}},
      {"keys equ VARSTART",
       {"The variable keys (VARSTART+0x00) of your file takes the address of "
        "the generated variable tmr_00_cntr, which the generated code writes "
        "to: move it to VARSTART+0x03, the first free address."}},
      {"keys equ VARSTART+0x03", {}},
      {"keys equ 0x0d", {}},  // not on VARSTART: a constant, as far as known
      // Two on generated addresses get a free address each; one of them
      // stands on the first free one already.
      {"keys equ VARSTART+0x01\r\nleds equ VARSTART+0x02\r\n"
       "mode equ VARSTART+0x03",
       {"The variable keys (VARSTART+0x01) of your file takes the address of "
        "the generated variable tarn_inter_W_save, which the generated code "
        "writes to: move it to VARSTART+0x04, the first free address.",
        "The variable leds (VARSTART+0x02) of your file takes the address of "
        "the generated variable tarn_inter_STATUS_save, which the generated "
        "code writes to: move it to VARSTART+0x05, the first free address."}},
      // Lines in a conflict block are the user's to sort out first.
      {"<<<<<<< your file\r\nkeys equ VARSTART+0x01\r\n"
       "||||||| generated before\r\n=======\r\n>>>>>>> generated",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The user's lines are added to the skeleton itself, so every generated declaration is still
    // present and unchanged, and just the added lines can count as the user's.
    const std::string merged =
        WithUserLines(skeleton, std::string(c.line) + "\r\n");
    EXPECT_EQ(VariableAddressWarnings(merged, skeleton), c.warnings);
  }
  // A generated variable the user took out takes no address.
  std::string without = WithUserLines(skeleton, "keys equ VARSTART+0x01\r\n");
  without.erase(without.find("tarn_inter_W_save\tequ VARSTART+0x01\r\n"), 36);
  // The keys variable stays at offset 1, but the skeleton's declaration there is no longer in the
  // text, and a declaration that the merged text lacks cannot clash.
  EXPECT_EQ(VariableAddressWarnings(without, skeleton),
            std::vector<std::string>{});
}

// The warning comes with the merge that puts a generated variable on the
// user's, and the merge keeps VARSTART for a user variable when no timer
// needs it any more.
TEST(VariableAddressWarnings, ComeWithTheMerge) {
  const ProjectSettings before = WithTimer();
  const std::string base = Generate(before);
  const std::string file = WithUserLines(base, "keys\tequ VARSTART+0x01\r\n");

  // Switching on context saving brings in a generated variable at offset 1, where the user's file
  // already has keys.
  ProjectSettings saving = before;
  saving.SaveContext = 1;
  const Regeneration clash = Regenerate(base, file, Generate(saving));
  // The merge succeeds without a conflict, since the two declarations are different lines in
  // different places; the shared address shows up in the warnings alone.
  ASSERT_EQ(clash.result.status, RegenerateStatus::kClean);
  EXPECT_EQ(clash.warnings,
            std::vector<std::string>{
                "The variable keys (VARSTART+0x01) of your file takes the "
                "address of the generated variable tarn_inter_W_save, which "
                "the generated code writes to: move it to VARSTART+0x03, the "
                "first free address."});

  // The opposite change: the last generated variable goes away while keys still depends on
  // VARSTART.
  ProjectSettings no_timer = before;
  no_timer.TimerHandler[0] = "";
  const Regeneration kept = Regenerate(base, file, Generate(no_timer));
  ASSERT_EQ(kept.result.status, RegenerateStatus::kClean);
  // The definition and its hint have to stand above the globals comment, with the user's line
  // still below it, so that VARSTART is defined before keys uses it.
  EXPECT_NE(kept.bytes.find("\t;If necessary change the variables start\r\n"
                            "VARSTART\tequ 0x0c\r\n"
                            "\t;If necessary insert your global variables "
                            "declaration here\r\nkeys\tequ VARSTART+0x01\r\n"),
            std::string::npos)
      << kept.bytes;
  // The new skeleton declares no variable on VARSTART, so keys has nothing to clash with.
  EXPECT_TRUE(kept.warnings.empty());
  EXPECT_TRUE(kept.kept_changes);
}

}  // namespace
}  // namespace brisk
