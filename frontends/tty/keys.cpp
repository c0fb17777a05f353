#include "frontends/tty/keys.h"

#include <curses.h>

namespace brisk {
namespace {

constexpr int kEsc = 27;

bool IsPrintable(int code) { return code >= 32 && code < 127; }

// The letter that Meta adds the high bit to, for the Latin-1 range that
// covers Meta+A..Z and Meta+a..z; 0 for any other code point.
char MetaLetter(int code_point) {
  const int base = code_point & 0x7F;
  if (code_point < 0x80 || code_point > 0xFF) return 0;
  if ((base >= 'a' && base <= 'z') || (base >= 'A' && base <= 'Z')) {
    return static_cast<char>(base);
  }
  return 0;
}

std::optional<Key> DecodePlain(int code) {
  switch (code) {
    case '\t':
      return Key::Of(Key::kTab);
    case KEY_BTAB:
      return Key::Of(Key::kBackTab);
    case '\n':
    case '\r':
    case KEY_ENTER:
      return Key::Of(Key::kEnter);
    case kEsc:
      return Key::Of(Key::kEscape);
    case 8:
    case 127:
    case KEY_BACKSPACE:
      return Key::Of(Key::kBackspace);
    case KEY_DC:
      return Key::Of(Key::kDelete);
    case KEY_UP:
      return Key::Of(Key::kUp);
    case KEY_DOWN:
      return Key::Of(Key::kDown);
    case KEY_LEFT:
      return Key::Of(Key::kLeft);
    case KEY_RIGHT:
      return Key::Of(Key::kRight);
    case KEY_HOME:
    case KEY_A1:
      return Key::Of(Key::kHome);
    case KEY_END:
    case KEY_C1:
      return Key::Of(Key::kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return Key::Of(Key::kPageUp);
    case KEY_NPAGE:
    case KEY_C3:
      return Key::Of(Key::kPageDown);
    case 12:  // Ctrl+L
      return Key::Of(Key::kRedraw);
    case KEY_RESIZE:
      return Key::Of(Key::kResize);
    default:
      break;
  }
  if (IsPrintable(code)) return Key::Char(static_cast<char>(code));
  return std::nullopt;
}

}  // namespace

std::optional<Key> DecodeKey(int first, const std::function<int()>& next) {
  if (first == kEsc) {
    const int second = next();
    if (second < 0 || second == kEsc) return Key::Of(Key::kEscape);
    if (second == '[' || second == 'O') {
      // An escape sequence that curses did not know: swallow it whole
      // rather than type its letters.
      for (int c = next(); c >= 0; c = next()) {
        if (c >= 0x40 && c <= 0x7E) break;
      }
      return std::nullopt;
    }
    if (IsPrintable(second)) return Key::Alt(static_cast<char>(second));
    return DecodePlain(second);
  }
  if (first >= 0xC2 && first <= 0xC3) {
    // A Latin-1 character sent as UTF-8: Meta+letter on terminals that set
    // the high bit for Meta.
    const int second = next();
    if (second >= 0x80 && second <= 0xBF) {
      const char letter = MetaLetter(((first & 0x1F) << 6) | (second & 0x3F));
      if (letter != 0) return Key::Alt(letter);
      return std::nullopt;
    }
  }
  if (first >= 0x80 && first <= 0xFF) {
    // Meta as the high bit of a byte.
    const char letter = MetaLetter(first);
    if (letter != 0) return Key::Alt(letter);
    return std::nullopt;
  }
  return DecodePlain(first);
}

}  // namespace brisk
