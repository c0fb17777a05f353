#ifndef BRISK_SIM_OUTPUT_LINES_H_
#define BRISK_SIM_OUTPUT_LINES_H_

#include <string>
#include <string_view>

namespace brisk {

// The line of `text` that holds position `at`, without its line end and
// the blanks at either end; "" when `at` is past the end.
std::string LineAt(std::string_view text, size_t at);

}  // namespace brisk

#endif  // BRISK_SIM_OUTPUT_LINES_H_
