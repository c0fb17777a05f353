#ifndef BRISK_TEXT_RESULT_H_
#define BRISK_TEXT_RESULT_H_

#include <string>
#include <utility>

namespace brisk {

// How an operation of the core ended: a status of the operation's own enum,
// whose zero value means success, and a sentence for the person who will read
// it (what went wrong, naming the file or setting, and what to do). The
// reason is empty on success unless the operation has something to tell even
// then. The core never prints: callers hand the reason to the user.
template <typename Status>
struct Result {
  Status status{};
  std::string reason;

  bool ok() const { return status == Status{}; }

  static Result Ok() { return Result{}; }
  static Result Fail(Status status, std::string reason) {
    return Result{status, std::move(reason)};
  }
};

}  // namespace brisk

#endif  // BRISK_TEXT_RESULT_H_
