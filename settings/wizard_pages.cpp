#include "settings/wizard_pages.h"

#include <array>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace brisk {
namespace {

bool AnySourceEnabled(const ProjectSettings& s) {
  for (const InterruptSource& source : kInterruptSources) {
    if (s.*source.enable != 0) return true;
  }
  return false;
}

// One page: its caption and template, and when the wizard shows it. A page
// with a condition is shown when the condition holds and the page it
// `needs` is shown; the step that makes the condition hold is taken on that
// page: `verb` and the caption of `control` (or `words`, for no control).
struct PageRow {
  Page page;
  std::string_view name;
  int dialog;
  bool (*condition)(const ProjectSettings&);  // nullptr: always shown
  Page needs = Page::kStart;
  std::string_view verb = "";
  int control = kIdNone;
  std::string_view words = "";
};

constexpr std::array<PageRow, 9> kPages = {{
    {Page::kStart, "Start", kStartDialog, nullptr},
    {Page::kTasks, "Tasks", kTasksDialog,
     [](const ProjectSettings& s) { return s.UseTask != 0; }, Page::kStart,
     "tick", kIdUseTask},
    {Page::kInterrupts, "Interrupts", kInterruptsDialog,
     [](const ProjectSettings& s) { return s.UseInterrupt != 0; }, Page::kStart,
     "tick", kIdUseInterrupt},
    {Page::kHandlers, "Interrupt handlers", kHandlersDialog, AnySourceEnabled,
     Page::kInterrupts, "tick", kIdNone, "an interrupt source"},
    {Page::kPrescaler, "Prescaler", kPrescalerDialog,
     [](const ProjectSettings& s) { return s.T0IE != 0; }, Page::kInterrupts,
     "tick", kIdT0ie},
    {Page::kTimers, "Timers", kTimersDialog,
     [](const ProjectSettings& s) { return s.PSA == 0; }, Page::kPrescaler,
     "choose", kIdToTmr0},
    {Page::kPorts, "Port configuration", kPortsDialog, nullptr},
    {Page::kProcessor, "Processor", kProcessorDialog, nullptr},
    {Page::kFinish, "Finish", kFinishDialog, nullptr},
}};

const PageRow& RowOf(Page page) {
  for (const PageRow& row : kPages) {
    if (row.page == page) return row;
  }
  return kPages.front();
}

// The unmet conditions on the way to `page`, the first page's first.
void CollectSteps(const ProjectSettings& s, Page page,
                  std::vector<const PageRow*>& steps) {
  const PageRow& row = RowOf(page);
  if (row.condition == nullptr) return;
  CollectSteps(s, row.needs, steps);
  if (!row.condition(s)) steps.push_back(&row);
}

std::string StepText(const PageRow& row) {
  const std::string what = row.control != kIdNone
                               ? Caption(row.needs, row.control)
                               : std::string(row.words);
  return std::string(row.verb) + " " + what + " " + OnPage(row.needs);
}

}  // namespace

bool PageShown(Page page, const ProjectSettings& s) {
  const PageRow& row = RowOf(page);
  if (row.condition == nullptr) return true;
  return row.condition(s) && PageShown(row.needs, s);
}

std::string_view PageName(Page page) { return RowOf(page).name; }

int PageDialog(Page page) { return RowOf(page).dialog; }

std::string StepsToShow(const ProjectSettings& s, Page page) {
  std::vector<const PageRow*> steps;
  CollectSteps(s, page, steps);
  if (steps.empty()) return std::string();
  std::string text;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) text += i + 1 == steps.size() ? " and " : ", ";
    text += StepText(*steps[i]);
  }
  return text + ", then ";
}

std::string OnPage(Page page) {
  return "on the " + std::string(PageName(page)) + " page";
}

std::string Caption(Page page, int control_id) {
  return "\"" + ControlCaption(PageDialog(page), control_id) + "\"";
}

std::string CaptionOnPage(Page page, int control_id) {
  return Caption(page, control_id) + " " + OnPage(page);
}

}  // namespace brisk
