#ifndef BRISK_CODEGEN_STUBS_H_
#define BRISK_CODEGEN_STUBS_H_

#include <string>
#include <string_view>
#include <vector>

#include "codegen/code_gen_target.h"
#include "settings/project_settings.h"

namespace brisk {

// The handler names of the enabled interrupt sources that have one, in the
// order of kInterruptSources.
std::vector<std::string_view> InterruptHandlerList(
    const ProjectSettings& settings);

// A set of names kept sorted in one array: for the few dozen names of a
// file, cheaper than a node per name. The names are views; their text must
// outlive the set.
class NameSet {
 public:
  NameSet() = default;
  explicit NameSet(const std::vector<std::string_view>& names);
  // Adds `name`; false when it was there already.
  bool Insert(std::string_view name);
  bool Contains(std::string_view name) const;

 private:
  std::vector<std::string_view> names_;
};

// Appends to `out` one empty routine, through `target`, for every distinct
// name among the enabled sources' handlers, the software timers' handlers
// (when TMR0 interrupts are on and the prescaler serves TMR0) and the tasks
// (when UseTask is set), in that order of groups. Each routine is preceded
// by comments naming its roles and followed by one blank line. Writes
// nothing when there is no such name.
void WriteStubs(const ProjectSettings& settings, CodeGenTarget& target,
                std::string& out);

}  // namespace brisk

#endif  // BRISK_CODEGEN_STUBS_H_
