#include "io/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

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

size_t RemoveStaleTempFiles(const std::string& folder,
                            std::chrono::seconds min_age,
                            std::string_view target_name, FileOps& ops) {
  const std::string dir_path = folder.empty() ? "." : folder;
  const size_t name_max = NameMaxOf(dir_path);
  // A shortened name could be another long target's too, whose writer does
  // not hold this target's lock: only the age protects that one's file.
  if (!target_name.empty() && Stem(target_name, name_max) != target_name &&
      min_age < kStaleTempAge) {
    min_age = kStaleTempAge;
  }
  DIR* dir = opendir(dir_path.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> stale;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!IsTempFileName(name, target_name, name_max)) continue;
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    // A file dated in the future (a clock put back) counts as fresh.
    if (min_age.count() > 0 &&
        (st.st_mtime > now || now - st.st_mtime < min_age.count())) {
      continue;
    }
    stale.emplace_back(name);
  }
  closedir(dir);
  size_t removed = 0;
  for (const std::string& name : stale) {
    if (ops.Unlink((dir_path + "/" + name).c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace brisk
