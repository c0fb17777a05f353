#ifndef BRISK_IO_PATH_H_
#define BRISK_IO_PATH_H_

#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// Taking file paths apart and putting them together. Every part of the
// program does it here, through std::filesystem::path, so that a folder
// and a name are split the same way everywhere. Nothing here looks at the
// disk: the results are lexical.

// `name` in `folder`: `name` itself when it is absolute, otherwise the two
// with one '/' between them ("a" and "b" give "a/b", "a/" and "b" too; an
// empty folder gives `name`). Nothing else is changed.
std::string JoinPath(std::string_view folder, std::string_view name);

// `path` with "." and ".." resolved and repeated '/' removed, without a
// trailing '/' except for the root; "." when nothing is left.
std::string NormalPath(std::string_view path);

// The folder that holds `path`: everything before its last part, "/" for a
// part in the root, "." for a bare name.
std::string FolderOf(std::string_view path);

// The folder of `path` as a prefix that a name can follow directly: up to
// and including its last '/', "" for a bare name.
std::string FolderWithSeparator(std::string_view path);

// The last part of `path`, after its last '/' ("" when it ends in '/').
std::string BaseName(std::string_view path);

// `prefix` + `name` + `suffix` when it is at most `name_max` bytes long;
// otherwise `name` is cut (never inside a UTF-8 character) and followed by
// "~" and 16 hexadecimal digits of a hash of the whole of `name` (64-bit
// FNV-1a), so that the result fits and still differs for names that differ
// only past the cut: ".<cut name>~0123456789abcdef.brisk-base".
std::string FittedName(std::string_view prefix, std::string_view name,
                       std::string_view suffix, size_t name_max);

// The folders that `path` names from the top down, `path` itself last:
// "/a/b" gives "/a" and "/a/b", "a/b" gives "a" and "a/b". The root itself
// and a trailing '/' add nothing.
std::vector<std::string> FoldersDownTo(std::string_view path);

}  // namespace brisk

#endif  // BRISK_IO_PATH_H_
