#ifndef BRISK_SETTINGS_UTF16_TEXT_H_
#define BRISK_SETTINGS_UTF16_TEXT_H_

#include <string>
#include <string_view>

namespace brisk {

// The UTF-16 byte order marks that a text editor's "Unicode" puts before
// the text: FF FE for little endian, FE FF for big endian.
inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The UTF-8 bytes of the UTF-16 code units in `bytes` (without a byte order
// mark), read in the given byte order. Nothing is lost: a surrogate without
// its partner becomes the three bytes that UTF-8's scheme gives its value
// (ED A0 80 to ED BF BF), which EncodeUtf16 turns back into that unit, and
// a last odd byte is left out and reported in `odd_byte` (-1 when there is
// none) for the caller to keep.
std::string DecodeUtf16(std::string_view bytes, bool big_endian, int& odd_byte);

// The UTF-16 code units, in the given byte order, of the UTF-8 text `text`,
// with no byte order mark: the inverse of DecodeUtf16. A byte that does not
// start a well-formed UTF-8 character (nor a lone surrogate's three bytes)
// becomes U+FFFD.
std::string EncodeUtf16(std::string_view text, bool big_endian);

}  // namespace brisk

#endif  // BRISK_SETTINGS_UTF16_TEXT_H_
