#include "frontends/tty/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace brisk {
namespace {

// Decodes `codes` as getch would hand them over: the first, then the rest
// as "already waiting"; returns the key and how many codes are left.
std::pair<std::optional<Key>, size_t> Decode(std::vector<int> codes) {
  std::deque<int> rest(codes.begin() + 1, codes.end());
  const std::optional<Key> key = DecodeKey(codes.front(), [&rest] {
    if (rest.empty()) return -1;
    const int next = rest.front();
    rest.pop_front();
    return next;
  });
  return {key, rest.size()};
}

TEST(DecodeKey, MapsCursesCodesToKeys) {
  struct Case {
    std::vector<int> codes;
    std::optional<Key> key;
    size_t left;
  };
  const Case cases[] = {
      {{'a'}, Key::Char('a'), 0},
      {{' '}, Key::Char(' '), 0},
      {{'~'}, Key::Char('~'), 0},
      {{'\t'}, Key::Of(Key::kTab), 0},
      {{KEY_BTAB}, Key::Of(Key::kBackTab), 0},
      {{'\r'}, Key::Of(Key::kEnter), 0},
      {{'\n'}, Key::Of(Key::kEnter), 0},
      {{KEY_ENTER}, Key::Of(Key::kEnter), 0},
      {{127}, Key::Of(Key::kBackspace), 0},
      {{8}, Key::Of(Key::kBackspace), 0},
      {{KEY_BACKSPACE}, Key::Of(Key::kBackspace), 0},
      {{KEY_DC}, Key::Of(Key::kDelete), 0},
      {{KEY_UP}, Key::Of(Key::kUp), 0},
      {{KEY_DOWN}, Key::Of(Key::kDown), 0},
      {{KEY_LEFT}, Key::Of(Key::kLeft), 0},
      {{KEY_RIGHT}, Key::Of(Key::kRight), 0},
      {{KEY_HOME}, Key::Of(Key::kHome), 0},
      {{KEY_END}, Key::Of(Key::kEnd), 0},
      {{KEY_PPAGE}, Key::Of(Key::kPageUp), 0},
      {{KEY_NPAGE}, Key::Of(Key::kPageDown), 0},
      {{KEY_RESIZE}, Key::Of(Key::kResize), 0},
      {{12}, Key::Of(Key::kRedraw), 0},
      // A lone Escape, and Escape followed at once by a key: Alt.
      {{27}, Key::Of(Key::kEscape), 0},
      {{27, 'n'}, Key::Alt('n'), 0},
      {{27, 'B'}, Key::Alt('B'), 0},
      {{27, 27}, Key::Of(Key::kEscape), 0},
      {{27, '\t'}, Key::Of(Key::kTab), 0},
      // An escape sequence curses did not know is dropped whole.
      {{27, '[', '1', ';', '5', 'X', 'q'}, std::nullopt, 1},
      // Meta with the high bit, raw or as UTF-8.
      {{0xC3, 0xAE}, Key::Alt('n'), 0},
      {{0xC3, 0x86}, Key::Alt('F'), 0},
      {{0xEE}, Key::Alt('n'), 0},
      {{0xC3, 0xA9, 'x'}, Key::Alt('i'), 1},
      // Characters that mean nothing here.
      {{0xC2, 0xA0}, std::nullopt, 0},
      {{1}, std::nullopt, 0},
      {{KEY_F(1)}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "first code " << c.codes.front());
    const auto [key, left] = Decode(c.codes);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(left, c.left);
  }
}

}  // namespace
}  // namespace brisk
