#ifndef BRISK_TEXT_UTF8_H_
#define BRISK_TEXT_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace brisk {

// Texts are bytes; what the user types and what names files on this system
// is UTF-8. These read such bytes as characters without ever failing: a
// byte that does not start a well-formed UTF-8 sequence (a Latin-1 letter
// from a hand-edited file, a stray continuation byte, an overlong form, a
// surrogate, a sequence cut short) counts as one character of its own, so
// that every text splits into characters and nothing is lost.

// The character that starts at byte `at` of `text` (at < text.size()).
struct Utf8Char {
  char32_t code_point = 0;  // U+FFFD for a byte that is not well-formed
  size_t length = 1;        // its bytes: 1 to 4
  bool valid = true;        // false for a byte that is not well-formed
};
Utf8Char DecodeUtf8(std::string_view text, size_t at);

// The number of characters in `text`.
size_t Utf8Length(std::string_view text);

// The byte offset of character `index` of `text`; text.size() for `index`
// at or past the end.
size_t Utf8Offset(std::string_view text, size_t index);

// The length of the longest start of `text` that holds at most `max_bytes`
// bytes and does not end inside a character: where a text is cut to fit a
// field of `max_bytes` bytes.
size_t Utf8CutLength(std::string_view text, size_t max_bytes);

// Appends the UTF-8 bytes of `code_point` to `out` (U+FFFD for a value that
// is not a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace brisk

#endif  // BRISK_TEXT_UTF8_H_
