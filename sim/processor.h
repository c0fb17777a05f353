#ifndef BRISK_SIM_PROCESSOR_H_
#define BRISK_SIM_PROCESSOR_H_

#include <optional>
#include <string>
#include <string_view>

#include "settings/project_settings.h"

namespace brisk {

// The chip a simulation runs, as each tool names it.
struct SimProcessor {
  std::string_view name;     // as the user knows it: "PIC16C84"
  std::string_view gpasm;    // gpasm's -p
  std::string_view include;  // the include file of its registers
  std::string_view gpsim;    // gpsim's -p, and the prefix of its attributes
  // Empty, or one sentence on where gpsim's model is not this chip.
  std::string_view gpsim_limit;
};

inline constexpr SimProcessor kPic16C84 = {"PIC16C84", "p16c84", "p16c84.inc",
                                           "p16c84", ""};
inline constexpr SimProcessor kPic16F84A = {
    "PIC16F84A", "p16f84a", "p16f84a.inc", "p16f84",
    "gpsim 0.31 has no model of the PIC16F84A, so the run used its "
    "PIC16F84, which has the same registers, memory and instruction "
    "timing."};

// The chip that the file for `settings` is written for: the PIC16F84A when
// Processor is 1, else the PIC16C84.
const SimProcessor& SimulatedProcessor(const ProjectSettings& settings);

// What the runnable copy of the file for `settings` writes as its
// configuration word, as the operand of __CONFIG, while the file writes
// none (ConfigWord 0): the watchdog off (an erased chip has it on, and it
// would reset the chip every 18 ms), the power-up timer on, no code
// protection, and the oscillator that fits the clock (LP up to 200 kHz, XT
// up to 4000 kHz, HS above). Nothing when the generated file writes a word
// of its own (ConfigWord 1), which the copy then keeps, watchdog and all.
std::optional<std::string> SimulatedConfigWord(const ProjectSettings& settings);

}  // namespace brisk

#endif  // BRISK_SIM_PROCESSOR_H_
