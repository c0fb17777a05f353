#ifndef BRISK_REGEN_ROUTINE_TAGS_H_
#define BRISK_REGEN_ROUTINE_TAGS_H_

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

// Prefixes every line of a source file with the routine it stands in, so that
// a line merge never takes a line of one routine for the same line of
// another. Without it, a task renamed in the settings, or two tasks swapped,
// would carry the code written in one routine cleanly into the other: their
// stubs differ only in the name line, and the merge would keep the body in
// place.
//
// The routines are those whose headers occur in the generated texts given to
// the constructor: in C a line "void NAME(...)" without ';', up to the next
// line "}" at the start of a line; in Asm a label standing alone on its line
// ("brisk_" labels are jumps inside the generated routines), up to the next
// return or retlw, and the interrupt routine from "ORG 4" up to its retfie.
// A label or line of the user's that names no generated routine starts
// nothing, so a local label inside a task keeps the task's lines together.
class RoutineTagger {
 public:
  RoutineTagger(OutputLanguage language,
                std::initializer_list<std::string_view> generated);
  RoutineTagger(OutputLanguage language,
                const std::vector<std::string_view>& generated);

  // Where the comment lines directly above a routine's header belong.
  enum class Comments {
    kWhereTheyStand,    // to what they stand in (outside every routine)
    kWithRoutineBelow,  // to that routine, as the merge by routine takes
                        // them ("This is the task number 00" is its task's)
  };

  // `text` with the tag of its routine in front of each line, each line
  // keeping its own line end. Untag() undoes it.
  std::string Tag(std::string_view text,
                  Comments comments = Comments::kWhereTheyStand) const;

 private:
  int RoutineAt(std::string_view line) const;
  void Learn(std::string_view text);

  bool asm_;
  std::map<std::string, int, std::less<>> routines_;  // name to tag number
};

// Removes the tag in front of each line that carries one; the lines that
// carry none (the conflict markers of a merge) stay as they are.
std::string Untag(std::string_view tagged);

}  // namespace brisk

#endif  // BRISK_REGEN_ROUTINE_TAGS_H_
