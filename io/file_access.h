#ifndef BRISK_IO_FILE_ACCESS_H_
#define BRISK_IO_FILE_ACCESS_H_

#include <cstddef>
#include <string>

#include "io/file_identity.h"
#include "io/unique_fd.h"
#include "text/result.h"

namespace brisk {

// The most that ReadWholeFile reads: far more than any settings file or
// generated file of ours holds (the largest generated file is about 11 KB),
// so that a device or a huge file given by mistake is refused at once
// instead of being read until memory runs out.
inline constexpr size_t kMaxReadBytes = size_t{1} << 20;  // 1 MiB

enum class ReadStatus {
  kOk = 0,
  kMissing,     // the file (or a folder on its way) does not exist
  kFailed,      // it exists but cannot be read (a folder, no permission)
  kNotRegular,  // a FIFO, device or socket: never opened for reading
  kTooLarge,    // larger than the limit: not read
};

// Reads the whole file at `path` into `bytes` (left empty unless kOk),
// following links. A missing file (or missing folder) is kMissing with no
// reason: for the callers, not an error. Only a regular file is read: a FIFO,
// a device or a socket is kNotRegular and never blocks the caller (the file
// is opened without waiting, and the type checked is that of what was
// opened). A file larger than `max_bytes` is kTooLarge. Anything else that
// stops the read is kFailed. The reason names the file and the cause, such as
// "Cannot read /x/velmo.ini: Permission denied" or "Cannot read /x/p: it is a
// FIFO (named pipe), not a regular file".
// When `stamp` is given it receives the stamp of the file that was read
// (of what was opened, not of the name); for kMissing it says there was none.
// When `held` is given and the read is kOk, it receives the descriptor the
// file was read through, still open, so that the same file can be read
// again after its name has gone to another one; otherwise it holds none.
Result<ReadStatus> ReadWholeFile(const std::string& path, std::string& bytes,
                                 size_t max_bytes = kMaxReadBytes,
                                 FileStamp* stamp = nullptr,
                                 UniqueFd* held = nullptr);

// Reads everything the regular file open for reading as `fd` holds, from
// its start whatever the descriptor's offset, into `bytes`: kOk, kTooLarge
// beyond `max_bytes`, or kFailed with the reason ("Cannot read NAME: ...",
// NAME standing for the file in messages).
Result<ReadStatus> ReadOpenFile(int fd, const std::string& name,
                                std::string& bytes,
                                size_t max_bytes = kMaxReadBytes);

// The cause of a failed read of `path` without the words that name the
// file: "it is a FIFO (named pipe), not a regular file" from
// "Cannot read PATH: it is a FIFO ...", for a message that names the file
// itself.
std::string ReadFailureCause(const Result<ReadStatus>& read,
                             const std::string& path);

enum class FolderStatus {
  kOk = 0,
  kCannotCreate,  // a folder on the way is missing and cannot be made
};

// Creates the folder `path` and every missing folder above it (mode 0700
// for the ones it creates), like `mkdir -p`; ok also when all of them exist.
// Root gives each folder it creates to the owner of the folder it is created
// in. Otherwise the reason names the folder, e.g. "Cannot create the folder
// /x/y: Permission denied".
Result<FolderStatus> MakeFolders(const std::string& path);

}  // namespace brisk

#endif  // BRISK_IO_FILE_ACCESS_H_
