#ifndef BRISK_FRONTENDS_TTY_KEYS_H_
#define BRISK_FRONTENDS_TTY_KEYS_H_

#include <deque>
#include <optional>
#include <ostream>
#include <string>

namespace brisk {

// One key press as the views handle it, whatever the terminal sent.
struct Key {
  enum Code {
    kChar,  // a character in `ch` (with `alt`: Alt/Meta + ch)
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
    kHome,  // also Ctrl+A
    kEnd,   // also Ctrl+E
    kPageUp,
    kPageDown,
    kF4,
    kClearLine,  // Ctrl+U
    kRedraw,     // Ctrl+L
    kResize,     // the terminal changed its size
  };
  Code code = kChar;
  char32_t ch = 0;   // the character's code point, for kChar
  bool alt = false;  // held with Alt (or Meta)
  friend bool operator==(const Key&, const Key&) = default;

  static Key Of(Code code) { return Key{code, 0, false}; }
  static Key AltOf(Code code) { return Key{code, 0, true}; }
  static Key Char(char32_t ch) { return Key{kChar, ch, false}; }
  static Key Alt(char32_t ch) { return Key{kChar, ch, true}; }
};

// "Alt+Down", "'é'", "Alt+'n'": for test messages.
std::ostream& operator<<(std::ostream& out, const Key& key);

// One thing curses' get_wch hands over: a character, or the code of a key
// that curses recognised (KEY_DOWN, KEY_F(4), KEY_RESIZE, ...). A key code
// above KEY_MAX is one that the terminal's description defines beyond the
// standard ones, for example Alt+Down as "kDN3"; `name` then holds that name
// (curses' keyname).
struct RawInput {
  enum Kind { kChar, kKeyCode };
  Kind kind = kChar;
  int value = 0;  // the code point, or the key code
  std::string name;

  static RawInput Char(int code_point) { return {kChar, code_point, {}}; }
  static RawInput Code(int code, std::string name = {}) {
    return {kKeyCode, code, std::move(name)};
  }
};

// Takes one key off the front of `pending`, the input read so far (what
// arrived together: the bytes of one escape sequence come in one go), and
// leaves the rest for the next key. Returns nullopt, having taken what it
// used, for input that means no key here, and when `pending` is empty.
//
// Alt is only ever a real Alt or Meta: Escape at once followed by a
// character or a key (ESC a, ESC ESC [ B), or a key sequence that carries
// the Alt modifier (xterm's "CSI 1;3B" for Alt+Down, or the terminal
// description's name for it, "kDN3"). Every other character, ASCII or not,
// is the character itself: a letter typed in another alphabet is text, never
// a shortcut. A lone Escape is Escape, and so is one followed by an Escape
// or by a resize, which stay for the next key.
std::optional<Key> DecodeKey(std::deque<RawInput>& pending);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_KEYS_H_
