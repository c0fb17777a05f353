#ifndef BRISK_REGEN_LIBGIT2_LIBRARY_H_
#define BRISK_REGEN_LIBGIT2_LIBRARY_H_

#include <string>
#include <string_view>

namespace brisk {

// True once libgit2's global state is set up (the first call sets it up, from
// any thread; it is torn down at exit). Every libgit2 call of regen/ asks
// this first.
bool Libgit2Ready();

// libgit2's message for the call that failed last, or `fallback` when it
// left none.
std::string Libgit2Error(std::string_view fallback);

}  // namespace brisk

#endif  // BRISK_REGEN_LIBGIT2_LIBRARY_H_
