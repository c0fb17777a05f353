#ifndef BRISK_IO_FILE_OPS_H_
#define BRISK_IO_FILE_OPS_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "text/result.h"

namespace brisk {

// The POSIX calls through which files are replaced. It exists so that tests
// can make a write fail part way, a disk fill up or a rename fail; the real
// implementation forwards to the system. Return values and errno follow the
// system calls of the same names.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  // linkat(2) of `from` to the new name `to`, following `from` if it is a
  // symbolic link (so that "/proc/self/fd/N" links the open file itself).
  virtual int Link(const char* from, const char* to);
};

// The process-wide real implementation.
FileOps& RealFileOps();

enum class ReplaceStatus {
  kOk = 0,
  kCannotOpen,     // nothing was changed: folder, missing folder, no permission
  kWriteFailed,    // a write, flush or rename failed; the old file is whole
                   // (or, when only the folder could not be flushed after the
                   // rename, the new file is in place; the reason says so)
  kTargetChanged,  // ReplaceOptions::still_current said no: nothing changed
};

struct ReplaceOptions {
  // Asked as the very last step before the rename that puts the new file in
  // place, once every byte of it is written and flushed: false leaves the
  // target as it is (kTargetChanged, with no reason). Lets a caller that
  // computed `bytes` from the target's old contents make sure nobody changed
  // them meanwhile; the rename alone then remains between its look and the
  // replacement. Not asked for a target that is written in place.
  std::function<bool()> still_current;
  // true: a symbolic link at the path replaces the file it points to, and
  // a device or a pipe is written in place (the generated file itself).
  // false: the path is never followed and nothing at it is ever opened or
  // written through: a link, a FIFO, a device, an empty folder or a file
  // with other names (hard links) is replaced by the new regular file (the
  // files kept beside the generated one).
  bool follow_links = true;
};

// Makes the file at `path` hold exactly `bytes`.
// A regular file (or a new one) is written to a temporary file beside it
// (io/temp_files.h), flushed and renamed over it only when every byte is
// written, and the folder is flushed after the rename. An existing file keeps
// its permissions (and, where the caller may, its owner); a new file that
// root creates in another user's folder belongs to that user. A symbolic link
// replaces the file it points to. A target that exists but is not a regular
// file (a device, a pipe) is written in place. A folder, a missing folder or
// a file that cannot be written gives kCannotOpen and changes nothing. No
// temporary file is left behind on failure, and our temporary files that
// killed writers left in the folder are removed (io/temp_files.h). A
// failure's reason names the file and the system's error. `options` change
// this as they say.
Result<ReplaceStatus> ReplaceFile(const std::string& path,
                                  std::string_view bytes,
                                  FileOps& ops = RealFileOps(),
                                  const ReplaceOptions& options = {});

// Writes `bytes` as a new file under the first of the names `name_for(0)`,
// `name_for(1)`, ... (at most `tries`, all in one folder) at which nothing
// stands, and sets `chosen` to it. The file is written and flushed under a
// temporary name first and then linked to its name, which fails where
// anything is (a file, a link, a folder, a FIFO): nothing is ever replaced,
// opened or written through. It gets the permissions `mode` (a new file of
// root's in another user's folder is that user's). kWriteFailed when every
// name is taken or a write fails; kCannotOpen when no file can be created.
Result<ReplaceStatus> WriteNewFile(
    const std::function<std::string(unsigned)>& name_for, unsigned tries,
    std::string_view bytes, mode_t mode, std::string& chosen,
    FileOps& ops = RealFileOps());

}  // namespace brisk

#endif  // BRISK_IO_FILE_OPS_H_
