#ifndef BRISK_SIM_LISTING_SYMBOLS_H_
#define BRISK_SIM_LISTING_SYMBOLS_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace brisk {

// The symbol table that gpasm writes at the end of its listing (.lst):
// every label and constant with its value (for a label, its program
// address). The table's page headings are skipped. Empty when the listing
// has no table.
std::map<std::string, uint32_t, std::less<>> ListingSymbols(
    std::string_view listing);

}  // namespace brisk

#endif  // BRISK_SIM_LISTING_SYMBOLS_H_
