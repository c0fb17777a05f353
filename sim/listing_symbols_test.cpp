/*
 * Feeds ListingSymbols a two-page table with the lines around it, and texts that have no table.
 * The whole map is compared, so a heading or code line wrongly taken for a symbol fails the test
 * as surely as a missing one.
 */
#include "sim/listing_symbols.h"

#include <gtest/gtest.h>

namespace brisk {
namespace {

// The end of a listing as gpasm 1.4 writes it: the table runs over a page
// break, long names push the value one column on.
constexpr char kListing[] =
    "0004   1D0B           00029         btfss INTCON, 2\n"
    "  0000000C            00012 VARSTART        equ 0x0c\n"
    "gpasm-1.4.0 #1107 (Jan  1 2021)         t.asm   12-25-2026  13:35:11  "
    "      PAGE  3\n"
    "\n"
    "\n"
    "SYMBOL TABLE\n"
    "  LABEL                             VALUE \n"
    "\n"
    "ADDEN                             00000003\n"
    "_XT_OSC                           00003FFD\n"
    "gpasm-1.4.0 #1107 (Jan  1 2021)         t.asm   12-25-2026  13:35:11  "
    "      PAGE  4\n"
    "\n"
    "\n"
    "SYMBOL TABLE\n"
    "  LABEL                             VALUE \n"
    "\n"
    "brisk_sim_ready                   0000001B\r\n"
    "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij123  "
    "0000001D\n"
    "secondTick                        0000001d\n"
    "\n"
    "\n"
    "MEMORY USAGE MAP ('X' = Used,  '-' = Unused)\n"
    "\n"
    "0000 : X---XXXXXXXXXXXX XXXXXXXXXXXXXX-- ---------------- ----------\n";

// VARSTART stands before the table and must not appear. The heading "LABEL VALUE" has two words as
// well, but VALUE is not eight hex digits. The '\r' after 0000001B counts as a blank, and 1D is
// read in either case.
TEST(ListingSymbols, ReadsTheTableAcrossPages) {
  const auto symbols = ListingSymbols(kListing);
  const std::map<std::string, uint32_t, std::less<>> expected = {
      {"ADDEN", 3},
      {"_XT_OSC", 0x3FFD},
      {"brisk_sim_ready", 0x1B},
      {"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij123", 0x1D},
      {"secondTick", 0x1D},
  };
  EXPECT_EQ(symbols, expected);
}

// The second text has a value of eight hex digits, but no "SYMBOL TABLE" before it.
TEST(ListingSymbols, AListingWithoutATableHasNoSymbols) {
  EXPECT_TRUE(ListingSymbols("").empty());
  EXPECT_TRUE(
      ListingSymbols("  0000000C            00012 VARSTART        equ 0x0c\n")
          .empty());
}

}  // namespace
}  // namespace brisk
