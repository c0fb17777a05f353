/*
 * Reads the command's merged output to its end before pclose waits for the child, so a child that
 * writes much cannot block on a full pipe.
 */
#include "testing/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace brisk {

CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  return run;
}

}  // namespace brisk
