#ifndef BRISK_TESTING_TEMP_DIR_H_
#define BRISK_TESTING_TEMP_DIR_H_

#include <string>
#include <vector>

namespace brisk {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes. Path() has no trailing '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Whole contents of a file; "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes `bytes` to `path`, replacing it; aborts the test run on failure.
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// Names in `folder`, sorted, without "." and ".."; empty when it cannot be
// read.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace brisk

#endif  // BRISK_TESTING_TEMP_DIR_H_
