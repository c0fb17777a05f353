#include "pages/handlers_page.h"

#include <array>
#include <string>

#include "pages/page_contract.h"
#include "pages/task_picker.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

constexpr int kFirstEdit = 4851;    // 4851..4854
constexpr int kFirstPicker = 4862;  // 4862..4865
constexpr int kSources = 4;

struct Source {
  std::string ProjectSettings::*handler;
  int32_t ProjectSettings::*enable;
};

// In the order of the edits: EEPROM write, TMR0, RB0/INT, RB port change.
constexpr std::array<Source, kSources> kSourceFields = {{
    {&ProjectSettings::EEIE_Handler, &ProjectSettings::EEIE},
    {&ProjectSettings::T0IE_Handler, &ProjectSettings::T0IE},
    {&ProjectSettings::INTE_Handler, &ProjectSettings::INTE},
    {&ProjectSettings::RBIE_Handler, &ProjectSettings::RBIE},
}};

}  // namespace

HandlersPage::HandlersPage(ProjectSettings& settings, Host& host)
    : settings_(settings), host_(host) {}

void HandlersPage::OnInit(Dialog& dialog) {
  for (int k = 0; k < kSources; ++k) {
    dialog.SetItemText(kFirstEdit + k, settings_.*kSourceFields[k].handler);
    const bool enabled = settings_.*kSourceFields[k].enable != 0;
    dialog.EnableItem(kFirstEdit + k, enabled);
    dialog.EnableItem(kFirstPicker + k, enabled);
  }
  OpenPage(dialog, settings_.PagePosition);
}

void HandlersPage::OnCommand(Dialog& dialog, int id) {
  if (id >= kFirstPicker && id < kFirstPicker + kSources) {
    PickTaskInto(host_, settings_, dialog, kFirstEdit + (id - kFirstPicker));
    return;
  }
  if (!IsLeaveCommand(id)) return;
  for (int k = 0; k < kSources; ++k) {
    settings_.*kSourceFields[k].handler =
        CutToName(dialog.GetItemText(kFirstEdit + k));
  }
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
