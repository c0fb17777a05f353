#include "sim/processor.h"

#include "codegen/chip.h"

namespace brisk {

const SimProcessor& SimulatedProcessor(const ProjectSettings& settings) {
  return settings.Processor == 1 ? kPic16F84A : kPic16C84;
}

std::optional<std::string> SimulatedConfigWord(const ProjectSettings& s) {
  if (s.ConfigWord != 0) return std::nullopt;
  // The word the Processor page would write for this clock, watchdog off.
  ProjectSettings word;
  word.Oscillator = FittingOscillator(s.Clock);
  word.Watchdog = 0;
  word.PowerUpTimer = 1;
  word.CodeProtect = 0;
  return ConfigWordText(word);
}

}  // namespace brisk
