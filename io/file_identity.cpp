/*
 * Finds out which file a path leads to and whether two paths, or two looks at one file, agree.
 * ResolveLinks follows links one at a time; IsSameFile puts both paths through it and then
 * compares device and inode, or name and folder when neither file exists. The remaining functions
 * work on stat results, and GiveToFolderOwner also changes the owner.
 */
#include "io/file_identity.h"

#include <unistd.h>

#include <cerrno>

#include "io/file_access.h"
#include "io/path.h"

namespace brisk {
namespace {

// Symbolic links followed before giving up, as the kernel does.
constexpr int kMaxLinkHops = 40;

// The last component of `path` ("" when it ends in '/').
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int ResolveLinks(const std::string& path, LinkTarget& target) {
  target.path = path;
  // The last round only looks: a chain of 40 links still resolves, and a 41st gives ELOOP.
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (lstat(target.path.c_str(), &target.st) != 0) {
      // A missing file is a success: target.path is then where it would be created, and target.st
      // describes nothing.
      if (errno != ENOENT) return errno;
      target.exists = false;
      return 0;
    }
    if (!S_ISLNK(target.st.st_mode)) {
      target.exists = true;
      return 0;
    }
    // One byte to spare, because readlink cuts a long target silently: only a result shorter than
    // the buffer is known to be whole. If lstat reports size 0, the buffer goes from 1 to 66 to
    // 196 bytes.
    std::string link(static_cast<size_t>(target.st.st_size) + 1, '\0');
    for (;;) {
      const ssize_t n = readlink(target.path.c_str(), link.data(), link.size());
      if (n < 0) return errno;
      if (static_cast<size_t>(n) < link.size()) {
        link.resize(static_cast<size_t>(n));
        break;
      }
      // The link grew since lstat (or reports no size): try a larger buffer.
      link.resize(link.size() * 2 + 64);
    }
    if (link.empty()) return ENOENT;
    target.path =
        link.front() == '/' ? link : FolderOf(target.path) + "/" + link;
  }
  return ELOOP;
}

bool FileStamp::operator==(const FileStamp& other) const {
  const auto same_time = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  return exists == other.exists && dev == other.dev && ino == other.ino &&
         size == other.size && same_time(mtime, other.mtime) &&
         same_time(ctime, other.ctime);
}

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = st.st_size;
  stamp.mtime = st.st_mtim;
  stamp.ctime = st.st_ctim;
  return stamp;
}

std::string FileKindText(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a regular file";
}

bool IsSameFile(const std::string& a, const std::string& b) {
  LinkTarget ta, tb;
  // lstat gives ENOENT for an empty path, which ResolveLinks would take for a file not created
  // yet, so empty paths are turned away first.
  if (a.empty() || b.empty() || ResolveLinks(a, ta) != 0 ||
      ResolveLinks(b, tb) != 0) {
    return false;
  }
  if (ta.exists || tb.exists) {
    return ta.exists && tb.exists && ta.st.st_dev == tb.st.st_dev &&
           ta.st.st_ino == tb.st.st_ino;
  }
  // Neither is there yet: the same once created if the names match and the
  // folders are one folder.
  const std::string name = NameOf(ta.path);
  if (name.empty() || name != NameOf(tb.path)) return false;
  struct stat fa {
  }, fb{};
  // stat follows links, so two spellings of one folder match; a missing folder makes the answer
  // false.
  return stat(FolderOf(ta.path).c_str(), &fa) == 0 &&
         stat(FolderOf(tb.path).c_str(), &fb) == 0 && fa.st_dev == fb.st_dev &&
         fa.st_ino == fb.st_ino;
}

int GiveToFolderOwner(int fd, const std::string& folder) {
  if (geteuid() != 0) return 0;
  struct stat st {};
  // A folder that cannot be examined, or that root owns, leaves the new file as it is and is no
  // error.
  if (stat(folder.c_str(), &st) != 0 || st.st_uid == 0) return 0;
  if (fchown(fd, st.st_uid, st.st_gid) != 0) return errno;
  return 0;
}

}  // namespace brisk
