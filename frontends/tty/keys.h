#ifndef BRISK_FRONTENDS_TTY_KEYS_H_
#define BRISK_FRONTENDS_TTY_KEYS_H_

#include <functional>
#include <optional>

namespace brisk {

// One key press as the views handle it, whatever the terminal sent.
struct Key {
  enum Code {
    kChar,  // a printable character in `ch` (with `alt`: Alt/Meta + ch)
    kTab,
    kBackTab,  // Shift+Tab
    kEnter,
    kEscape,
    kBackspace,
    kDelete,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kRedraw,  // Ctrl+L
    kResize,  // the terminal changed its size
  };
  Code code = kChar;
  char ch = 0;
  bool alt = false;
  friend bool operator==(const Key&, const Key&) = default;

  static Key Of(Code code) { return Key{code, 0, false}; }
  static Key Char(char ch) { return Key{kChar, ch, false}; }
  static Key Alt(char ch) { return Key{kChar, ch, true}; }
};

// Turns the codes that curses' getch returns (with keypad on) into a Key.
// `first` is the code just read; `next` returns the next code that is
// already waiting, or -1 when none is. An Escape followed at once by a key
// is Alt with that key (a lone Escape is Escape); a Meta key sent as a
// UTF-8 encoded character with the high bit (0xC3 0xA1 for Meta+a) or as a
// byte with the high bit set is Alt with the letter. Returns nullopt for
// codes that mean nothing here.
std::optional<Key> DecodeKey(int first, const std::function<int()>& next);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_KEYS_H_
