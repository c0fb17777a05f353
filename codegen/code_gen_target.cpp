/*
 * Builds the line lists that targets return: Line ends each text with CR LF, and RawLine and
 * LinesOf go through it.
 */
#include "codegen/code_gen_target.h"

#include <utility>

namespace brisk {

LineList CodeGenTarget::RawLine(std::string_view text) const {
  return OneLine(Line({text}));
}

TextString Line(std::initializer_list<std::string_view> pieces) {
  // Starts at 2 for the CR LF. A piece cut at a NUL only makes the reserve too large.
  size_t size = 2;
  for (std::string_view piece : pieces) size += piece.size();
  TextString line;
  line.Reserve(size);
  // TextString takes each piece up to its own NUL, as a C string would end.
  for (std::string_view piece : pieces) line.Append(piece);
  line.Append("\r\n");
  return line;
}

LineList LinesOf(std::initializer_list<std::string_view> texts) {
  LineList lines;
  lines.Reserve(texts.size());
  for (std::string_view text : texts) lines.Add(Line({text}));
  return lines;
}

LineList OneLine(TextString line) {
  LineList lines;
  lines.Add(std::move(line));
  return lines;
}

std::string Tabs(int count) {
  // Tested before the cast, which would turn -1 into a huge length.
  return count > 0 ? std::string(static_cast<size_t>(count), '\t')
                   : std::string();
}

}  // namespace brisk
