#include "settings/wizard_pages.h"

namespace brisk {
namespace {

bool AnySourceEnabled(const ProjectSettings& s) {
  for (const InterruptSource& source : kInterruptSources) {
    if (s.*source.enable != 0) return true;
  }
  return false;
}

}  // namespace

bool PageShown(Page page, const ProjectSettings& s) {
  const bool ui = s.UseInterrupt != 0;
  switch (page) {
    case Page::kStart:
    case Page::kPorts:
    case Page::kProcessor:
    case Page::kFinish:
      return true;
    case Page::kTasks:
      return s.UseTask != 0;
    case Page::kInterrupts:
      return ui;
    case Page::kHandlers:
      return ui && AnySourceEnabled(s);
    case Page::kPrescaler:
      return ui && s.T0IE != 0;
    case Page::kTimers:
      return ui && s.T0IE != 0 && s.PSA == 0;
  }
  return false;
}

std::string_view PageName(Page page) {
  switch (page) {
    case Page::kStart:
      return "Start";
    case Page::kTasks:
      return "Tasks";
    case Page::kInterrupts:
      return "Interrupts";
    case Page::kHandlers:
      return "Interrupt handlers";
    case Page::kPrescaler:
      return "Prescaler";
    case Page::kTimers:
      return "Timers";
    case Page::kPorts:
      return "Port configuration";
    case Page::kProcessor:
      return "Processor";
    case Page::kFinish:
      return "Finish";
  }
  return "Start";
}

}  // namespace brisk
