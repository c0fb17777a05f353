/*
 * Keeps NUL out of a TextString by cutting the text or dropping the character on its way in, and
 * joins a LineList by appending its entries to one string.
 */
#include "text/text_string.h"

#include "text/text_helpers.h"

namespace brisk {

TextString::TextString(std::string_view text) : text_(UpToNul(text)) {}

// A std::string must not be built from a null pointer, so null becomes an empty text. No UpToNul
// is needed: this constructor stops at the first NUL itself.
TextString::TextString(const char* text) : text_(text == nullptr ? "" : text) {}

TextString& TextString::Assign(std::string_view text) {
  text_.assign(UpToNul(text));
  return *this;
}

TextString& TextString::Append(char c) {
  if (c != '\0') text_.push_back(c);
  return *this;
}

int TextString::Find(std::string_view needle) const {
  // std::string::find would report an empty needle at 0, so it is turned away first.
  if (needle.empty() || needle.size() > text_.size()) return -1;
  const size_t at = text_.find(needle);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string LineList::Joined() const {
  std::string out;
  AppendTo(out);
  return out;
}

void LineList::AppendTo(std::string& out) const {
  for (const TextString& entry : entries_) out.append(entry.Str());
}

}  // namespace brisk
