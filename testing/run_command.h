#ifndef BRISK_TESTING_RUN_COMMAND_H_
#define BRISK_TESTING_RUN_COMMAND_H_

#include <string>

namespace brisk {

// What a shell command did: its exit status (-1 when it did not exit) and
// what it wrote to standard output and standard error, together.
struct CommandRun {
  int exit_status = -1;
  std::string output;
};

// Runs `command` with /bin/sh and waits for it.
CommandRun RunCommand(const std::string& command);

}  // namespace brisk

#endif  // BRISK_TESTING_RUN_COMMAND_H_
