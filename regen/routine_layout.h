#ifndef BRISK_REGEN_ROUTINE_LAYOUT_H_
#define BRISK_REGEN_ROUTINE_LAYOUT_H_

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "settings/project_settings.h"

namespace brisk {

// A set of routine names, looked up by any string.
using RoutineNames = std::set<std::string, std::less<>>;

// The name under which the Asm interrupt routine, which has no label, is
// laid out.
inline constexpr std::string_view kAsmInterruptName = "ORG 4";

// One routine of a file, as the merge by routine takes it: the comment
// lines directly above its header, the header, its body, and whatever
// follows up to the next routine.
struct RoutinePiece {
  std::string name;
  size_t first = 0;   // its first line
  size_t header = 0;  // its header line
  size_t end = 0;     // one past its last line
  // Nothing in it depends on where it stands among the other routines. In
  // C it holds no preprocessor line and nothing but comments after its
  // closing brace (a declaration there may be what the next routine uses);
  // in Asm no directive that defines a symbol or changes how the rest is
  // assembled (equ, set, macro, #define, org, include, radix, ...).
  bool movable = true;
  // Asm: its last instruction is not a return, retlw, retfie or goto, so it
  // runs on into whatever follows it.
  bool falls_through = false;
};

// A file laid out as its head, its routines in the file's order, and its
// tail (Asm: from the END line on; C has none).
struct RoutineLayout {
  std::vector<std::string_view> lines;  // each with its line end
  size_t head_end = 0;                  // lines [0, head_end)
  std::vector<RoutinePiece> routines;
  size_t tail_start = 0;  // lines [tail_start, lines.size())

  // The bytes of lines [from, to).
  std::string_view Text(size_t from, size_t to) const;
  std::string_view Text(const RoutinePiece& piece) const {
    return Text(piece.first, piece.end);
  }
  // The index of the routine `name` in `routines`, -1 when there is none.
  int Find(std::string_view name) const;
  // The comment line directly above the routine's header ("" when it has
  // none): in a generated file its role comment, such as "//This is the
  // task number 00".
  std::string_view RoleLine(const RoutinePiece& piece) const;
};

// The routines of a generated text: in C each "void NAME(...)" at file
// level, in Asm each label alone on its line (not the "brisk_" jumps) and
// kAsmInterruptName for "ORG 4".
RoutineNames GeneratedRoutineNames(std::string_view generated,
                                   OutputLanguage language);

// Lays `text` out by the routines named in `names` (the generated ones):
// each starts at a header of such a name (C: "void NAME(...)" at file
// level; Asm: the label alone in column 0, or "ORG 4") with the comment
// lines directly above it, and runs up to the next one. In Asm the label of
// a routine in `added` (one the new skeleton adds) starts it only outside
// the body of a handler, task or interrupt routine (before its return or
// retfie): inside, it is a label of that routine. nullopt when the file
// cannot be laid out with certainty: a name that heads two routines, a C
// routine whose braces do not close before the next one (or a header inside
// braces), a routine after the Asm END, or a preprocessor conditional (#if
// ... #endif; Asm: if ... endif, macro ... endm, while ... endw, cblock ...
// endc) that opens in one piece and closes in another. `why`, when given,
// receives the reason.
std::optional<RoutineLayout> LayOutRoutines(std::string_view text,
                                            OutputLanguage language,
                                            const RoutineNames& names,
                                            const RoutineNames& added = {},
                                            std::string* why = nullptr);

// A place where a file defines a name at file level.
struct Definition {
  size_t line = 0;         // 0-based
  bool stub_form = false;  // exactly the form of a generated routine's
                           // header (see DefinitionsOf)
  std::string text;        // the line, without its line end
};

// Where `text` defines each name of `wanted` outside the generated routines
// (`names`, as for LayOutRoutines, `wanted` among them): in C every line at
// file level that holds the name (a definition of any signature, a
// variable, a macro), except the prototype "void NAME( void );", and in the
// stub's form when it is the header "void NAME( void )" (spacing aside, an
// opening brace after it allowed); in Asm every label, symbol or #define of
// the name in column 0, in the stub's form when it is the label alone on its
// line outside the body of a handler, task or interrupt routine. Each name
// of `wanted` has an entry, empty where the text does not define it.
std::map<std::string, std::vector<Definition>, std::less<>> DefinitionsOf(
    std::string_view text, OutputLanguage language, const RoutineNames& wanted,
    const RoutineNames& names);

}  // namespace brisk

#endif  // BRISK_REGEN_ROUTINE_LAYOUT_H_
