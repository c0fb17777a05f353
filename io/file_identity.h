#ifndef BRISK_IO_FILE_IDENTITY_H_
#define BRISK_IO_FILE_IDENTITY_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace brisk {

// What a path finally names once every symbolic link on its last component
// has been followed: the file that a write through the path changes.
struct LinkTarget {
  std::string path;     // the path of that file; `path` itself without links
  bool exists = false;  // false for a new file or a dangling link
  struct stat st {};    // describes the file when it exists
};

// Follows `path` through every symbolic link (relative links are taken from
// the folder of the link) as the kernel does, up to 40 of them. Returns 0 and
// fills `target`, or the errno that stopped it (ELOOP for a loop, or what
// lstat or readlink gave).
int ResolveLinks(const std::string& path, LinkTarget& target);

// One version of one file: which file it is (device and inode) and when it
// last changed (size, modification and status-change times to the
// nanosecond). A save in place changes the times, a save by rename the
// inode; either way the stamp differs, except for a save within the same
// clock tick that keeps the size, which only a look at the bytes tells.
struct FileStamp {
  bool exists = false;  // false: there was no file (the rest is zero)
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime {};
  struct timespec ctime {};

  bool operator==(const FileStamp& other) const;
};

// The stamp of the file that `st` describes.
FileStamp StampOf(const struct stat& st);

// "a FIFO (named pipe)", "a character device", "a block device", "a socket",
// "a folder", "a symbolic link" or "a regular file": the kind of file that
// `mode` (st_mode) describes, for messages.
std::string FileKindText(mode_t mode);

// Whether `a` and `b` name one file after links are followed: the same
// device and inode when both exist, otherwise the same name in the same
// folder (so that a file not yet created is caught as well). Paths that
// cannot be resolved are not the same.
bool IsSameFile(const std::string& a, const std::string& b);

// What root must do with a file or folder it has just created in `folder`:
// when this process runs as root and `folder` belongs to another user, the
// new file (descriptor `fd`) is given to the folder's owner and group, so
// that a save run with sudo never leaves the owner a file they cannot
// replace. Does nothing otherwise. Returns 0 or the errno of fchown.
int GiveToFolderOwner(int fd, const std::string& folder);

}  // namespace brisk

#endif  // BRISK_IO_FILE_IDENTITY_H_
