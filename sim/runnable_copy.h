#ifndef BRISK_SIM_RUNNABLE_COPY_H_
#define BRISK_SIM_RUNNABLE_COPY_H_

#include <optional>
#include <string>
#include <string_view>

#include "sim/processor.h"
#include "text/result.h"

namespace brisk {

// The label that the runnable copy puts right after the hardware
// initialisation of main (after its write of INTCON), where the
// simulation reads the registers. Names beginning "brisk_" are the file's
// own, so no routine of the user's can clash with it.
inline constexpr std::string_view kReadyLabel = "brisk_sim_ready";
// The endless loop that the copy adds when main has none.
inline constexpr std::string_view kIdleLabel = "brisk_sim_idle";

enum class RunnableStatus : int {
  kMade = 0,
  kNotRecognised = 1,  // the text is not a generated assembler file
};

// Makes the generated assembler text `text` runnable on `processor`, into
// `out`: an include line that is only a comment becomes the processor's
// include (one is added at the top when the file has neither), the
// configuration word `config_word` is added after it unless the file
// writes its own (__CONFIG), kReadyLabel follows main's write of INTCON,
// and where main has no endless loop of its own one is added there. Line
// ends are the text's. Every other line is kept as it is. Fails with
// kNotRecognised (and which part is missing) when the text has no main
// label or main writes no INTCON.
Result<RunnableStatus> MakeRunnable(
    std::string_view text, const SimProcessor& processor,
    const std::optional<std::string>& config_word, std::string& out);

}  // namespace brisk

#endif  // BRISK_SIM_RUNNABLE_COPY_H_
