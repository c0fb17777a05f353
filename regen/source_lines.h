#ifndef BRISK_REGEN_SOURCE_LINES_H_
#define BRISK_REGEN_SOURCE_LINES_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/lines.h"

namespace brisk {

// The lines of a source file as the regeneration reads them: what a line
// holds, which routine header it is, and how the assembler or the C
// compiler sees it. Every function here takes one line, with or without its
// line end, unless it says otherwise.

// The line as the merge compares lines: its line end and trailing blanks
// dropped, and every run of blanks as one space (git's "ignore whitespace
// change", libgit2's GIT_MERGE_FILE_IGNORE_WHITESPACE_CHANGE).
std::string ComparedLine(std::string_view line);

// Appends ComparedLine(line) to `out`.
void AppendComparedLine(std::string& out, std::string_view line);

// A hash of ComparedLine(line), without making it: lines that the merge
// takes for the same line hash alike.
size_t ComparedHash(std::string_view line);

// True when the line holds nothing but blanks (and its line end).
bool IsBlankLine(std::string_view line);

// The first word of a line after its indent, up to a blank or ';'.
std::string_view FirstWord(std::string_view line);

// C: the routine NAME of a header "void NAME(...)" (the user's variants
// too, "void NAME(char x)" and "void NAME( void ) {"), "" for anything
// else, a declaration ending in ';' included. `code` is the line with its
// comments taken out.
std::string_view CRoutineName(std::string_view code);

// Asm: the label of a line that holds a label alone (a comment may follow):
// "NAME", "NAME:". "" for anything else, and for the generated jump labels
// that start with "brisk_".
std::string_view AsmRoutineName(std::string_view line);

// Asm: the line starts the interrupt routine ("ORG 4" and its spellings).
bool AsmInterruptStart(std::string_view line);

// Asm: the line's label in column 0 (without a ':'), "" when it has none.
std::string_view AsmLabel(std::string_view line);

// Asm: the mnemonic or directive of a line (after its label, if any); ""
// for a line without one.
std::string_view AsmOperation(std::string_view line);

// Asm: the line holds only a comment.
bool AsmCommentOnly(std::string_view line);

// How the C compiler sees one line of a file, read from the top.
struct CLine {
  int depth_before = 0;       // braces open before the line
  int depth_after = 0;        // and after it
  int depth_peak = 0;         // the most open at any point of the line
  int depth_low = 0;          // the fewest open at any point of the line
  bool in_comment = false;    // the line starts inside a /* */ comment
  bool comment_only = false;  // it holds a comment and no code
  bool preprocessor = false;  // its code starts with '#'
  std::string code;           // the line without its comments and line end
};

// Reads the lines of a C file (from SplitLines) as the compiler tokenises
// them: comments, string and character literals, and the depth of braces.
// A brace in a comment or a literal does not count.
std::vector<CLine> ScanC(const std::vector<std::string_view>& lines);

// C: the preprocessor directive of a line's code, "" when it is none:
// "if", "ifdef", "endif", "define", ...
std::string_view CDirective(const CLine& line);

}  // namespace brisk

#endif  // BRISK_REGEN_SOURCE_LINES_H_
