#include "regen/libgit2_library.h"

#include <git2.h>

namespace brisk {
namespace {

// libgit2 wants its global state set up once before any call and torn down
// once at the end; a function-local static does both, and its first use is
// safe from any thread.
class Libgit2 {
 public:
  Libgit2() : status_(git_libgit2_init()) {}
  ~Libgit2() {
    if (status_ >= 0) git_libgit2_shutdown();
  }
  Libgit2(const Libgit2&) = delete;
  Libgit2& operator=(const Libgit2&) = delete;

  bool Ready() const { return status_ >= 0; }

 private:
  int status_;
};

}  // namespace

bool Libgit2Ready() {
  static const Libgit2 library;
  return library.Ready();
}

std::string Libgit2Error(std::string_view fallback) {
  const git_error* error = git_error_last();
  if (error != nullptr && error->message != nullptr && *error->message != 0) {
    return error->message;
  }
  return std::string(fallback);
}

}  // namespace brisk
