#ifndef BRISK_TESTING_KILL_WHILE_WRITING_H_
#define BRISK_TESTING_KILL_WHILE_WRITING_H_

// Processes killed in the middle of writing a file, for the tests that
// what they leave is always whole (header only).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace brisk {

// `kills` times: starts a child that calls `write(i)` over and over, with
// i = first, 1 - first, first, ..., kills it with SIGKILL after 0.2 to 3.2
// milliseconds (drawn from `seed`, so a failure repeats), waits for it and
// calls `check(kill_number)`, which judges what the killed writer left.
// Stops at the first fatal failure.
inline void KillWhileWriting(int kills, unsigned seed, int first,
                             const std::function<void(int i)>& write,
                             const std::function<void(int kill_number)>& check) {
  for (int kill_number = 0; kill_number < kills; ++kill_number) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = first;; i = 1 - i) write(i);
    }
    usleep(200 + rand_r(&seed) % 3000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    check(kill_number);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace brisk

#endif  // BRISK_TESTING_KILL_WHILE_WRITING_H_
