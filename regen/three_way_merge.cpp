#include "regen/three_way_merge.h"

#include <git2.h>

namespace brisk {
namespace {

// libgit2 wants its global state set up once before any call and torn down
// once at the end; a function-local static does both, and its first use is
// safe from any thread.
class Libgit2 {
 public:
  Libgit2() : status_(git_libgit2_init()) {}
  ~Libgit2() {
    if (status_ >= 0) git_libgit2_shutdown();
  }
  Libgit2(const Libgit2&) = delete;
  Libgit2& operator=(const Libgit2&) = delete;

  bool Ready() const { return status_ >= 0; }

 private:
  int status_;
};

bool Libgit2Ready() {
  static const Libgit2 library;
  return library.Ready();
}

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

std::string LastError(std::string_view fallback) {
  const git_error* error = git_error_last();
  if (error != nullptr && error->message != nullptr && *error->message != 0) {
    return error->message;
  }
  return std::string(fallback);
}

}  // namespace

MergedText MergeThreeWay(std::string_view base, std::string_view yours,
                         std::string_view generated) {
  MergedText merged;
  if (base.size() >= kLargestText || yours.size() >= kLargestText ||
      generated.size() >= kLargestText) {
    merged.error = "a file of a gigabyte or more is too large to merge";
    return merged;
  }
  if (!Libgit2Ready()) {
    merged.error = LastError("the merge library could not be started");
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
  const git_merge_file_input ancestor = Input(base);
  const git_merge_file_input ours = Input(yours);
  const git_merge_file_input theirs = Input(generated);
  git_merge_file_options options;
  git_merge_file_options_init(&options, GIT_MERGE_FILE_OPTIONS_VERSION);
  // Labels as they follow the markers, without the markers' own space.
  const std::string our_label(kConflictStart.substr(8));
  const std::string their_label(kConflictEnd.substr(8));
  options.our_label = our_label.c_str();
  options.their_label = their_label.c_str();
  options.favor = GIT_MERGE_FILE_FAVOR_NORMAL;
  options.flags = GIT_MERGE_FILE_STYLE_MERGE | GIT_MERGE_FILE_DIFF_PATIENCE;
  git_merge_file_result result{};
  if (git_merge_file(&result, &ancestor, &ours, &theirs, &options) < 0) {
    merged.error = LastError("the files could not be merged");
    git_merge_file_result_free(&result);
    return merged;
  }
  // A conflict without text would replace the user's file with nothing.
  if (result.automergeable == 0 && result.len == 0) {
    git_merge_file_result_free(&result);
    merged.error = "the merge gave no text";
    return merged;
  }
  merged.ok = true;
  merged.clean = result.automergeable != 0;
  if (result.ptr != nullptr) merged.text.assign(result.ptr, result.len);
  git_merge_file_result_free(&result);
  if (escape) merged.text = Unescaped(merged.text);
  return merged;
}

}  // namespace brisk
