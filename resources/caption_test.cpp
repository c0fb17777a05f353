#include "resources/caption.h"

#include <gtest/gtest.h>

namespace brisk {
namespace {

TEST(ParseCaption, DropsTheMarkAndKeepsDoubledAmpersands) {
  struct Case {
    const char* caption;
    const char* shown;
    int mnemonic;
  };
  const Case cases[] = {
      {"&Next", "Next", 0},
      {"Save &As", "Save As", 5},
      {"A && B", "A & B", -1},
      {"Cancel", "Cancel", -1},
      {"", "", -1},
      {"x&", "x&", -1},  // a '&' at the end is shown
      {"&", "&", -1},
      {"&&&Go", "&Go", 1},
      {"&&", "&", -1},
      {"&a&b", "ab", 0},  // only the first mark is the mnemonic
      {"Fish && &Chips", "Fish & Chips", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const ShownCaption shown = ParseCaption(c.caption);
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(shown.mnemonic, c.mnemonic);
  }
}

}  // namespace
}  // namespace brisk
