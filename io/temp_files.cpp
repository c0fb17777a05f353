#include "io/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "io/path.h"

namespace brisk {
namespace {

constexpr char kDigits[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kRandomLength = 6;
// The dot before the name, the dot before the random part, the random part
// and the suffix.
constexpr size_t kOverhead = 1 + 1 + kRandomLength + kTempFileSuffix.size();

bool IsRandomChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The part of `name` that goes into a temporary name in a folder allowing
// `name_max` bytes.
std::string_view Stem(std::string_view name, size_t name_max) {
  const size_t room = name_max > kOverhead ? name_max - kOverhead : 1;
  if (name.size() <= room) return name;
  size_t cut = room;
  // Never half a character: a name that is not valid UTF-8 shows as garbage
  // in file managers.
  while (cut > 1 && IsUtf8Continuation(name[cut])) --cut;
  return name.substr(0, cut);
}

std::string RandomPart(unsigned attempt) {
  static uint64_t counter = 0;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^
               (static_cast<uint64_t>(now.tv_sec) << 20) ^
               (static_cast<uint64_t>(getpid()) << 40) ^ (++counter << 8) ^
               attempt;
  // splitmix64 finaliser: neighbouring inputs give unrelated names.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  std::string part(kRandomLength, 'X');
  for (char& c : part) {
    c = kDigits[x % (sizeof(kDigits) - 1)];
    x /= sizeof(kDigits) - 1;
  }
  return part;
}

}  // namespace

size_t NameMaxOf(const std::string& folder) {
  const long max =
      pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

std::string TempFileName(const std::string& target, size_t name_max,
                         unsigned attempt) {
  const size_t slash = target.rfind('/');
  const std::string_view whole(target);
  const std::string_view folder = slash == std::string::npos
                                      ? std::string_view()
                                      : whole.substr(0, slash + 1);
  const std::string_view name =
      slash == std::string::npos ? whole : whole.substr(slash + 1);
  std::string temp(folder);
  temp += '.';
  temp += Stem(name, name_max);
  temp += '.';
  temp += RandomPart(attempt);
  temp += kTempFileSuffix;
  return temp;
}

bool IsTempFileName(std::string_view name, std::string_view target_name,
                    size_t name_max) {
  if (name.size() < kOverhead + 1 || name.front() != '.' ||
      !name.ends_with(kTempFileSuffix)) {
    return false;
  }
  const size_t random_start =
      name.size() - kTempFileSuffix.size() - kRandomLength;
  if (name[random_start - 1] != '.') return false;
  for (size_t i = random_start; i < random_start + kRandomLength; ++i) {
    if (!IsRandomChar(name[i])) return false;
  }
  if (target_name.empty()) return true;
  return name.substr(1, random_start - 2) == Stem(target_name, name_max);
}

std::string LinkablePath(int fd) {
  static const bool available = access("/proc/self/fd", X_OK) == 0;
  if (!available || fd < 0) return "";
  return "/proc/self/fd/" + std::to_string(fd);
}

namespace {

// Attempts at a fresh temporary name before giving up.
constexpr unsigned kMaxNameAttempts = 100;

bool Unnamable(int error) {
  // The file system or the kernel has no O_TMPFILE.
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

int CreateTempFile(const std::string& target, mode_t mode, FileOps& ops,
                   TempFile& temp) {
  temp = TempFile{};
  const std::string folder = FolderOf(target);
  if (!LinkablePath(0).empty()) {
    // Unnamed, it is nobody else's to see, and a kill before it is named
    // leaves nothing behind.
    const int fd =
        ops.Open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      flock(fd, LOCK_EX);
      temp.fd = fd;
      return 0;
    }
    if (!Unnamable(errno)) return errno;
  }
  const size_t name_max = NameMaxOf(folder);
  for (unsigned attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string path = TempFileName(target, name_max, attempt);
    const int fd =
        ops.Open(path.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    // Between the open and the lock another writer may have taken it for
    // a dead one's and removed it: then the name is no longer this file's.
    struct stat mine {
    }, named{};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &mine) != 0 ||
        lstat(path.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
        mine.st_dev != named.st_dev) {
      ops.Close(fd);
      continue;
    }
    temp.fd = fd;
    temp.path = path;
    return 0;
  }
  return EEXIST;
}

int NameTempFile(const std::string& target, FileOps& ops, TempFile& temp) {
  if (!temp.path.empty()) return 0;
  const std::string self = LinkablePath(temp.fd);
  const size_t name_max = NameMaxOf(FolderOf(target));
  for (unsigned attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string path = TempFileName(target, name_max, attempt);
    if (ops.Link(self.c_str(), path.c_str()) == 0) {
      temp.path = path;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

size_t RemoveDeadTempFiles(const std::string& folder,
                           std::string_view target_name, FileOps& ops) {
  const std::string dir_path = folder.empty() ? "." : folder;
  const size_t name_max = NameMaxOf(dir_path);
  DIR* dir = opendir(dir_path.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> candidates;
  while (const dirent* entry = readdir(dir)) {
    if (IsTempFileName(entry->d_name, target_name, name_max))
      candidates.emplace_back(entry->d_name);
  }
  closedir(dir);
  size_t removed = 0;
  for (const std::string& name : candidates) {
    const std::string path = dir_path + "/" + name;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) continue;
    struct stat st {};
    bool dead = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (dead && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      dead = false;
      if (errno == EBADF) {
        // NFS locks only what is open for writing.
        const int rw = ::open(path.c_str(), O_WRONLY | kFlags);
        if (rw >= 0) {
          ::close(fd);
          fd = rw;
          dead = flock(fd, LOCK_EX | LOCK_NB) == 0;
        }
      }
    }
    struct stat named {};
    if (dead && lstat(path.c_str(), &named) == 0 && named.st_ino == st.st_ino &&
        named.st_dev == st.st_dev && ops.Unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace brisk
