#include <git2.h>

#include <unordered_set>
#include <vector>

#include "regen/libgit2_engine.h"
#include "regen/libgit2_library.h"
#include "regen/source_lines.h"

namespace brisk {
namespace {

// libgit2 takes a text with a NUL in its first 8000 bytes, or of a gigabyte
// or more, for binary and "merges" it into a conflict without any bytes.
// NULs are therefore escaped (as kEscape '0', and kEscape itself as
// kEscape '1') before the merge and restored after it; a text that large is
// refused.
constexpr char kEscape = '\x1e';
constexpr size_t kLargestText = size_t{1023} * 1024 * 1024;

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 64);
  for (char c : text) {
    if (c == '\0' || c == kEscape) {
      out += kEscape;
      out += c == '\0' ? '0' : '1';
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kEscape && i + 1 < text.size()) {
      out += text[++i] == '0' ? '\0' : kEscape;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool HasNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

git_merge_file_input Input(std::string_view text) {
  git_merge_file_input input;
  git_merge_file_input_init(&input, GIT_MERGE_FILE_INPUT_VERSION);
  // An empty view may carry no pointer at all; libgit2 wants one.
  input.ptr = text.empty() ? "" : text.data();
  input.size = text.size();
  return input;
}

// The lines that stay from `from` to `to`, as libgit2's diff (patience)
// finds them: for each line of `from`, the index of its line in `to`, or
// kGone. With `ignore_blanks`, lines that differ only in blanks and line
// end stay (GIT_DIFF_IGNORE_WHITESPACE_CHANGE). False when libgit2 fails.
constexpr size_t kGone = static_cast<size_t>(-1);

bool StayingLines(std::string_view from, std::string_view to,
                  bool ignore_blanks, size_t from_count, size_t to_count,
                  std::vector<size_t>& staying) {
  git_diff_options options;
  git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
  options.flags = GIT_DIFF_PATIENCE | GIT_DIFF_FORCE_TEXT |
                  (ignore_blanks ? GIT_DIFF_IGNORE_WHITESPACE_CHANGE : 0);
  options.context_lines = 0;
  git_patch* patch = nullptr;
  if (git_patch_from_buffers(&patch, from.empty() ? "" : from.data(),
                             from.size(), nullptr, to.empty() ? "" : to.data(),
                             to.size(), nullptr, &options) < 0) {
    return false;
  }
  std::vector<bool> removed(from_count, false);
  std::vector<bool> added(to_count, false);
  const size_t hunks = git_patch_num_hunks(patch);
  for (size_t h = 0; h < hunks; ++h) {
    const int lines = git_patch_num_lines_in_hunk(patch, h);
    for (int l = 0; l < lines; ++l) {
      const git_diff_line* line = nullptr;
      if (git_patch_get_line_in_hunk(&line, patch, h, static_cast<size_t>(l)) <
          0) {
        git_patch_free(patch);
        return false;
      }
      if (line->origin == GIT_DIFF_LINE_ADDITION && line->new_lineno > 0 &&
          static_cast<size_t>(line->new_lineno) <= to_count) {
        added[static_cast<size_t>(line->new_lineno) - 1] = true;
      } else if (line->origin == GIT_DIFF_LINE_DELETION &&
                 line->old_lineno > 0 &&
                 static_cast<size_t>(line->old_lineno) <= from_count) {
        removed[static_cast<size_t>(line->old_lineno) - 1] = true;
      }
    }
  }
  git_patch_free(patch);
  // What neither removed nor added are the same lines, in the same order.
  staying.assign(from_count, kGone);
  size_t j = 0;
  for (size_t i = 0; i < from_count; ++i) {
    if (removed[i]) continue;
    while (j < to_count && added[j]) ++j;
    if (j == to_count) return false;
    staying[i] = j++;
  }
  return true;
}

// The user's changes of blanks and line ends alone are no changes: each
// line of `yours` that differs from its line of `base` only so is put into
// `base`, and into `generated` where the generator kept that line as it
// was, so that the merge takes it as the user spelled it, and where the
// generator changed it, the generator's line. The merge itself compares
// lines exactly: the generator's own changes of blanks (a block nested one
// level deeper) are changes. False when libgit2 fails.
bool WithUsersSpelling(std::string& base, std::string_view yours,
                       std::string& generated) {
  const std::vector<std::string_view> b = SplitLines(base);
  const std::vector<std::string_view> y = SplitLines(yours);
  // Only a line of yours that the base lacks, but holds spelled otherwise,
  // can be one: without such a line there is nothing to compare.
  {
    const std::unordered_set<std::string_view> exact(b.begin(), b.end());
    std::unordered_set<size_t> compared;
    bool maybe = false;
    for (std::string_view line : y) {
      if (exact.contains(line)) continue;
      if (compared.empty()) {
        for (std::string_view l : b) compared.insert(ComparedHash(l));
      }
      if (compared.contains(ComparedHash(line))) {
        maybe = true;
        break;
      }
    }
    if (!maybe) return true;
  }
  std::vector<size_t> to_yours;
  if (!StayingLines(base, yours, true, b.size(), y.size(), to_yours)) {
    return false;
  }
  bool respelled = false;
  for (size_t i = 0; i < b.size() && !respelled; ++i) {
    respelled = to_yours[i] != kGone && y[to_yours[i]] != b[i];
  }
  if (!respelled) return true;
  const std::vector<std::string_view> n = SplitLines(generated);
  std::vector<size_t> to_generated;
  if (!StayingLines(base, generated, false, b.size(), n.size(), to_generated)) {
    return false;
  }
  std::vector<std::string_view> new_base = b;
  std::vector<std::string_view> new_generated = n;
  for (size_t i = 0; i < b.size(); ++i) {
    if (to_yours[i] == kGone) continue;
    const std::string_view spelled = y[to_yours[i]];
    new_base[i] = spelled;
    if (to_generated[i] != kGone) new_generated[to_generated[i]] = spelled;
  }
  std::string joined_base;
  std::string joined_generated;
  for (std::string_view line : new_base) joined_base += line;
  for (std::string_view line : new_generated) joined_generated += line;
  base = std::move(joined_base);
  generated = std::move(joined_generated);
  return true;
}

}  // namespace

MergedText Libgit2MergeThreeWay(std::string_view base, std::string_view yours,
                                std::string_view generated) {
  MergedText merged;
  if (base.size() >= kLargestText || yours.size() >= kLargestText ||
      generated.size() >= kLargestText) {
    merged.result = Result<MergeStatus>::Fail(
        MergeStatus::kFailed,
        "a file of a gigabyte or more is too large to merge");
    return merged;
  }
  if (!Libgit2Ready()) {
    merged.result = Result<MergeStatus>::Fail(
        MergeStatus::kFailed,
        Libgit2Error("the merge library could not be started"));
    return merged;
  }
  const bool escape = HasNul(base) || HasNul(yours) || HasNul(generated);
  std::string escaped[3];
  if (escape) {
    escaped[0] = Escaped(base);
    escaped[1] = Escaped(yours);
    escaped[2] = Escaped(generated);
    base = escaped[0];
    yours = escaped[1];
    generated = escaped[2];
  }
  std::string respelled_base(base);
  std::string respelled_generated(generated);
  if (yours != base &&
      !WithUsersSpelling(respelled_base, yours, respelled_generated)) {
    merged.result = Result<MergeStatus>::Fail(
        MergeStatus::kFailed, Libgit2Error("the files could not be compared"));
    return merged;
  }
  base = respelled_base;
  generated = respelled_generated;
  const git_merge_file_input ancestor = Input(base);
  const git_merge_file_input ours = Input(yours);
  const git_merge_file_input theirs = Input(generated);
  git_merge_file_options options;
  git_merge_file_options_init(&options, GIT_MERGE_FILE_OPTIONS_VERSION);
  // Labels as they follow the markers, without the markers' own space.
  const std::string our_label(kConflictStart.substr(8));
  const std::string base_label(kConflictBase.substr(8));
  const std::string their_label(kConflictEnd.substr(8));
  options.our_label = our_label.c_str();
  options.ancestor_label = base_label.c_str();
  options.their_label = their_label.c_str();
  options.favor = GIT_MERGE_FILE_FAVOR_NORMAL;
  options.flags = GIT_MERGE_FILE_STYLE_ZDIFF3 | GIT_MERGE_FILE_DIFF_PATIENCE;
  git_merge_file_result result{};
  if (git_merge_file(&result, &ancestor, &ours, &theirs, &options) < 0) {
    merged.result = Result<MergeStatus>::Fail(
        MergeStatus::kFailed, Libgit2Error("the files could not be merged"));
    git_merge_file_result_free(&result);
    return merged;
  }
  // A conflict without text would replace the user's file with nothing.
  if (result.automergeable == 0 && result.len == 0) {
    git_merge_file_result_free(&result);
    merged.result = Result<MergeStatus>::Fail(MergeStatus::kFailed,
                                              "the merge gave no text");
    return merged;
  }
  merged.clean = result.automergeable != 0;
  if (result.ptr != nullptr) merged.text.assign(result.ptr, result.len);
  git_merge_file_result_free(&result);
  if (escape) merged.text = Unescaped(merged.text);
  return merged;
}

}  // namespace brisk
