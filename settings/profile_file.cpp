/*
 * Turns the bytes of an ini-style file into a list of classified lines, answers lookups by
 * scanning that list, and edits it by replacing or inserting lines. Parse strips the byte order
 * mark or decodes UTF-16 and remembers which form it met; Serialize restores that form. Classify
 * interprets both the lines that Parse cuts out and those that KeyLine builds, so stored names and
 * values follow the same rules in either case.
 */
#include "settings/profile_file.h"

#include "settings/utf16_text.h"
#include "text/text_helpers.h"

namespace brisk {

namespace {

constexpr std::string_view kLf = "\n";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCr = "\r";

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool EnclosedInQuotes(std::string_view text) {
  // A lone quote is its own front and back; without the length check it would count as enclosed
  // and read as an empty value.
  return text.size() >= 2 && IsQuote(text.front()) &&
         text.back() == text.front();
}

std::string_view Unquote(std::string_view text) {
  return EnclosedInQuotes(text) ? text.substr(1, text.size() - 2) : text;
}

// A number as the profile functions read it: blanks, an optional sign,
// then the run of digits that follows (empty when none does). Whatever
// comes after the digits is not part of it.
struct NumberText {
  bool negative = false;
  std::string_view digits;
};

// "  -12ab" gives negative and the digits "12". Blanks after the sign are not skipped, so "- 5"
// gives no digits.
NumberText ReadNumberText(std::string_view text) {
  NumberText number;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  size_t end = i;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  number.digits = text.substr(i, end - i);
  return number;
}

}  // namespace

int32_t ParseProfileInt(std::string_view text) {
  const NumberText number = ReadNumberText(text);
  // Unsigned, so that too many digits wrap instead of overflowing.
  uint32_t value = 0;
  for (const char c : number.digits) {
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  // Negating while unsigned is defined for every value: "-2147483648" gives 2^31, which negates to
  // itself and converts to INT32_MIN.
  if (number.negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

bool ProfileIntWithin(std::string_view text, int32_t low, int32_t high) {
  const NumberText number = ReadNumberText(text);
  // Stops growing past 2^32, so that no count of digits overflows.
  int64_t magnitude = 0;
  for (const char c : number.digits) {
    magnitude = magnitude * 10 + (c - '0');
    // The clamp cannot change the answer, since 2^32 and -2^32 both lie outside what `low` and
    // `high` can hold.
    if (magnitude > (int64_t{1} << 32)) magnitude = int64_t{1} << 32;
  }
  const int64_t value = number.negative ? -magnitude : magnitude;
  return value >= low && value <= high;
}

ProfileFile::Line ProfileFile::Classify(std::string text,
                                        std::string_view end) {
  Line line;
  line.end = end;
  const std::string_view body = TrimBlanks(text);
  if (!body.empty() && body.front() == '[') {
    const size_t close = body.find(']');
    // An unclosed "[name" stays kOther even if it holds '=', and the section before it stays open.
    if (close != std::string_view::npos) {
      line.kind = Kind::kSection;
      line.name = std::string(TrimBlanks(body.substr(1, close - 1)));
    }
  } else if (!body.empty() && body.front() != ';' && body.front() != '#') {
    const size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view key = TrimBlanks(body.substr(0, equals));
      if (!key.empty()) {
        line.kind = Kind::kKey;
        line.name = std::string(key);
        line.value = std::string(Unquote(TrimBlanks(body.substr(equals + 1))));
      }
    }
  }
  // Moved last, because `body` and `key` are views into `text`; name and value are copies by now.
  line.text = std::move(text);
  return line;
}

ProfileFile ProfileFile::Parse(std::string_view bytes) {
  ProfileFile file;
  // Editors on some systems put a byte order mark before UTF-8 text; it is
  // not part of the first line, whose section would otherwise be lost.
  std::string decoded;
  if (bytes.starts_with(kUtf8Bom)) {
    file.encoding_ = Encoding::kUtf8WithBom;
    bytes.remove_prefix(kUtf8Bom.size());
  } else if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
    const bool big_endian = bytes.starts_with(kUtf16BeBom);
    file.encoding_ = big_endian ? Encoding::kUtf16Be : Encoding::kUtf16Le;
    decoded = DecodeUtf16(bytes.substr(2), big_endian, file.odd_byte_);
    // `bytes` now views `decoded`, which is declared outside the branch so that it lives through
    // the loop below.
    bytes = decoded;
  }
  const size_t first_end = bytes.find_first_of("\r\n");
  if (first_end != std::string_view::npos && bytes[first_end] == '\r') {
    file.new_line_end_ =
        first_end + 1 < bytes.size() && bytes[first_end + 1] == '\n' ? kCrLf
                                                                     : kCr;
  }
  size_t start = 0;
  // A final line end adds no empty line: for "a\n" `start` becomes 2, the size, and the loop
  // stops. Serialize therefore does not gain a line.
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      file.lines_.push_back(Classify(std::string(bytes.substr(start)), ""));
      break;
    }
    std::string_view line_end = kLf;
    size_t next = end + 1;
    // CR LF counts as one end: in "a\r\nb" `end` is 1 and the next line starts at 3. Taken as two
    // ends, it would put an empty line between the two.
    if (bytes[end] == '\r') {
      if (next < bytes.size() && bytes[next] == '\n') {
        line_end = kCrLf;
        ++next;
      } else {
        line_end = kCr;
      }
    }
    file.lines_.push_back(
        Classify(std::string(bytes.substr(start, end - start)), line_end));
    start = next;
  }
  return file;
}

// A section line of another name only switches matching off; the scan goes on, so a key in a later
// section of the same name is still found.
std::optional<size_t> ProfileFile::FindLine(std::string_view section,
                                            std::string_view key) const {
  bool in_section = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::kSection) {
      in_section = EqualIgnoringAsciiCase(line.name, section);
    } else if (in_section && line.kind == Kind::kKey &&
               EqualIgnoringAsciiCase(line.name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

// The view points into the stored line, so it must not be used after SetString changes the lines
// or the ProfileFile is gone.
std::optional<std::string_view> ProfileFile::Find(std::string_view section,
                                                  std::string_view key) const {
  const std::optional<size_t> i = FindLine(section, key);
  if (!i) return std::nullopt;
  return std::string_view(lines_[*i].value);
}

std::string ProfileFile::GetString(std::string_view section,
                                   std::string_view key,
                                   std::string_view default_value) const {
  const std::optional<std::string_view> value = Find(section, key);
  return std::string(UpToNul(value ? *value : default_value));
}

int32_t ProfileFile::GetInt(std::string_view section, std::string_view key,
                            int32_t default_value) const {
  const std::optional<std::string_view> value = Find(section, key);
  return value ? ParseProfileInt(*value) : default_value;
}

ProfileFile::Line ProfileFile::KeyLine(std::string_view key,
                                       std::string_view value) const {
  // The length 3 keeps the NUL in the search set. Cutting comes before the quoting test, so "a
  // \nb" becomes "a " and is quoted for its trailing blank.
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
  std::string text(key);
  text += '=';
  // Reading drops blanks and one pair of enclosing quotes; quoting such a
  // value keeps it as it was.
  const bool quote =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                         EnclosedInQuotes(value));
  if (quote) text += '"';
  text += value;
  if (quote) text += '"';
  return Classify(std::move(text), new_line_end_);
}

void ProfileFile::EndLastLine() {
  if (!lines_.empty() && lines_.back().end.empty())
    lines_.back().end = new_line_end_;
}

void ProfileFile::SetString(std::string_view section, std::string_view key,
                            std::string_view value) {
  if (const std::optional<size_t> i = FindLine(section, key)) {
    Line& line = lines_[*i];
    // KeyLine ends its line with new_line_end_, so the old end is saved and put back; an
    // unterminated last line stays unterminated.
    const std::string_view end = line.end;
    line = KeyLine(line.name, value);
    line.end = end;
    return;
  }
  for (size_t s = 0; s < lines_.size(); ++s) {
    if (lines_[s].kind != Kind::kSection ||
        !EqualIgnoringAsciiCase(lines_[s].name, section))
      continue;
    size_t insert_at = s + 1;
    // For "[A]", "x=1", "; note", "[B]" `insert_at` goes from 1 to 2, which puts the new key
    // before the comment.
    for (size_t j = s + 1;
         j < lines_.size() && lines_[j].kind != Kind::kSection; ++j) {
      if (lines_[j].kind == Kind::kKey) insert_at = j + 1;
    }
    // Only the last line can lack a line end, so inserting anywhere else needs no repair.
    if (insert_at == lines_.size()) EndLastLine();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                  KeyLine(key, value));
    return;
  }
  if (!lines_.empty()) {
    EndLastLine();
    // A last line of nothing but blanks already separates the sections.
    if (!TrimBlanks(lines_.back().text).empty())
      lines_.push_back(Classify("", new_line_end_));
  }
  std::string header = "[";
  header += section;
  header += ']';
  lines_.push_back(Classify(std::move(header), new_line_end_));
  lines_.push_back(KeyLine(key, value));
}

std::string ProfileFile::Serialize() const {
  size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + line.end.size();
  std::string text;
  text.reserve(size + kUtf8Bom.size());
  if (encoding_ == Encoding::kUtf8WithBom) text += kUtf8Bom;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.end;
  }
  if (encoding_ != Encoding::kUtf16Le && encoding_ != Encoding::kUtf16Be)
    return text;
  const bool big_endian = encoding_ == Encoding::kUtf16Be;
  std::string bytes(big_endian ? kUtf16BeBom : kUtf16LeBom);
  bytes += EncodeUtf16(text, big_endian);
  // -1 means that there was no odd byte; otherwise it goes back to the very end, after the encoded
  // text.
  if (odd_byte_ >= 0) bytes += static_cast<char>(odd_byte_);
  return bytes;
}

}  // namespace brisk
