/*
 * Shows each port as a row of check boxes, where a set bit means an input, and writes the boxes
 * back to the settings. OnInit paints the boxes from PortA and PortB, a click changes box and bit
 * together, and leaving trusts the boxes alone. The box arrays fix the pin numbers: the index in
 * the array is the bit in the port.
 */
#include "pages/ports_page.h"

#include <array>

#include "pages/page_contract.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

void ShowPin(Dialog& dialog, int id, char port, int pin, bool input) {
  dialog.CheckButton(id, input);
  dialog.SetItemText(id, PinCaption(port, pin, input));
}

template <size_t N>
void ShowPort(Dialog& dialog, const std::array<int, N>& boxes, char port,
              int16_t inputs) {
  for (size_t i = 0; i < N; ++i) {
    const int pin = static_cast<int>(i);
    // For inputs 0x05, pins 0 and 2 give 1 and are shown as inputs.
    ShowPin(dialog, boxes[i], port, pin, (inputs >> pin) & 1);
  }
}

template <size_t N>
int16_t PortFromBoxes(const Dialog& dialog, const std::array<int, N>& boxes) {
  // Starts from zero, so bits without a box are lost: five boxes give at most 0x1F.
  int value = 0;
  for (size_t i = 0; i < N; ++i) {
    if (dialog.IsButtonChecked(boxes[i])) value |= 1 << i;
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
  ShowPort(dialog, kIdPortAPins, 'A', settings_.PortA);
  ShowPort(dialog, kIdPortBPins, 'B', settings_.PortB);
  OpenPage(dialog, settings_.PagePosition);
}

void PortsPage::OnCommand(Dialog& dialog, int id) {
  const int pin_a = IndexOfId(kIdPortAPins, id);
  const int pin_b = IndexOfId(kIdPortBPins, id);
  if (pin_a >= 0 || pin_b >= 0) {
    const bool is_a = pin_a >= 0;
    int16_t& port = is_a ? settings_.PortA : settings_.PortB;
    const int pin = is_a ? pin_a : pin_b;
    const bool input = (port >> pin) & 1;
    // `input` is the direction before the click, so the box gets its opposite.
    ShowPin(dialog, id, is_a ? 'A' : 'B', pin, !input);
    // XOR touches this pin's bit only: 0x0100 with pin 1 becomes 0x0102.
    port = static_cast<int16_t>(port ^ (1 << pin));
    return;
  }
  if (!IsLeaveCommand(id)) return;
  settings_.PortA = PortFromBoxes(dialog, kIdPortAPins);
  settings_.PortB = PortFromBoxes(dialog, kIdPortBPins);
  // The pins shown replace what the settings file wrote.
  DropUnfitNumber(settings_, "PortA");
  DropUnfitNumber(settings_, "PortB");
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
