/*
 * Runs DecodeKey over tables of terminal input and compares the keys that come out. Each row goes
 * through DecodeAll, which empties the queue and keeps the nullopt results too. A row therefore
 * checks both which key was found and how much input it used up, since leftovers would show as
 * further entries. The tables cover single inputs, the ways Alt can arrive, and input that is cut
 * short, unknown or typed together.
 */
#include "frontends/tty/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace brisk {
namespace {

RawInput C(int code_point) { return RawInput::Char(code_point); }
RawInput K(int code) { return RawInput::Code(code); }

// The input of `text`, one RawInput per character, as get_wch hands over
// what a terminal sent (curses passes on the bytes of a sequence it does not
// know as characters).
std::vector<RawInput> Chars(std::u32string_view text) {
  std::vector<RawInput> out;
  for (char32_t c : text) out.push_back(C(static_cast<int>(c)));
  return out;
}

// Decodes keys from `input` until it is used up.
std::vector<std::optional<Key>> DecodeAll(const std::vector<RawInput>& input) {
  // DecodeKey consumes its queue, so it gets a copy. The loop below ends because each call on a
  // non-empty queue takes at least one entry.
  std::deque<RawInput> pending(input.begin(), input.end());
  std::vector<std::optional<Key>> keys;
  while (!pending.empty()) keys.push_back(DecodeKey(pending));
  return keys;
}

using Keys = std::vector<std::optional<Key>>;

TEST(DecodeKey, MapsCharactersAndKeyCodesToKeys) {
  struct Case {
    RawInput input;
    std::optional<Key> key;
  };
  // Each input here is alone in its queue, which is why 27 reads as Escape and not as the start of
  // a sequence. 0x9B falls in the C1 range 0x80 to 0x9F and gives no key, while 0xE9 lies above it
  // and is a letter. KEY_MAX + 40 comes with an empty name, so it matches none of the decoder's
  // named keys.
  const Case cases[] = {
      {C('a'), Key::Char('a')},
      {C(' '), Key::Char(' ')},
      {C('~'), Key::Char('~')},
      {C('\t'), Key::Of(Key::kTab)},
      {K(KEY_BTAB), Key::Of(Key::kBackTab)},
      {C('\r'), Key::Of(Key::kEnter)},
      {C('\n'), Key::Of(Key::kEnter)},
      {K(KEY_ENTER), Key::Of(Key::kEnter)},
      {C(127), Key::Of(Key::kBackspace)},
      {C(8), Key::Of(Key::kBackspace)},
      {K(KEY_BACKSPACE), Key::Of(Key::kBackspace)},
      {K(KEY_DC), Key::Of(Key::kDelete)},
      {K(KEY_UP), Key::Of(Key::kUp)},
      {K(KEY_DOWN), Key::Of(Key::kDown)},
      {K(KEY_LEFT), Key::Of(Key::kLeft)},
      {K(KEY_RIGHT), Key::Of(Key::kRight)},
      {K(KEY_HOME), Key::Of(Key::kHome)},
      {K(KEY_END), Key::Of(Key::kEnd)},
      {K(KEY_PPAGE), Key::Of(Key::kPageUp)},
      {K(KEY_NPAGE), Key::Of(Key::kPageDown)},
      {K(KEY_F(4)), Key::Of(Key::kF4)},
      {K(KEY_RESIZE), Key::Of(Key::kResize)},
      {C(12), Key::Of(Key::kRedraw)},
      {C(1), Key::Of(Key::kHome)},  // Ctrl+A
      {C(5), Key::Of(Key::kEnd)},   // Ctrl+E
      {C(21), Key::Of(Key::kClearLine)},
      {C(27), Key::Of(Key::kEscape)},
      // Letters of other alphabets are characters like any other.
      {C(0xE9), Key::Char(U'é')},
      {C(0xEE), Key::Char(U'î')},
      {C(0xC6), Key::Char(U'Æ')},
      {C(0x416), Key::Char(U'Ж')},
      {C(0x20AC), Key::Char(U'€')},
      // No key here: other control characters, C1 controls, other keys.
      {C(2), std::nullopt},
      {C(0x9B), std::nullopt},
      {K(KEY_F(1)), std::nullopt},
      {K(KEY_MAX + 40), std::nullopt},
  };
  for (const Case& c : cases) {
    // The rows share one EXPECT_EQ, so the trace is what tells which of them failed.
    SCOPED_TRACE(
        ::testing::Message()
        << (c.input.kind == RawInput::kChar ? "character " : "key code ")
        << c.input.value);
    EXPECT_EQ(DecodeAll({c.input}), Keys{c.key});
  }
}

// The modifier is 1 plus a bit set, with Alt as 2 and Meta as 8. So 3 (bits 2), 4 (bits 3) and 9
// (bits 8) give Alt, while 5 (bits 4, Ctrl alone) gives the plain key. The digit ending a name
// such as "kUP7" is read the same way: 7 - 1 = 6 holds Alt and Ctrl, and only Alt is kept.
TEST(DecodeKey, AltIsEscapeFirstOrAModifierNeverTheHighBit) {
  struct Case {
    const char* what;
    std::vector<RawInput> input;
    Keys keys;
  };
  // ESC O counts as a sequence only with something behind the O, hence Alt+O in one row and F4 for
  // ESC O S in another. In a literal, a hex escape swallows the hex digits after it: "\x1bB" would
  // be the single character 0x1BB, so a row like ESC B has to be spelled out with C().
  const Case cases[] = {
      {"ESC a", {C(27), C('n')}, {Key::Alt('n')}},
      {"ESC B", {C(27), C('B')}, {Key::Alt('B')}},
      {"ESC O alone is Alt+O", {C(27), C('O')}, {Key::Alt('O')}},
      {"ESC with a non-ASCII letter", {C(27), C(0xE9)}, {Key::Alt(U'é')}},
      {"ESC and a key code", {C(27), K(KEY_DOWN)}, {Key::AltOf(Key::kDown)}},
      {"ESC ESC [ B", Chars(U"\x1b\x1b[B"), {Key::AltOf(Key::kDown)}},
      {"xterm's Alt+Down", Chars(U"\x1b[1;3B"), {Key::AltOf(Key::kDown)}},
      {"Alt+Shift+Up", Chars(U"\x1b[1;4A"), {Key::AltOf(Key::kUp)}},
      {"Meta+Down", Chars(U"\x1b[1;9B"), {Key::AltOf(Key::kDown)}},
      {"Ctrl+Down is Down", Chars(U"\x1b[1;5B"), {Key::Of(Key::kDown)}},
      {"the description's Alt+Down",
       {RawInput::Code(KEY_MAX + 7, "kDN3")},
       {Key::AltOf(Key::kDown)}},
      {"the description's Ctrl+Alt+Up",
       {RawInput::Code(KEY_MAX + 8, "kUP7")},
       {Key::AltOf(Key::kUp)}},
      {"the description's Ctrl+Down",
       {RawInput::Code(KEY_MAX + 9, "kDN5")},
       {Key::Of(Key::kDown)}},
      {"F4 unrecognised", Chars(U"\x1bOS"), {Key::Of(Key::kF4)}},
      {"rxvt's F4", Chars(U"\x1b[14~"), {Key::Of(Key::kF4)}},
      {"Page Down unrecognised", Chars(U"\x1b[6~"), {Key::Of(Key::kPageDown)}},
      {"Shift+Tab unrecognised", Chars(U"\x1b[Z"), {Key::Of(Key::kBackTab)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeAll(c.input), c.keys);
  }
}

// Covers what must stay in the queue. After an Escape, a resize or a lone second Escape is left
// for the next call. In the unknown sequence the X is the final character, so everything up to it
// goes as one nullopt and the q is still typed. The sequence cut short runs out of input and also
// gives a single nullopt, not its digits as characters.
TEST(DecodeKey, NoEscapeIsLostAndNoSequenceIsTyped) {
  struct Case {
    const char* what;
    std::vector<RawInput> input;
    Keys keys;
  };
  const Case cases[] = {
      {"Escape just before a resize",
       {C(27), K(KEY_RESIZE)},
       {Key::Of(Key::kEscape), Key::Of(Key::kResize)}},
      {"Escape just after a resize",
       {K(KEY_RESIZE), C(27)},
       {Key::Of(Key::kResize), Key::Of(Key::kEscape)}},
      {"two Escapes",
       {C(27), C(27)},
       {Key::Of(Key::kEscape), Key::Of(Key::kEscape)}},
      {"an unknown sequence goes whole",
       Chars(U"\x1b[1;5Xq"),
       {std::nullopt, Key::Char('q')}},
      {"a sequence cut short", Chars(U"\x1b[1;"), {std::nullopt}},
      {"keys typed together", Chars(U"ab"), {Key::Char('a'), Key::Char('b')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeAll(c.input), c.keys);
  }
}

}  // namespace
}  // namespace brisk
