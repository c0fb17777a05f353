#include "pages/interrupts_page.h"

#include <initializer_list>

#include "pages/page_contract.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

constexpr int kGie = 4771;
constexpr int kEeie = 4772;
constexpr int kT0ie = 4773;
constexpr int kInte = 4774;
constexpr int kRbie = 4775;
constexpr int kFallingEdge = 4776;
constexpr int kRisingEdge = 4777;
constexpr int kInternalClock = 4778;
constexpr int kPinClock = 4779;
constexpr int kLowToHigh = 4780;
constexpr int kHighToLow = 4781;
constexpr int kSaveContext = 4886;

void EnableRange(Dialog& dialog, int first, int last, bool enabled) {
  for (int id = first; id <= last; ++id) dialog.EnableItem(id, enabled);
}

// The controls that a toggled check box enables while it is checked.
void EnableDependants(Dialog& dialog, int box, bool enabled) {
  switch (box) {
    case kGie:
      EnableRange(dialog, kEeie, kRbie, enabled);
      break;
    case kT0ie:
      EnableRange(dialog, kInternalClock, kHighToLow, enabled);
      break;
    case kInte:
      EnableRange(dialog, kFallingEdge, kRisingEdge, enabled);
      break;
    default:
      break;
  }
}

int Flag(const Dialog& dialog, int id) {
  return dialog.IsButtonChecked(id) ? 1 : 0;
}

}  // namespace

InterruptsPage::InterruptsPage(ProjectSettings& settings)
    : settings_(settings) {}

void InterruptsPage::OnInit(Dialog& dialog) {
  dialog.CheckButton(kGie, settings_.GIE != 0);
  dialog.CheckButton(kEeie, settings_.EEIE != 0);
  dialog.CheckButton(kT0ie, settings_.T0IE != 0);
  dialog.CheckButton(kInte, settings_.INTE != 0);
  dialog.CheckButton(kRbie, settings_.RBIE != 0);
  dialog.CheckRadioButton(kInternalClock, kPinClock,
                          settings_.T0CS != 0 ? kPinClock : kInternalClock);
  dialog.CheckRadioButton(kLowToHigh, kHighToLow,
                          settings_.T0SE != 0 ? kHighToLow : kLowToHigh);
  dialog.CheckRadioButton(kFallingEdge, kRisingEdge,
                          settings_.INTEDG != 0 ? kRisingEdge : kFallingEdge);
  dialog.CheckButton(kSaveContext, settings_.SaveContext != 0);
  // Context saving is written into assembler files only.
  dialog.EnableItem(kSaveContext, settings_.Language == OutputLanguage::kAsm);
  for (int box : {kGie, kT0ie, kInte}) {
    if (!dialog.IsButtonChecked(box)) EnableDependants(dialog, box, false);
  }
  OpenPage(dialog, settings_.PagePosition);
}

void InterruptsPage::OnCommand(Dialog& dialog, int id) {
  if (id == kGie || id == kT0ie || id == kInte) {
    const bool checked = !dialog.IsButtonChecked(id);
    dialog.CheckButton(id, checked);
    EnableDependants(dialog, id, checked);
    return;
  }
  if (!IsLeaveCommand(id)) return;
  settings_.GIE = Flag(dialog, kGie);
  settings_.EEIE = Flag(dialog, kEeie);
  settings_.T0IE = Flag(dialog, kT0ie);
  settings_.INTE = Flag(dialog, kInte);
  settings_.RBIE = Flag(dialog, kRbie);
  settings_.T0CS = Flag(dialog, kPinClock);
  settings_.T0SE = Flag(dialog, kHighToLow);
  settings_.INTEDG = Flag(dialog, kRisingEdge);
  settings_.SaveContext = Flag(dialog, kSaveContext);
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
