/*
 * Compares two in-memory texts with libgit2 and renders the changes as a unified diff. The
 * comparison yields a patch, and printing it calls back piece by piece to gather the hunks in a
 * string, before which two lines with the given names are put. The caller's string is emptied
 * first and filled only once each step has succeeded, so a failure leaves it empty.
 */
#include <git2.h>

#include "regen/libgit2_engine.h"
#include "regen/libgit2_library.h"

namespace brisk {
namespace {

// Appends each hunk header and line that libgit2 prints; its file header
// ("diff --git a/... b/...", "index ...") is replaced by ours.
int PrintLine(const git_diff_delta*, const git_diff_hunk*,
              const git_diff_line* line, void* payload) {
  std::string& out = *static_cast<std::string*>(payload);
  switch (line->origin) {
    case GIT_DIFF_LINE_FILE_HDR:
    case GIT_DIFF_LINE_BINARY:
      // Zero lets the printing go on; another value would stop it.
      return 0;
    case GIT_DIFF_LINE_CONTEXT:
    case GIT_DIFF_LINE_ADDITION:
    case GIT_DIFF_LINE_DELETION:
      // libgit2 keeps this character apart from the content: an added line "x" must come out as
      // "+x".
      out += line->origin;
      break;
    default:  // hunk headers and the "no newline" marks carry their text
      break;
  }
  // The content is not NUL-terminated, so its length has to be passed.
  out.append(line->content, line->content_len);
  return 0;
}

}  // namespace

Result<DiffStatus> Libgit2UnifiedDiff(std::string_view old_name,
                                      std::string_view old_text,
                                      std::string_view new_name,
                                      std::string_view new_text,
                                      std::string& diff) {
  diff.clear();
  if (!Libgit2Ready()) {
    return Result<DiffStatus>::Fail(
        DiffStatus::kFailed,
        Libgit2Error("the diff library could not be started"));
  }
  git_diff_options options;
  git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
  // Without this, a text holding a NUL could count as binary and its changes would be missing.
  options.flags = GIT_DIFF_FORCE_TEXT;
  options.context_lines = 3;
  git_patch* patch = nullptr;
  const std::string old_path(old_name);
  const std::string new_path(new_name);
  // The patch refers to these buffers without copying them, so both texts must outlive it.
  if (git_patch_from_buffers(&patch, old_text.empty() ? "" : old_text.data(),
                             old_text.size(), old_path.c_str(),
                             new_text.empty() ? "" : new_text.data(),
                             new_text.size(), new_path.c_str(), &options) < 0) {
    return Result<DiffStatus>::Fail(
        DiffStatus::kFailed, Libgit2Error("the files could not be compared"));
  }
  std::string body;
  const int printed = git_patch_print(patch, PrintLine, &body);
  // Freed before the check, so that both outcomes release it.
  git_patch_free(patch);
  if (printed < 0) {
    return Result<DiffStatus>::Fail(
        DiffStatus::kFailed, Libgit2Error("the changes could not be printed"));
  }
  // Equal texts have no hunks and give the two name lines alone.
  diff = "--- " + old_path + "\n+++ " + new_path + "\n" + body;
  return Result<DiffStatus>::Ok();
}

}  // namespace brisk
