/*
 * Filters and lists folders, and keeps the state of an open-file chooser apart from its drawing.
 * User input enters through UserOpen and UserUp; ActivateSelection and Accept turn it into an
 * Outcome, and Apply stores that as the final path or as a problem to be fetched with TakeProblem.
 * Folder changes go through Open, which replaces folder, entries and selection together once the
 * new listing has succeeded. Finish ends the chooser, and its first call decides the result.
 */
#include "ui/file_chooser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "io/path.h"
#include "text/text_helpers.h"
#include "ui/file_choice.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;

bool GlobMatch(std::string_view name, std::string_view pattern) {
  // Iterative matching with backtracking to the last '*'.
  size_t n = 0, p = 0;
  // star is the place of the last '*' in the pattern, resume the place in the name where the text
  // after it was last tried. For "abcabd" and "*abd", the 'c' fails against 'd', so the search
  // restarts at name positions 1, 2 and 3, where "abd" fits to the end.
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so pattern text still left over means no match.
  return p == pattern.size();
}

bool NameLess(const FolderEntry& a, const FolderEntry& b) {
  const auto lower_less = [](char x, char y) {
    return LowerAscii(x) < LowerAscii(y);
  };
  // Two passes without case come first; names equal in both, such as "A.c" and "a.c", fall through
  // to the plain comparison. That gives different names a fixed order, whatever order the
  // directory returns them in.
  if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(),
                                   b.name.end(), lower_less)) {
    return true;
  }
  if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(),
                                   a.name.end(), lower_less)) {
    return false;
  }
  return a.name < b.name;
}

bool IsReadableFolder(const std::string& path) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  return !ec;
}

}  // namespace

bool MatchesFilter(std::string_view name, std::string_view pattern) {
  while (true) {
    const size_t semi = pattern.find(';');
    // Without a ';', semi is npos and substr takes the whole rest. An empty piece is skipped, so
    // an empty pattern matches no name.
    std::string_view one = pattern.substr(0, semi);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    // "*.*" is every file on Windows, also one whose name has no dot.
    if (one == "*.*" || one == "*") return true;
    if (!one.empty() && GlobMatch(name, one)) return true;
    if (semi == std::string_view::npos) return false;
    pattern.remove_prefix(semi + 1);
  }
}

FolderListing ListFolder(const std::string& folder, std::string_view pattern) {
  FolderListing listing;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    listing.ok = false;
    listing.error = "The folder " + folder + " cannot be read: " + ec.message();
    return listing;
  }
  std::vector<FolderEntry> folders, files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate error code keeps a failed type check on one entry from looking like a failure of
    // the iteration; such an entry is treated as a file.
    std::error_code type_ec;
    // is_directory follows a symbolic link; a dangling one is a file.
    if (it->is_directory(type_ec)) {
      folders.push_back({name, true});
    } else if (MatchesFilter(name, pattern)) {
      files.push_back({name, false});
    }
  }
  std::sort(folders.begin(), folders.end(), NameLess);
  std::sort(files.begin(), files.end(), NameLess);
  // Added after sorting so that it stays in front. The directory iterator itself skips "." and
  // "..".
  if (NormalPath(folder) != "/") listing.entries.push_back({"..", true});
  listing.entries.insert(listing.entries.end(), folders.begin(), folders.end());
  listing.entries.insert(listing.entries.end(), files.begin(), files.end());
  return listing;
}

FileChooser::FileChooser(const OpenFileRequest& request,
                         const std::string& working_dir)
    : request_(request),
      name_(BaseName(request.file_name)),
      filters_(request.filters) {
  // Open and Relist index filters_ without a check, so the list must have an entry before the
  // first listing.
  if (filters_.empty()) filters_.push_back({"All Files(*.*)", "*.*"});
  const std::string work = NormalPath(working_dir);
  std::string start = work;
  if (!request.initial_dir.empty()) {
    // A relative initial_dir counts from the working folder, and an absolute one stands by itself.
    const std::string wanted = NormalPath(JoinPath(work, request.initial_dir));
    if (IsReadableFolder(wanted)) start = wanted;
  }
  std::string ignored;
  if (!Open(start, &ignored)) {
    // Even the fallback could not be listed: the chooser still shows its path, with no rows and
    // selection -1, so the user can type a name or go elsewhere.
    folder_ = start;
    entries_.clear();
  }
}

void FileChooser::Relist() {
  const FolderListing listing =
      ListFolder(folder_, filters_[filter_index_].pattern);
  entries_ = listing.entries;
  selection_ = entries_.empty() ? -1 : 0;
}

bool FileChooser::Open(const std::string& folder, std::string* error) {
  // folder_ is still empty when the constructor calls this, so "/" serves as the base. Normalising
  // resolves "..": from "/a/b" it leads to "/a".
  const std::string target =
      NormalPath(JoinPath(folder_.empty() ? "/" : folder_, folder));
  const FolderListing listing =
      ListFolder(target, filters_[filter_index_].pattern);
  // Nothing has been changed up to here, which is what keeps the old folder and its rows after a
  // failure.
  if (!listing.ok) {
    if (error != nullptr) *error = listing.error;
    return false;
  }
  folder_ = target;
  entries_ = listing.entries;
  selection_ = entries_.empty() ? -1 : 0;
  return true;
}

void FileChooser::Select(int row) {
  if (entries_.empty()) {
    selection_ = -1;
    return;
  }
  // With three rows, row 7 selects 2 and row -1 selects 0.
  selection_ = std::clamp(row, 0, static_cast<int>(entries_.size()) - 1);
  if (!entries_[selection_].is_folder) name_ = entries_[selection_].name;
}

void FileChooser::SetName(std::string name) { name_ = std::move(name); }

void FileChooser::SetFilter(int index) {
  if (index < 0 || index >= static_cast<int>(filters_.size())) return;
  filter_index_ = index;
  Relist();
}

FileChooser::Outcome FileChooser::ActivateSelection() {
  if (selection_ < 0) return {};
  // A copy, because Open replaces entries_ and would leave a reference dangling.
  const FolderEntry entry = entries_[selection_];
  if (!entry.is_folder) {
    name_ = entry.name;
    return Accept();
  }
  std::string error;
  if (!Open(entry.name, &error)) return {Outcome::kError, error};
  return {};
}

FileChooser::Outcome FileChooser::Accept() {
  if (name_.empty()) {
    // This cannot loop between the two methods: ActivateSelection opens a folder directly and
    // returns to Accept only for a file, whose name is never empty.
    if (selection_ >= 0 && entries_[selection_].is_folder) {
      return ActivateSelection();
    }
    return {};
  }
  const std::string path = NormalPath(JoinPath(folder_, name_));
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::string error;
    if (!Open(path, &error)) return {Outcome::kError, error};
    // The typed name has served to open the folder; left in place, it would be looked up again
    // inside that folder at the next Accept.
    name_.clear();
    return {};
  }
  // A name that ends in '/' names a folder, one that does not exist.
  std::string problem =
      ChosenFileProblem(name_.back() == '/' ? path + "/" : path);
  // NormalPath drops a trailing '/', so it was put back for the check. For "nowhere/" in "/a", the
  // folder examined is then "/a/nowhere"; without the slash it would be "/a", and the name would
  // pass as a new file.
  if (!problem.empty()) return {Outcome::kError, std::move(problem)};
  return {Outcome::kChosen, path};
}

void FileChooser::Apply(Outcome outcome) {
  switch (outcome.kind) {
    case Outcome::kChosen:
      Finish(std::move(outcome.text));
      break;
    case Outcome::kError:
      problem_ = std::move(outcome.text);
      break;
    case Outcome::kStay:
      break;
  }
}

void FileChooser::UserOpen(bool on_listing) {
  if (done_) return;
  Apply(on_listing ? ActivateSelection() : Accept());
}

void FileChooser::UserUp() {
  if (done_) return;
  std::string error;
  if (!Open("..", &error)) problem_ = std::move(error);
}

void FileChooser::Finish(std::optional<std::string> path) {
  // A later call, such as a cancel after a choice, leaves the first result as it is.
  if (done_) return;
  done_ = true;
  chosen_ = std::move(path);
}

// The exchange empties problem_, so each problem is reported once.
std::string FileChooser::TakeProblem() { return std::exchange(problem_, {}); }

}  // namespace brisk
