/*
 * Compares two paths by file identity, after ruling out /dev/null, which would otherwise match
 * itself and be refused.
 */
#include "settings/output_file_check.h"

#include "io/file_identity.h"

namespace brisk {

bool OutputIsSettingsFile(const std::string& output,
                          const std::string& settings_path) {
  if (output.empty() || settings_path.empty()) return false;
  if (IsSameFile(settings_path, "/dev/null")) return false;
  return IsSameFile(output, settings_path);
}

}  // namespace brisk
