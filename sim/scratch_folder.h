#ifndef BRISK_SIM_SCRATCH_FOLDER_H_
#define BRISK_SIM_SCRATCH_FOLDER_H_

#include <string>

#include "text/result.h"

namespace brisk {

// A new private folder ("brisk-sim.XXXXXX" in $TMPDIR, or /tmp when that is
// unset or not absolute) for the files of one simulation, removed with all
// it holds when the object goes, however the simulation ended.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Makes the folder. Fails with the reason (naming the parent folder)
  // when it cannot be made.
  Result<int> Create();

  // The folder, without a trailing '/'; "" before Create succeeded.
  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace brisk

#endif  // BRISK_SIM_SCRATCH_FOLDER_H_
