#ifndef BRISK_SETTINGS_PROFILE_FILE_H_
#define BRISK_SETTINGS_PROFILE_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// The UTF-8 byte order mark, EF BB BF.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// An initialization ("profile") file held in memory as its lines: what the
// settings layer reads keys from and writes keys into, in place of the
// platform's private profile functions.
//
// Reading follows the way such files are edited by hand: section and key
// names are compared without regard to ASCII case; blanks (spaces, tabs)
// around names and values are ignored; a value enclosed in matching single or
// double quotes loses them; of duplicate keys (also across repeated sections
// of one name) the first wins. Lines whose first non-blank character is ';'
// or '#' are comments. A line that is neither a section ("[name]"), nor a
// key ("key=value"), nor a comment is kept but means nothing.
//
// Files with LF, CR LF or CR line ends are read; every line is kept byte for
// byte (NUL bytes and very long lines included) unless a write changes it.
// A UTF-8 byte order mark at the start of the file is not part of its first
// line, and is written back in front of it. A file that starts with a UTF-16
// byte order mark (what an editor's "Unicode" saves, little or big endian)
// is read as the text it holds and written back in its own byte order with
// its mark, so that the file keeps the form its editor gave it.
class ProfileFile {
 public:
  // An empty file; new lines end in LF.
  ProfileFile() = default;
  // The file whose whole contents are `bytes`. New lines get the line end of
  // the first line end in `bytes` (LF when there is none).
  static ProfileFile Parse(std::string_view bytes);

  // The value of `key` in `section`, as read (blanks and enclosing quotes
  // removed); nullopt when the section or the key is missing.
  std::optional<std::string_view> Find(std::string_view section,
                                       std::string_view key) const;
  // The value of `key`, or `default_value` when it is missing. Like a C
  // string, the text ends at its first NUL.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view default_value) const;
  // The integer value of `key` (see ParseProfileInt), or `default_value`
  // when it is missing.
  int32_t GetInt(std::string_view section, std::string_view key,
                 int32_t default_value) const;

  // Sets `key` in `section` to `value`. An existing key (the first, where
  // there are duplicates) is rewritten where it stands, keeping the file's
  // spelling of the key and its line end; a new key goes after the last key
  // line of the section (after the section line when it has no keys); a new
  // section goes at the end of the file, after a blank line when the file
  // does not already end in one. `value` ends at its first CR, LF or NUL, so
  // that it can never become more than one line. A value that would not read
  // back as written (leading or trailing blanks, or enclosed in matching
  // quotes) is written enclosed in double quotes.
  void SetString(std::string_view section, std::string_view key,
                 std::string_view value);

  // The whole file, every line followed by its line end.
  std::string Serialize() const;

 private:
  enum class Kind { kOther, kSection, kKey };
  struct Line {
    std::string text;      // without its line end
    std::string_view end;  // "\n", "\r\n", "\r", or "" for a last line
    Kind kind = Kind::kOther;
    std::string name;   // section or key name, blanks removed
    std::string value;  // a key's value as read
  };

  static Line Classify(std::string text, std::string_view end);
  // Index of the first key line named `key` in a section named `section`.
  std::optional<size_t> FindLine(std::string_view section,
                                 std::string_view key) const;
  Line KeyLine(std::string_view key, std::string_view value) const;
  // Gives the last line a line end, so that a line can follow it.
  void EndLastLine();

  // How the file's bytes hold its text.
  enum class Encoding { kUtf8, kUtf8WithBom, kUtf16Le, kUtf16Be };

  std::vector<Line> lines_;
  std::string_view new_line_end_ = "\n";
  Encoding encoding_ = Encoding::kUtf8;
  int odd_byte_ = -1;  // a UTF-16 file's last byte when its count is odd
};

// The integer that a profile value stands for: leading blanks skipped, an
// optional sign, then the leading decimal digits ("102abc" is 102, text
// without digits is 0). Digits beyond what 32 bits hold wrap modulo 2^32, as
// the 32-bit fields that store the result make of them.
int32_t ParseProfileInt(std::string_view text);

// Whether the number that `text` stands for, read as ParseProfileInt reads
// it but without wrapping, lies in `low` to `high`: "4294967303" is not 7.
bool ProfileIntWithin(std::string_view text, int32_t low, int32_t high);

}  // namespace brisk

#endif  // BRISK_SETTINGS_PROFILE_FILE_H_
