/*
 * Turns the page the user is being sent to and the current settings into the chain of wizard steps
 * that opens that page. Steps are gathered in the order the user must do them, Start page first,
 * then Interrupts, then Prescaler, and joined into one phrase ending in ", then ".
 */
#include "codegen/page_route.h"

#include <vector>

namespace brisk {

// The conditions are those under which the wizard shows each page.
std::string StepsToShow(const ProjectSettings& s, Page page) {
  std::vector<std::string> steps;
  const bool needs_interrupts =
      page == Page::kInterrupts || page == Page::kHandlers ||
      page == Page::kPrescaler || page == Page::kTimers;
  if (page == Page::kTasks && s.UseTask == 0) {
    steps.push_back(
        "tick \"Will you use multiple task system\" on the Start page");
  }
  if (needs_interrupts && s.UseInterrupt == 0) {
    steps.push_back("tick \"Will you use interrupts\" on the Start page");
  }
  const bool needs_t0ie = page == Page::kPrescaler || page == Page::kTimers;
  if (needs_t0ie && s.T0IE == 0) {
    steps.push_back("tick \"Timer Overflow interrupt\" on the Interrupts page");
  }
  if (page == Page::kHandlers && s.T0IE == 0 && s.EEIE == 0 && s.INTE == 0 &&
      s.RBIE == 0) {
    steps.push_back("tick an interrupt source on the Interrupts page");
  }
  if (page == Page::kTimers && s.PSA != 0) {
    steps.push_back(
        "choose \"Prescaler assigned to TMR0\" on the Prescaler page");
  }
  if (steps.empty()) return std::string();
  std::string text;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Three steps read "a, b and c": i = 1 gets the comma and i = 2, the last, gets " and ".
    if (i > 0) text += i + 1 == steps.size() ? " and " : ", ";
    text += steps[i];
  }
  return text + ", then ";
}

}  // namespace brisk
