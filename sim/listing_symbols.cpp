/*
 * Finds symbols by the shape of a line, not by columns: after the first "SYMBOL TABLE", a line of
 * exactly two words whose second is eight hex digits is a symbol, until the memory map begins.
 */
#include "sim/listing_symbols.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace brisk {
namespace {

// The words are views into `line`, valid as long as the listing's text is.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
      ++i;
    const size_t start = i;
    while (i < line.size() &&
           !std::isspace(static_cast<unsigned char>(line[i])))
      ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Exactly eight digits reach FFFFFFFF at most, so the conversion to uint32_t cannot overflow and
// its result needs no check.
bool IsHexValue(std::string_view word) {
  if (word.size() != 8) return false;
  for (const char c : word) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::map<std::string, uint32_t, std::less<>> ListingSymbols(
    std::string_view listing) {
  std::map<std::string, uint32_t, std::less<>> symbols;
  const size_t table = listing.find("SYMBOL TABLE");
  if (table == std::string_view::npos) return symbols;
  std::string_view rest = listing.substr(table);
  while (!rest.empty()) {
    const size_t n = rest.find('\n');
    const std::string_view line = rest.substr(0, n);
    rest =
        n == std::string_view::npos ? std::string_view() : rest.substr(n + 1);
    if (line.starts_with("MEMORY USAGE MAP")) break;
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 2 || !IsHexValue(words[1])) continue;
    uint32_t value = 0;
    std::from_chars(words[1].data(), words[1].data() + words[1].size(), value,
                    16);
    // emplace keeps the first value when a name comes twice.
    symbols.emplace(std::string(words[0]), value);
  }
  return symbols;
}

}  // namespace brisk
