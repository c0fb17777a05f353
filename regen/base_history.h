#ifndef BRISK_REGEN_BASE_HISTORY_H_
#define BRISK_REGEN_BASE_HISTORY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// How many of the skeletons last written into a file are kept beside it.
inline constexpr size_t kKeptSkeletons = 8;

// The first line of the file that keeps them (".NAME.brisk-base"). It is no
// banner of a generated file, so that a version of this program that kept
// one skeleton there takes the file for one it did not generate and leaves
// the output alone instead of merging against it.
inline constexpr std::string_view kHistoryHeader =
    "Brisk Code Generator base history, format 2: the skeletons last "
    "generated into the file, newest first";

// Reads the bytes of a base file: the header, then for each skeleton a line
// "skeleton N lines" and its N lines, newest first. A file that starts with
// a banner instead is a base that an earlier version wrote, one skeleton
// whole. nullopt for anything else, a history cut short included. A CR
// before the LF of the header and count lines is taken as part of the line
// end (git may have converted them); the skeletons' bytes are kept as they
// are.
std::optional<std::vector<std::string>> ParseBaseHistory(
    std::string_view bytes);

// The bytes of a base file that keeps `skeletons` (newest first), as
// ParseBaseHistory reads them back. A skeleton's last line without an LF
// gets one.
std::string SerializeBaseHistory(const std::vector<std::string>& skeletons);

// The kept skeletons once `skeleton` has been written: it first, then the
// one at `keep` (the file's ancestor, which must not be dropped while the
// file still descends from it), then the others newest first, each once, at
// most kKeptSkeletons in all.
std::vector<std::string> WithSkeleton(const std::vector<std::string>& kept,
                                      std::string_view skeleton,
                                      std::optional<size_t> keep);

}  // namespace brisk

#endif  // BRISK_REGEN_BASE_HISTORY_H_
