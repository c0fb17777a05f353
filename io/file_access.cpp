/*
 * Reads regular files up to a size limit and creates missing folders. ReadWholeFile starts from a
 * path and ReadOpenFile from a descriptor; both check the type with fstat and then hand over to
 * ReadFrom, which gathers the bytes. Output arguments are cleared before the first step that can
 * fail, so a failed read leaves no old or partial bytes. MakeFolders stops at the first error and
 * leaves in place the folders it has already made.
 */
#include "io/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "io/file_identity.h"
#include "io/path.h"

namespace brisk {

namespace {

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// ReadFailureCause matches this prefix word for word, so the two texts must change together.
Result<ReadStatus> ReadFailure(ReadStatus status, const std::string& path,
                               const std::string& cause) {
  return Result<ReadStatus>::Fail(status, "Cannot read " + path + ": " + cause);
}

Result<ReadStatus> TooLarge(const std::string& path, const std::string& size,
                            size_t max_bytes) {
  return ReadFailure(ReadStatus::kTooLarge, path,
                     "it is " + size + " bytes long, larger than any file " +
                         "this program writes (" + std::to_string(max_bytes) +
                         " bytes at most)");
}

// Reads from offset 0 of the regular file `fd`, whose size `st` gives.
Result<ReadStatus> ReadFrom(int fd, const std::string& path,
                            const struct stat& st, std::string& bytes,
                            size_t max_bytes) {
  bytes.clear();
  // A size equal to the limit passes: with a limit of 5, 5 bytes are read and 6 refused. The
  // comparison is in 64 bits, before the size is narrowed for reserve.
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes)
    return TooLarge(path, std::to_string(st.st_size), max_bytes);
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    // The offset is the count of bytes gathered so far, so a short read goes on where it stopped,
    // and the descriptor's own offset neither matters nor moves.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer,
                              static_cast<off_t>(bytes.size()));
    if (n > 0) {
      // The file may grow while it is read.
      if (bytes.size() + static_cast<size_t>(n) > max_bytes) {
        bytes.clear();
        return TooLarge(path, "more than " + std::to_string(max_bytes),
                        max_bytes);
      }
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      // End of file, not st_size, ends the loop, so a file that shrank meanwhile is kOk with what
      // was left.
      return {};
    } else if (errno != EINTR) {
      const int error = errno;
      bytes.clear();
      return ReadFailure(ReadStatus::kFailed, path, std::strerror(error));
    }
  }
}

}  // namespace

Result<ReadStatus> ReadWholeFile(const std::string& path, std::string& bytes,
                                 size_t max_bytes, FileStamp* stamp,
                                 UniqueFd* held) {
  bytes.clear();
  if (stamp != nullptr) *stamp = FileStamp{};
  if (held != nullptr) held->Reset();
  const auto fail = [&](ReadStatus status, const std::string& cause) {
    return ReadFailure(status, path, cause);
  };
  const auto not_regular = [&](mode_t mode) {
    if (S_ISDIR(mode)) return fail(ReadStatus::kFailed, std::strerror(EISDIR));
    return fail(ReadStatus::kNotRegular,
                "it is " + FileKindText(mode) + ", not a regular file");
  };
  // Looked at before it is opened: opening a device can have effects of its
  // own (a tape rewinds, a modem hangs up).
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a plain file stands where the path needs a folder, so nothing can exist
    // below it.
    if (errno == ENOENT || errno == ENOTDIR) {
      return Result<ReadStatus>{ReadStatus::kMissing, ""};
    }
    return fail(ReadStatus::kFailed, std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
  // Without O_NONBLOCK a FIFO put in its place since the stat would wait
  // for a writer for ever.
  UniqueFd opened(
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!opened.IsOpen()) {
    // The file can vanish between the stat and the open, so these errors mean missing here too.
    if (errno == ENOENT || errno == ENOTDIR) {
      return Result<ReadStatus>{ReadStatus::kMissing, ""};
    }
    return fail(ReadStatus::kFailed, std::strerror(errno));
  }
  const int fd = opened.Get();
  // Overwrites what the stat by name gave: type, size and stamp must describe the file that was
  // opened, which may be another one.
  if (fstat(fd, &st) != 0)
    return fail(ReadStatus::kFailed, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
  // Taken before the bytes are read, so a write during the read leaves the stamp older than the
  // file and a later comparison can notice it.
  if (stamp != nullptr) *stamp = StampOf(st);
  Result<ReadStatus> result = ReadFrom(fd, path, st, bytes, max_bytes);
  if (result.ok() && held != nullptr) held->TakeFrom(opened);
  return result;
}

// Leaves `fd` open. A folder is kNotRegular here, not kFailed as in ReadWholeFile.
Result<ReadStatus> ReadOpenFile(int fd, const std::string& name,
                                std::string& bytes, size_t max_bytes) {
  bytes.clear();
  struct stat st {};
  if (fstat(fd, &st) != 0)
    return ReadFailure(ReadStatus::kFailed, name, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    return ReadFailure(ReadStatus::kNotRegular, name,
                       "it is " + FileKindText(st.st_mode) +
                           ", not a regular file");
  }
  return ReadFrom(fd, name, st, bytes, max_bytes);
}

// With the path /x/p, "Cannot read /x/p: Is a directory" becomes "Is a directory". A reason that
// starts otherwise, such as the empty one of kMissing, is returned whole.
std::string ReadFailureCause(const Result<ReadStatus>& read,
                             const std::string& path) {
  const std::string named = "Cannot read " + path + ": ";
  return read.reason.starts_with(named) ? read.reason.substr(named.size())
                                        : read.reason;
}

Result<FolderStatus> MakeFolders(const std::string& path) {
  const auto cannot = [](const std::string& folder, int error) {
    return Result<FolderStatus>::Fail(
        FolderStatus::kCannotCreate,
        Reason("Cannot create the folder", folder, error));
  };
  for (const std::string& folder : FoldersDownTo(path)) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return cannot(folder, ENOTDIR);
      continue;
    }
    if (errno != ENOENT) return cannot(folder, errno);
    // Another process may create it between the stat and here.
    if (mkdir(folder.c_str(), 0700) != 0) {
      // Only folders made here change owner, so one made by another process is passed over.
      if (errno == EEXIST) continue;
      return cannot(folder, errno);
    }
    // Opened, not named, for the owner: the name could be swapped for a link
    // meanwhile, and the link's target must not change hands.
    const int fd =
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      const int error = GiveToFolderOwner(fd, FolderOf(folder));
      ::close(fd);
      if (error != 0) return cannot(folder, error);
    }
  }
  return {};
}

}  // namespace brisk
