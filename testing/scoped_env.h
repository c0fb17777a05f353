#ifndef BRISK_TESTING_SCOPED_ENV_H_
#define BRISK_TESTING_SCOPED_ENV_H_

#include <cstdlib>
#include <optional>
#include <string>

namespace brisk {

// An environment variable (PATH, TMPDIR, XDG_CONFIG_HOME) set while the
// object lives, and restored after it, unset again if it was unset.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace brisk

#endif  // BRISK_TESTING_SCOPED_ENV_H_
