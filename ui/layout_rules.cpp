/*
 * Works out how a dialog's controls share extra room and where the long lines of a multi-line edit
 * break and go on. The answers come from the template or the text alone: no state is kept and
 * nothing is measured, so the calls need no order. The break rule hands the word before a blank to
 * the number test.
 */
#include "ui/layout_rules.h"

#include "text/utf8.h"

namespace brisk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips opening marks, then one sign: "(-0.01" leaves "0.01" and passes, while "1:256" and "15,"
// fail at the colon and the comma.
bool IsNumber(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && (word[i] == '(' || word[i] == '"' ||
                             word[i] == '\'' || word[i] == '[')) {
    ++i;
  }
  if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < word.size(); ++i) {
    if (IsDigit(word[i])) {
      digits = true;
    } else if (word[i] == '.' && !point && digits) {
      point = true;
    } else {
      return false;
    }
  }
  // Testing digits first keeps back() off an empty word; "1." ends in a point, so it is no number.
  return digits && word.back() != '.';
}

}  // namespace

GrowRule GrowRuleOf(const DialogTemplate& tmpl, size_t index) {
  if (!tmpl.resizable || index >= tmpl.controls.size()) return GrowRule::kStays;
  const auto grows = [](const ControlTemplate& c) {
    return c.kind == ControlKind::kEditText && (c.style & kMultiLine) != 0;
  };
  const ControlTemplate& control = tmpl.controls[index];
  if (grows(control)) return GrowRule::kGrows;
  for (const ControlTemplate& other : tmpl.controls) {
    if (grows(other) && control.rect.x >= other.rect.x + other.rect.cx)
      return GrowRule::kMovesRight;
  }
  return GrowRule::kStays;
}

bool BreaksAtBlank(std::string_view line, size_t blank) {
  if (blank >= line.size() || line[blank] != ' ') return false;
  size_t start = blank;
  while (start > 0 && line[start - 1] != ' ') --start;
  const std::string_view before = line.substr(start, blank - start);
  return before.empty() || !IsNumber(before);
}

std::vector<size_t> ContinuationColumns(std::string_view line) {
  std::vector<size_t> columns;
  size_t blanks = 0;
  while (blanks < line.size() && line[blanks] == ' ') ++blanks;
  const size_t word_end = line.find(' ', blanks);
  if (word_end != std::string_view::npos && word_end > blanks &&
      line[word_end - 1] == ':') {
    size_t text = word_end;
    while (text < line.size() && line[text] == ' ') ++text;
    // The byte offset becomes a character count, since a label may hold multi-byte characters; a
    // label followed by blanks alone gives no column.
    if (text < line.size()) columns.push_back(Utf8Length(line.substr(0, text)));
  }
  if (blanks > 0 && blanks < line.size()) columns.push_back(blanks);
  columns.push_back(0);
  return columns;
}

}  // namespace brisk
