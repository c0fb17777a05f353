#ifndef BRISK_TEXT_TEXT_STRING_H_
#define BRISK_TEXT_TEXT_STRING_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_helpers.h"

namespace brisk {

// The growable 8-bit text used for task names, the output file name and every
// generated line. It always holds a NUL-terminated text whose length is the
// length of that text: appending NUL is a no-op and no byte after a NUL is
// ever kept, so Text() and Length() always agree with strlen().
class TextString {
 public:
  TextString() = default;
  // Copies `text` up to its first NUL (if any).
  TextString(std::string_view text);  // NOLINT: implicit, like a C string.
  TextString(const char* text);       // NOLINT

  TextString& Assign(std::string_view text);
  TextString& Append(std::string_view text) {
    text_.append(UpToNul(text));
    return *this;
  }
  // Appends one character; appending NUL changes nothing.
  TextString& Append(char c);
  // Makes room for `size` bytes in all, so that appending up to that many
  // allocates once.
  void Reserve(size_t size) { text_.reserve(size); }

  const char* Text() const { return text_.c_str(); }
  int Length() const { return static_cast<int>(text_.size()); }
  bool Empty() const { return text_.empty(); }
  std::string_view View() const { return text_; }
  const std::string& Str() const { return text_; }

  // 0-based position of the first occurrence of `needle`, compared byte by
  // byte. -1 when it does not occur, when `needle` is empty or when it is
  // longer than this string.
  int Find(std::string_view needle) const;

  friend bool operator==(const TextString& a, const TextString& b) {
    return a.text_ == b.text_;
  }

 private:
  std::string text_;
};

// What every CodeGenTarget operation returns: lines in order, each ending in
// CR LF (an empty entry writes nothing).
class LineList {
 public:
  LineList() = default;

  int Count() const { return static_cast<int>(entries_.size()); }
  const TextString& operator[](int i) const { return entries_[i]; }
  void Add(TextString line) { entries_.push_back(std::move(line)); }
  void Reserve(size_t count) { entries_.reserve(count); }

  // All entries joined, exactly as they are written to a file.
  std::string Joined() const;
  // Appends the bytes of every entry, in order, to `out`.
  void AppendTo(std::string& out) const;

 private:
  std::vector<TextString> entries_;
};

}  // namespace brisk

#endif  // BRISK_TEXT_TEXT_STRING_H_
