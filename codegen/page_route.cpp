#include "codegen/page_route.h"

#include <vector>

namespace brisk {

std::string_view PageName(WizardPage page) {
  switch (page) {
    case WizardPage::kStart:
      return "Start";
    case WizardPage::kTasks:
      return "Tasks";
    case WizardPage::kInterrupts:
      return "Interrupts";
    case WizardPage::kHandlers:
      return "Interrupt handlers";
    case WizardPage::kPrescaler:
      return "Prescaler";
    case WizardPage::kTimers:
      return "Timers";
    case WizardPage::kPorts:
      return "Port configuration";
  }
  return "Start";
}

// The conditions are those under which the wizard shows each page.
std::string StepsToShow(const ProjectSettings& s, WizardPage page) {
  std::vector<std::string> steps;
  const bool needs_interrupts =
      page == WizardPage::kInterrupts || page == WizardPage::kHandlers ||
      page == WizardPage::kPrescaler || page == WizardPage::kTimers;
  if (page == WizardPage::kTasks && s.UseTask == 0) {
    steps.push_back(
        "tick \"Will you use multiple task system\" on the Start page");
  }
  if (needs_interrupts && s.UseInterrupt == 0) {
    steps.push_back("tick \"Will you use interrupts\" on the Start page");
  }
  const bool needs_t0ie =
      page == WizardPage::kPrescaler || page == WizardPage::kTimers;
  if (needs_t0ie && s.T0IE == 0) {
    steps.push_back("tick \"Timer Overflow interrupt\" on the Interrupts page");
  }
  if (page == WizardPage::kHandlers && s.T0IE == 0 && s.EEIE == 0 &&
      s.INTE == 0 && s.RBIE == 0) {
    steps.push_back("tick an interrupt source on the Interrupts page");
  }
  if (page == WizardPage::kTimers && s.PSA != 0) {
    steps.push_back(
        "choose \"Prescaler assigned to TMR0\" on the Prescaler page");
  }
  if (steps.empty()) return std::string();
  std::string text;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) text += i + 1 == steps.size() ? " and " : ", ";
    text += steps[i];
  }
  return text + ", then ";
}

}  // namespace brisk
