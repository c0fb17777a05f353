#ifndef BRISK_TESTING_BRISK_GEN_RUN_H_
#define BRISK_TESTING_BRISK_GEN_RUN_H_

#include <sstream>
#include <string>
#include <vector>

#include "io/file_ops.h"
#include "tools/brisk_gen_main.h"

namespace brisk {

// One run of brisk-gen, in the test's process: its exit status and what it
// wrote to standard output and standard error.
struct GenRun {
  int status;
  std::string out;
  std::string err;
};

// Runs brisk-gen with `args` (after the program's name), replacing files
// through `ops`.
inline GenRun RunBriskGen(const std::vector<std::string>& args,
                          FileOps& ops = RealFileOps()) {
  std::ostringstream out, err;
  const int status = BriskGenMain(args, out, err, ops);
  return {status, out.str(), err.str()};
}

}  // namespace brisk

#endif  // BRISK_TESTING_BRISK_GEN_RUN_H_
