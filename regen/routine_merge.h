#ifndef BRISK_REGEN_ROUTINE_MERGE_H_
#define BRISK_REGEN_ROUTINE_MERGE_H_

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "regen/routine_layout.h"
#include "regen/three_way_merge.h"
#include "settings/project_settings.h"

namespace brisk {

// What the user's file holds of a routine that the new skeleton adds (one
// its base did not have).
struct NewRoutine {
  enum class Kind {
    kNotDefined,  // nothing of that name: the stub is added
    kAdopted,     // the user wrote it, in exactly the stub's form: it is
                  // the stub, and no second one is added
    kOtherForm,   // the name is defined otherwise (another signature, a
                  // variable, a label inside another routine): the stub
                  // stands in a conflict block, never as a second
                  // definition
  };
  Kind kind = Kind::kNotDefined;
  std::string definition;  // kOtherForm: the line that defines it
};

// The routines that the new skeleton adds (those of `skeleton` that `base`
// lacks, GeneratedRoutineNames) and what the file holds of each
// (DefinitionsOf, regen/routine_layout.h).
std::map<std::string, NewRoutine> NewRoutines(const RoutineNames& base,
                                              const RoutineNames& skeleton,
                                              std::string_view file,
                                              OutputLanguage language);

// The sentence that tells the user about a routine of the kOtherForm kind.
std::string SecondDefinitionNote(const std::string& name,
                                 const NewRoutine& routine);

// A conflict block of the merge's own: `yours`, `base` and `generated`
// (whole lines each, the last one given an end when it has none) between
// the four marker lines of regen/three_way_merge.h, each ending in
// `line_end`. For a routine of the kOtherForm kind: nothing on the file's
// side and the base's, the stub on the generated one.
std::string ConflictBlock(std::string_view yours, std::string_view base,
                          std::string_view generated,
                          std::string_view line_end);

// Merges by routine: the head of each text (up to its first routine)
// against the others' heads, each routine of the file (the comment lines
// directly above its header, the header, its body, and what follows up to
// the next routine) against its counterpart found by name, and the Asm
// tail (from END on). The routines are then laid out in the new skeleton's
// order, except that a routine the user moved (one that stands otherwise
// among the others than in the base) keeps the user's place, and one the
// skeleton adds comes right before the earliest of those that follow it in
// the skeleton. A role comment ("This is the task number 00") that the
// user left as it was, whose number alone the skeleton changed, is the
// skeleton's before the routine is merged. `new_routines` (NewRoutines)
// says which added routines the file defines already: an adopted one is
// merged from the base's routine it was renamed from (the one of the same
// role comment that neither the file nor the skeleton keeps), or as the
// user wrote it; one of another form gets its stub alone in a ConflictBlock.
//
// Where the order cannot be changed with certainty (the user's and the
// generator's moves cross, or a routine that holds something later
// routines may depend on, such as a C declaration after its closing brace,
// a preprocessor line or an Asm directive, would change its place among
// them, or an Asm routine that the user made run on into the next would get
// another next) the routines in doubt stand twice in one ConflictBlock, in
// the file's order and in the skeleton's, with a note that says so.
//
// The three texts must hold their lines in the same line end (`line_end`
// is the one a piece that needs one gets). nullopt when the merge by
// routine cannot be sure of the result, and the texts are to be merged
// line by line instead: a text that LayOutRoutines cannot lay out, a part
// of the file that holds a comment line of another part of the base (a
// line of the user's between a routine's comments and its header), or
// routines in doubt of their order whose own merges conflict. `why`, when
// given, says which.
std::optional<MergedText> MergeByRoutine(
    std::string_view base, std::string_view file, std::string_view skeleton,
    OutputLanguage language, const RoutineNames& names,
    const std::map<std::string, NewRoutine>& new_routines,
    std::string_view line_end, std::string* why = nullptr);

}  // namespace brisk

#endif  // BRISK_REGEN_ROUTINE_MERGE_H_
