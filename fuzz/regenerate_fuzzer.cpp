// libFuzzer target for regeneration. The input bytes make the choices of a
// random scenario (settings, the user's edits of the generated file: lines
// put in, changed and taken out, routines moved by hand, comments above a
// routine's, routines of the user's under the generator's names, tabs turned
// into spaces, mixed line ends; the change of the settings), and every
// property of the merge must hold (CheckRegeneration): a clean merge never
// loses a user line, never leaves one in a routine other than its own,
// never defines a routine twice, and holds every line the new skeleton
// brings; each line keeps its line end; or
// of a project's whole life (settings, regenerations killed between their
// writes or forced, the user's lines, backups and stale buffers put back),
// through which a clean regeneration must always leave exactly the new
// skeleton besides the user's lines. Now and then the input is taken as
// raw bytes instead: the file, and the base kept beside it (a history of
// skeletons, as the base file holds it), as anything at all; the merge
// must not crash, must report what it wrote, and its clean result must
// come back unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generate_text.h"
#include "regen/base_history.h"
#include "regen/regenerate.h"
#include "testing/regeneration_scenario.h"

namespace {

void Show(const char* title, const std::string& text) {
  std::fprintf(stderr, "--- %s\n", title);
  const std::string shown = brisk::Shown(text);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

[[noreturn]] void Fail(const std::string& what, const std::string& base,
                       const std::string& file, const std::string& skeleton,
                       const std::string& result = "") {
  std::fprintf(stderr, "regenerate_fuzzer: %s\n", what.c_str());
  Show("base", base);
  Show("file", file);
  Show("skeleton", skeleton);
  Show("result", result);
  __builtin_trap();
}

void Structured(const brisk::Chooser& choose) {
  const brisk::RegenerationScenario s = brisk::RandomScenario(choose);
  const std::vector<std::string> failed = brisk::CheckRegeneration(s);
  if (!failed.empty()) Fail(failed.front(), s.base, s.file, s.skeleton);
}

void History(const brisk::Chooser& choose) {
  std::string log;
  const std::vector<std::string> failed =
      brisk::CheckRandomHistory(choose, 30, &log);
  if (!failed.empty()) {
    std::fprintf(stderr, "regenerate_fuzzer: %s--- steps\n%s",
                 failed.front().c_str(), log.c_str());
    __builtin_trap();
  }
}

void Raw(FuzzedDataProvider& data, const brisk::Chooser& choose) {
  brisk::ProjectSettings settings = brisk::RandomScenario(choose).after;
  std::string skeleton;
  brisk::GenerateText(settings, skeleton);
  std::optional<std::string> base;
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0:  // none kept
      break;
    case 1:  // the same skeleton
      base = skeleton;
      break;
    case 2:  // the skeleton in the other language
      settings.Language = settings.Language == brisk::OutputLanguage::kC
                              ? brisk::OutputLanguage::kAsm
                              : brisk::OutputLanguage::kC;
      base.emplace();
      brisk::GenerateText(settings, *base);
      break;
    default:
      base = data.ConsumeRandomLengthString(1 << 14);
      break;
  }
  const std::string file = data.ConsumeRemainingBytesAsString();
  // The base file's bytes as a history: what a damaged or planted base
  // holds must be refused or read, never crash.
  brisk::KeptBases kept;
  if (base) {
    if (std::optional<std::vector<std::string>> skeletons =
            brisk::ParseBaseHistory(*base)) {
      kept.kind = brisk::KeptBases::Kind::kKept;
      kept.skeletons = std::move(*skeletons);
      if (brisk::ParseBaseHistory(
              brisk::SerializeBaseHistory(kept.skeletons)) != kept.skeletons &&
          !brisk::GeneratedLanguage(*base))
        Fail("a history does not read back as written", *base, file, skeleton);
    } else {
      kept.kind = brisk::KeptBases::Kind::kUnusable;
      kept.problem = "it cannot be used.";
    }
  }
  const brisk::Regeneration r = brisk::Regenerate(kept, file, skeleton);
  using brisk::RegenerateStatus;
  const std::string shown_base = base ? *base : "(none)";
  switch (r.result.status) {
    case RegenerateStatus::kClean: {
      const brisk::Regeneration again = brisk::Regenerate(
          std::optional<std::string_view>(skeleton), r.bytes, skeleton);
      if (again.result.status != RegenerateStatus::kClean ||
          again.bytes != r.bytes)
        Fail("a clean result changes when regenerated again", shown_base, file,
             skeleton);
      break;
    }
    case RegenerateStatus::kConflicts:
      if (r.lines.empty())
        Fail("conflicts reported without a line", shown_base, file, skeleton,
             r.bytes);
      break;
    case RegenerateStatus::kMergeFailed:
      Fail("the merge failed: " + r.result.reason, shown_base, file, skeleton);
    default:
      if (!r.bytes.empty() || r.result.reason.empty())
        Fail("a refusal with bytes or without a reason", shown_base, file,
             skeleton);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int kind = data.ConsumeIntegralInRange(0, 7);
  const brisk::Chooser choose = [&data](uint32_t n) {
    return data.ConsumeIntegralInRange<uint32_t>(0, n - 1);
  };
  if (kind == 0) {
    Raw(data, choose);
  } else if (kind <= 2) {
    History(choose);
  } else {
    Structured(choose);
  }
  return 0;
}
