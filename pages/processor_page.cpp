/*
 * Connects the chip list, the flag boxes and the oscillator buttons with the settings. OnInit
 * fills them, selecting nothing where the stored chip or oscillator is not usable, and OnCommand
 * writes them back only on leaving. Where a control gives a value, the matching UnfitNumbers entry
 * is dropped with it, so the file's text does not outlive the number it stood for.
 */
#include "pages/processor_page.h"

#include "codegen/chip.h"
#include "pages/page_contract.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// The controls that matter only when the configuration word is written; kIdWriteConfigWord itself
// is not among them, as it has to stay clickable.
constexpr int kWordParts[] = {
    kIdOscillators[0], kIdOscillators[1], kIdOscillators[2], kIdOscillators[3],
    kIdWatchdogTimer,  kIdPowerUpTimer,   kIdCodeProtect};

void EnableWordParts(Dialog& dialog, bool enabled) {
  for (const int id : kWordParts) dialog.EnableItem(id, enabled);
}

// The flags of the page's check boxes, by control.
struct FlagBox {
  int id;
  // A pointer to member lets one loop load the four flags and another store them.
  int32_t ProjectSettings::*flag;
  const char* key;
};
constexpr FlagBox kFlagBoxes[] = {
    {kIdWriteConfigWord, &ProjectSettings::ConfigWord, "ConfigWord"},
    {kIdWatchdogTimer, &ProjectSettings::Watchdog, "Watchdog"},
    {kIdPowerUpTimer, &ProjectSettings::PowerUpTimer, "PowerUpTimer"},
    {kIdCodeProtect, &ProjectSettings::CodeProtect, "CodeProtect"},
};

}  // namespace

ProcessorPage::ProcessorPage(ProjectSettings& settings) : settings_(settings) {}

void ProcessorPage::OnInit(Dialog& dialog) {
  // A chip number recorded as unfit selects no row, whatever Processor holds.
  const bool known = UnfitNumberText(settings_, "Processor") == nullptr;
  for (const Chip& chip : Chips()) {
    const int row = dialog.AddString(kIdProcessor, chip.name);
    // The chip's index in Chips(). It relies on `chip` being a reference into that array; a copy
    // would have an unrelated address.
    const long value = static_cast<long>(&chip - Chips().data());
    dialog.SetItemData(kIdProcessor, row, value);
    if (known && value == settings_.Processor) {
      dialog.SetCurSel(kIdProcessor, row);
    }
  }
  for (const FlagBox& box : kFlagBoxes) {
    dialog.CheckButton(box.id, settings_.*box.flag != 0);
  }
  // The range is checked before the value is used as an index; 9 with four buttons leaves the
  // group empty.
  const int32_t oscillator = settings_.Oscillator;
  if (UnfitNumberText(settings_, "Oscillator") == nullptr && oscillator >= 0 &&
      oscillator < static_cast<int32_t>(kIdOscillators.size())) {
    dialog.CheckRadioButton(kIdOscillators.front(), kIdOscillators.back(),
                            kIdOscillators[static_cast<size_t>(oscillator)]);
  }
  EnableWordParts(dialog, settings_.ConfigWord != 0);
  OpenPage(dialog, settings_.PagePosition);
}

void ProcessorPage::OnCommand(Dialog& dialog, int id) {
  if (id == kIdWriteConfigWord) {
    // Only the look changes here; ConfigWord itself is stored on leaving.
    EnableWordParts(dialog, dialog.IsButtonChecked(kIdWriteConfigWord));
    return;
  }
  if (!IsLeaveCommand(id)) return;
  // No row is selected when the settings file named no chip, or when the
  // user typed into the combo box's edit field: the chip stays as it was.
  if (const int row = dialog.GetCurSel(kIdProcessor); row >= 0) {
    // Takes the index kept with the row, not the row number.
    settings_.Processor =
        static_cast<int32_t>(dialog.GetItemData(kIdProcessor, row));
    DropUnfitNumber(settings_, "Processor");
  }
  for (const FlagBox& box : kFlagBoxes) {
    // Normalizes the flag: a 5 from the file ticks the box and comes back as 1.
    settings_.*box.flag = dialog.IsButtonChecked(box.id) ? 1 : 0;
    DropUnfitNumber(settings_, box.key);
  }
  // With no button checked nothing is stored, and Oscillator and its unfit entry both stay.
  for (size_t i = 0; i < kIdOscillators.size(); ++i) {
    if (!dialog.IsButtonChecked(kIdOscillators[i])) continue;
    settings_.Oscillator = static_cast<int32_t>(i);
    DropUnfitNumber(settings_, "Oscillator");
  }
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
