#include "sim/processor.h"

namespace brisk {

const SimProcessor& SimulatedProcessor(const ProjectSettings&) {
  return kPic16C84;
}

std::optional<std::string> SimulatedConfigWord(const ProjectSettings& s) {
  const char* oscillator = s.Clock <= 200    ? "_LP_OSC"
                           : s.Clock <= 4000 ? "_XT_OSC"
                                             : "_HS_OSC";
  return std::string(oscillator) + " & _WDT_OFF & _PWRTE_ON & _CP_OFF";
}

}  // namespace brisk
