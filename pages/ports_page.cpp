#include "pages/ports_page.h"

#include "pages/page_contract.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

constexpr int kFirstA = 4801;  // 4801..4805: RA0..RA4
constexpr int kPinsA = 5;
constexpr int kFirstB = 4806;  // 4806..4813: RB0..RB7
constexpr int kPinsB = 8;

void ShowPin(Dialog& dialog, int id, char port, int pin, bool input) {
  dialog.CheckButton(id, input);
  dialog.SetItemText(id, PinCaption(port, pin, input));
}

int16_t PortFromBoxes(const Dialog& dialog, int first, int pins) {
  int value = 0;
  for (int i = 0; i < pins; ++i) {
    if (dialog.IsButtonChecked(first + i)) value |= 1 << i;
  }
  return static_cast<int16_t>(value);
}

}  // namespace

std::string PinCaption(char port, int pin, bool input) {
  std::string caption(1, port);
  caption += static_cast<char>('0' + pin);
  caption += input ? " pin (input)" : " pin (output)";
  return caption;
}

PortsPage::PortsPage(ProjectSettings& settings) : settings_(settings) {}

void PortsPage::OnInit(Dialog& dialog) {
  for (int i = 0; i < kPinsA; ++i) {
    ShowPin(dialog, kFirstA + i, 'A', i, (settings_.PortA >> i) & 1);
  }
  for (int i = 0; i < kPinsB; ++i) {
    ShowPin(dialog, kFirstB + i, 'B', i, (settings_.PortB >> i) & 1);
  }
  OpenPage(dialog, settings_.PagePosition);
}

void PortsPage::OnCommand(Dialog& dialog, int id) {
  const bool is_a = id >= kFirstA && id < kFirstA + kPinsA;
  const bool is_b = id >= kFirstB && id < kFirstB + kPinsB;
  if (is_a || is_b) {
    int16_t& port = is_a ? settings_.PortA : settings_.PortB;
    const int pin = id - (is_a ? kFirstA : kFirstB);
    const bool input = (port >> pin) & 1;
    ShowPin(dialog, id, is_a ? 'A' : 'B', pin, !input);
    port = static_cast<int16_t>(port ^ (1 << pin));
    return;
  }
  if (!IsLeaveCommand(id)) return;
  settings_.PortA = PortFromBoxes(dialog, kFirstA, kPinsA);
  settings_.PortB = PortFromBoxes(dialog, kFirstB, kPinsB);
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
