#include "frontends/tty/cell_attributes.h"

#include <gtest/gtest.h>

namespace brisk {
namespace {

// The real descriptions of the terminfo database (Debian's ncurses-base).
TerminalCaps Caps(const char* name) {
  const std::optional<TerminalCaps> caps = LookUpTerminalCaps(name);
  EXPECT_TRUE(caps.has_value()) << "no terminfo description " << name;
  return caps.value_or(TerminalCaps{});
}

TEST(TerminalCaps, ReadsTheAttributesThatColourSuppresses) {
  const TerminalCaps linux_console = Caps("linux");
  EXPECT_EQ(linux_console.colours, 8);
  EXPECT_TRUE(linux_console.dim);
  EXPECT_TRUE(linux_console.underline);
  EXPECT_TRUE(linux_console.dim_lost_with_colour);
  EXPECT_TRUE(linux_console.underline_lost_with_colour);

  const TerminalCaps xterm = Caps("xterm-256color");
  EXPECT_EQ(xterm.colours, 256);
  EXPECT_FALSE(xterm.dim_lost_with_colour);
  EXPECT_FALSE(xterm.underline_lost_with_colour);

  const TerminalCaps vt100 = Caps("vt100");
  EXPECT_EQ(vt100.colours, 0);
  EXPECT_FALSE(vt100.dim);
  EXPECT_TRUE(vt100.underline);
  EXPECT_TRUE(vt100.bold);

  EXPECT_FALSE(LookUpTerminalCaps("no-such-terminal-here").has_value());
}

// Where the Linux console drops dim and underline from coloured cells, the
// disabled controls get the '-' marks and the mnemonic letter its own
// colour; elsewhere they stay dim (or grey) and underlined.
TEST(CellAttributes, EveryLookStaysVisibleOnTheTerminalAtHand) {
  struct Case {
    const char* term;
    bool dim_look;             // Look::dim: no '-' marks needed
    bool mnemonic_underlined;  // else in kPairMnemonic
    attr_t disabled_attrs;     // on a disabled caption
    short disabled_pair;
  };
  const Case cases[] = {
      {"linux", false, false, A_NORMAL, kPairWindow},
      {"xterm-256color", true, true, A_NORMAL, kPairDisabled},
      {"xterm", true, true, A_DIM, kPairWindow},
      {"vt100", false, true, A_NORMAL, kPairNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TerminalCaps caps = Caps(c.term);
    EXPECT_EQ(LookFor(caps).dim, c.dim_look);

    const CellAttributes disabled = AttributesFor(kStyleDisabled, caps);
    EXPECT_EQ(disabled.attrs, c.disabled_attrs);
    EXPECT_EQ(disabled.pair, c.disabled_pair);

    const CellAttributes plain = AttributesFor(kStyleWindow, caps);
    const CellAttributes mnemonic = AttributesFor(kStyleMnemonic, caps);
    const CellAttributes bold = AttributesFor(kStyleDefault, caps);
    EXPECT_EQ((mnemonic.attrs & A_UNDERLINE) != 0, c.mnemonic_underlined);
    if (!c.mnemonic_underlined) {
      EXPECT_EQ(mnemonic.pair, kPairMnemonic);
    }
    // The mnemonic letter differs from the plain text and from bold alone,
    // also on the default button.
    EXPECT_FALSE(mnemonic.attrs == plain.attrs && mnemonic.pair == plain.pair);
    EXPECT_EQ(mnemonic.attrs & A_BOLD, 0u);
    const CellAttributes default_mnemonic =
        AttributesFor(kStyleDefault | kStyleMnemonic, caps);
    EXPECT_FALSE(default_mnemonic.attrs == bold.attrs &&
                 default_mnemonic.pair == bold.pair);
  }
}

TEST(CellAttributes, SelectedTextStandsOutOfTheFocusedField) {
  for (const char* term : {"linux", "xterm-256color", "vt100"}) {
    SCOPED_TRACE(term);
    const TerminalCaps caps = Caps(term);
    const CellAttributes field = AttributesFor(kStyleField | kStyleFocus, caps);
    const CellAttributes selected =
        AttributesFor(kStyleField | kStyleFocus | kStyleTextSelected, caps);
    EXPECT_NE(field.attrs & A_REVERSE, 0u);
    EXPECT_FALSE(selected.attrs == field.attrs && selected.pair == field.pair);
  }
}

}  // namespace
}  // namespace brisk
