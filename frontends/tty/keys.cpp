#include "frontends/tty/keys.h"

#include <curses.h>

#include <array>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace brisk {
namespace {

constexpr int kEsc = 27;

bool IsChar(const RawInput& in, int code_point) {
  return in.kind == RawInput::kChar && in.value == code_point;
}

// Whether the xterm modifier parameter `m` (1 + a bit set: 1 Shift, 2 Alt,
// 4 Ctrl, 8 Meta) holds Alt or Meta.
bool ModifierHasAlt(int m) { return m > 1 && ((m - 1) & (2 | 8)) != 0; }

std::optional<Key> WithAlt(std::optional<Key> key, bool alt) {
  if (key) key->alt = key->alt || alt;
  return key;
}

// A key code curses recognised.
std::optional<Key> FromKeyCode(const RawInput& in) {
  switch (in.value) {
    case KEY_BTAB:
      return Key::Of(Key::kBackTab);
    case KEY_ENTER:
      return Key::Of(Key::kEnter);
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
    case KEY_F(4):
      return Key::Of(Key::kF4);
    case KEY_RESIZE:
      return Key::Of(Key::kResize);
    default:
      break;
  }
  if (in.value <= KEY_MAX) return std::nullopt;
  // A key the terminal description adds: a special key with modifiers,
  // named as ncurses names them, "kDN3" for Alt+Down.
  struct Named {
    std::string_view prefix;
    Key::Code code;
  };
  static constexpr Named kNamed[] = {
      {"kUP", Key::kUp},      {"kDN", Key::kDown},      {"kLFT", Key::kLeft},
      {"kRIT", Key::kRight},  {"kHOM", Key::kHome},     {"kEND", Key::kEnd},
      {"kPRV", Key::kPageUp}, {"kNXT", Key::kPageDown}, {"kDC", Key::kDelete},
  };
  const std::string_view name = in.name;
  for (const Named& n : kNamed) {
    if (name.size() != n.prefix.size() + 1 || !name.starts_with(n.prefix)) {
      continue;
    }
    const char digit = name.back();
    if (digit < '2' || digit > '8') return std::nullopt;
    return Key{n.code, 0, ModifierHasAlt(digit - '0')};
  }
  return std::nullopt;
}

// A character that arrived on its own.
std::optional<Key> FromChar(int code_point) {
  switch (code_point) {
    case '\t':
      return Key::Of(Key::kTab);
    case '\n':
    case '\r':
      return Key::Of(Key::kEnter);
    case kEsc:
      return Key::Of(Key::kEscape);
    case 8:
    case 127:
      return Key::Of(Key::kBackspace);
    case 1:  // Ctrl+A
      return Key::Of(Key::kHome);
    case 5:  // Ctrl+E
      return Key::Of(Key::kEnd);
    case 12:  // Ctrl+L
      return Key::Of(Key::kRedraw);
    case 21:  // Ctrl+U
      return Key::Of(Key::kClearLine);
    default:
      break;
  }
  // Other control characters, C0 and C1, are no key here.
  if (code_point < 32 || (code_point >= 0x80 && code_point < 0xA0)) {
    return std::nullopt;
  }
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  return Key::Char(static_cast<char32_t>(code_point));
}

// The key of a control sequence that curses passed on unrecognised: the
// final character and the numeric parameters of "CSI p1;p2 final" or
// "SS3 final".
std::optional<Key> FromSequence(bool csi, const std::vector<int>& params,
                                int final_char) {
  const int first = params.empty() ? 1 : params[0];
  const int modifier = params.size() >= 2 ? params[1] : 1;
  const bool alt = ModifierHasAlt(modifier);
  switch (final_char) {
    case 'A':
      return Key{Key::kUp, 0, alt};
    case 'B':
      return Key{Key::kDown, 0, alt};
    case 'C':
      return Key{Key::kRight, 0, alt};
    case 'D':
      return Key{Key::kLeft, 0, alt};
    case 'H':
      return Key{Key::kHome, 0, alt};
    case 'F':
      return Key{Key::kEnd, 0, alt};
    case 'S':  // F4: SS3 S, or CSI 1;m S with modifiers
      return Key{Key::kF4, 0, alt};
    case 'Z':
      return csi ? std::optional(Key::Of(Key::kBackTab)) : std::nullopt;
    case '~':
      if (!csi) return std::nullopt;
      switch (first) {
        case 1:
        case 7:
          return Key{Key::kHome, 0, alt};
        case 4:
        case 8:
          return Key{Key::kEnd, 0, alt};
        case 3:
          return Key{Key::kDelete, 0, alt};
        case 5:
          return Key{Key::kPageUp, 0, alt};
        case 6:
          return Key{Key::kPageDown, 0, alt};
        case 14:
          return Key{Key::kF4, 0, alt};
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

// Reads "[ params final" or "O final" from the front of `pending` (the ESC
// before it already taken). The sequence is taken whole, also when it means
// nothing here, so that its letters are never typed.
std::optional<Key> TakeSequence(std::deque<RawInput>& pending) {
  const bool csi = IsChar(pending.front(), '[');
  pending.pop_front();
  std::vector<int> params;
  bool in_number = false;
  while (!pending.empty()) {
    const RawInput in = pending.front();
    pending.pop_front();
    if (in.kind != RawInput::kChar) return std::nullopt;
    const int c = in.value;
    if (c >= '0' && c <= '9') {
      if (!in_number) params.push_back(0);
      in_number = true;
      if (params.back() < 100000)
        params.back() = params.back() * 10 + (c - '0');
      continue;
    }
    if (c == ';') {
      if (!in_number) params.push_back(1);
      in_number = false;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) return FromSequence(csi, params, c);
    // Intermediate bytes and the like: part of a sequence we do not know.
    if (c < 0x20 || c > 0x3F) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Key> DecodeKey(std::deque<RawInput>& pending) {
  if (pending.empty()) return std::nullopt;
  const RawInput first = pending.front();
  pending.pop_front();
  if (first.kind == RawInput::kKeyCode) return FromKeyCode(first);
  if (first.value != kEsc || pending.empty()) return FromChar(first.value);

  // Escape with more behind it.
  const RawInput& second = pending.front();
  if (second.kind == RawInput::kKeyCode) {
    // A resize is no key to hold Alt with: it stays for the next call.
    if (second.value == KEY_RESIZE) return Key::Of(Key::kEscape);
    const RawInput code = second;
    pending.pop_front();
    return WithAlt(FromKeyCode(code), true);
  }
  if (second.value == kEsc) {
    // ESC ESC [ B is Alt+Down on some terminals; ESC ESC alone is two
    // Escapes, and the second stays.
    if (pending.size() >= 2 &&
        (IsChar(pending[1], '[') || IsChar(pending[1], 'O'))) {
      pending.pop_front();
      return WithAlt(TakeSequence(pending), true);
    }
    return Key::Of(Key::kEscape);
  }
  if ((second.value == '[' || second.value == 'O') && pending.size() >= 2) {
    return TakeSequence(pending);
  }
  const int code_point = second.value;
  pending.pop_front();
  return WithAlt(FromChar(code_point), true);
}

std::ostream& operator<<(std::ostream& out, const Key& key) {
  static constexpr std::array<const char*, Key::kResize + 1> kNames = {
      "char",      "Tab",    "Shift+Tab", "Enter",  "Escape",
      "Backspace", "Delete", "Up",        "Down",   "Left",
      "Right",     "Home",   "End",       "PageUp", "PageDown",
      "F4",        "Ctrl+U", "Ctrl+L",    "resize"};
  if (key.alt) out << "Alt+";
  if (key.code != Key::kChar) return out << kNames[key.code];
  std::string text;
  AppendUtf8(text, key.ch);
  return out << "'" << text << "'";
}

}  // namespace brisk
