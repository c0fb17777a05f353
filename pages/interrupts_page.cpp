/*
 * Maps the interrupt settings to check boxes and radio pairs, and back again when the page is
 * left. OnInit checks the controls first and then disables the dependants of each unchecked box.
 * While the page is open, OnCommand flips the three boxes that have dependants and leaves
 * settings_ alone; a leave command reads the controls back as 0 or 1 before LeavePage runs.
 */
#include "pages/interrupts_page.h"

#include <initializer_list>

#include "pages/page_contract.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

void EnableAll(Dialog& dialog, std::initializer_list<int> ids, bool enabled) {
  for (int id : ids) dialog.EnableItem(id, enabled);
}

// The controls that a toggled check box enables while it is checked.
void EnableDependants(Dialog& dialog, int box, bool enabled) {
  // Groups are not followed further down: clearing kIdGie disables kIdT0ie, but the clock and edge
  // buttons still follow kIdT0ie's own check mark.
  switch (box) {
    case kIdGie:
      EnableAll(dialog, {kIdEeie, kIdT0ie, kIdInte, kIdRbie}, enabled);
      break;
    case kIdT0ie:
      EnableAll(dialog,
                {kIdInternalClock, kIdPinClock, kIdLowToHigh, kIdHighToLow},
                enabled);
      break;
    case kIdInte:
      EnableAll(dialog, {kIdFallingEdge, kIdRisingEdge}, enabled);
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
  dialog.CheckButton(kIdGie, settings_.GIE != 0);
  dialog.CheckButton(kIdEeie, settings_.EEIE != 0);
  dialog.CheckButton(kIdT0ie, settings_.T0IE != 0);
  dialog.CheckButton(kIdInte, settings_.INTE != 0);
  dialog.CheckButton(kIdRbie, settings_.RBIE != 0);
  dialog.CheckRadioButton(kIdInternalClock, kIdPinClock,
                          settings_.T0CS != 0 ? kIdPinClock : kIdInternalClock);
  dialog.CheckRadioButton(kIdLowToHigh, kIdHighToLow,
                          settings_.T0SE != 0 ? kIdHighToLow : kIdLowToHigh);
  dialog.CheckRadioButton(
      kIdFallingEdge, kIdRisingEdge,
      settings_.INTEDG != 0 ? kIdRisingEdge : kIdFallingEdge);
  dialog.CheckButton(kIdSaveContext, settings_.SaveContext != 0);
  // Context saving is written into assembler files only.
  dialog.EnableItem(kIdSaveContext, settings_.Language == OutputLanguage::kAsm);
  // Must run after the boxes are checked above, since it reads their state. Dependants of a
  // checked box are left as the dialog opened them.
  for (int box : {kIdGie, kIdT0ie, kIdInte}) {
    if (!dialog.IsButtonChecked(box)) EnableDependants(dialog, box, false);
  }
  OpenPage(dialog, settings_.PagePosition);
}

void InterruptsPage::OnCommand(Dialog& dialog, int id) {
  if (id == kIdGie || id == kIdT0ie || id == kIdInte) {
    // The box still holds its state from before the click, hence the negation: a checked box gives
    // false, is cleared and has its dependants disabled.
    const bool checked = !dialog.IsButtonChecked(id);
    dialog.CheckButton(id, checked);
    EnableDependants(dialog, id, checked);
    return;
  }
  if (!IsLeaveCommand(id)) return;
  settings_.GIE = Flag(dialog, kIdGie);
  settings_.EEIE = Flag(dialog, kIdEeie);
  settings_.T0IE = Flag(dialog, kIdT0ie);
  settings_.INTE = Flag(dialog, kIdInte);
  settings_.RBIE = Flag(dialog, kIdRbie);
  // One button of each pair is enough: with kIdPinClock checked T0CS becomes 1, otherwise 0.
  // Disabled controls are read too, so their values survive.
  settings_.T0CS = Flag(dialog, kIdPinClock);
  settings_.T0SE = Flag(dialog, kIdHighToLow);
  settings_.INTEDG = Flag(dialog, kIdRisingEdge);
  settings_.SaveContext = Flag(dialog, kIdSaveContext);
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
