#include "codegen/code_gen_target.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace brisk {

LineList CodeGenTarget::RawLine(std::string_view text) const {
  return OneLine(Line({text}));
}

TextString Line(std::initializer_list<std::string_view> pieces) {
  // Most lines fit the buffer and hold no NUL: then the line costs one scan
  // and one allocation of its exact size.
  char buffer[256];
  size_t used = 0;
  for (std::string_view piece : pieces) {
    if (piece.size() > sizeof buffer - 2 - used) {
      used = sizeof buffer;  // too long for the buffer
      break;
    }
    std::memcpy(buffer + used, piece.data(), piece.size());
    used += piece.size();
  }
  if (used < sizeof buffer && std::memchr(buffer, '\0', used) == nullptr) {
    buffer[used++] = '\r';
    buffer[used++] = '\n';
    return TextString(std::string_view(buffer, used));
  }
  // Each piece ends at its own NUL, as a C string would.
  std::string line;
  for (std::string_view piece : pieces) line.append(UpToNul(piece));
  line.append("\r\n");
  return TextString(line);
}

LineList LinesOf(std::initializer_list<std::string_view> texts) {
  LineList lines(static_cast<int>(texts.size()));
  int i = 0;
  for (std::string_view text : texts) lines.Set(i++, Line({text}));
  return lines;
}

LineList OneLine(TextString line) {
  LineList lines;
  lines.Add(std::move(line));
  return lines;
}

std::string Tabs(int count) {
  return count > 0 ? std::string(static_cast<size_t>(count), '\t')
                   : std::string();
}

NumberedText::NumberedText(std::string_view before, int number,
                           std::string_view after) {
  const auto add = [this](std::string_view piece) {
    const size_t n = std::min(piece.size(), sizeof text_ - size_);
    std::memcpy(text_ + size_, piece.data(), n);
    size_ += n;
  };
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  add(before);
  if (result.ptr - digits < 2) add("0");
  add(std::string_view(digits, result.ptr - digits));
  add(after);
}

}  // namespace brisk
