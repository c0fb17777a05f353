// brisk-gen: generates the source file from the settings without the wizard.
// Run "brisk-gen --help" for its usage.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/brisk_gen_main.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return brisk::BriskGenMain(args, std::cout, std::cerr, brisk::RealFileOps(),
                             isatty(STDERR_FILENO) != 0);
}
