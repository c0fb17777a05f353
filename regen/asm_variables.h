#ifndef BRISK_REGEN_ASM_VARIABLES_H_
#define BRISK_REGEN_ASM_VARIABLES_H_

#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// The generated Asm declares its variables as "NAME\tequ VARSTART+0xNN"
// after "VARSTART\tequ 0x0c", and users declare theirs the same way.

// `skeleton` with the VARSTART line of `base` (and the comment line above
// it) put back before the skeleton's "If necessary insert your global
// variables declaration here", when the skeleton no longer defines VARSTART
// (no timer and no context saving any more) while `file` still does and a
// line of the user's (one that `base` does not hold) uses it. Otherwise
// `skeleton` as it is. All three are Asm texts.
std::string WithVarstartKept(std::string_view base, std::string_view file,
                             std::string_view skeleton);

// One sentence for each variable of the user's in `merged` (a "NAME equ
// VARSTART+N" line that `skeleton` does not hold, outside conflict blocks)
// at the address of a variable that the skeleton declares and `merged`
// still holds: it names both and the first address that no variable of
// either takes (for a second one, the next such address, and so on). N is
// read as MPASM reads numbers (0x1F, H'1F', 1Fh, D'31', .31, B'11111',
// O'37', and a plain number in the radix in force: hexadecimal, unless a
// "radix" or "list r=" line above sets another).
std::vector<std::string> VariableAddressWarnings(std::string_view merged,
                                                 std::string_view skeleton);

}  // namespace brisk

#endif  // BRISK_REGEN_ASM_VARIABLES_H_
