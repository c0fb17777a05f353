// libFuzzer target for regeneration. The input bytes make the choices of a
// random scenario (settings, the user's edits of the generated file, the
// change of the settings), and every property of the merge must hold. Now
// and then the input is taken as raw bytes instead: the file, and the base
// kept beside it, as anything at all; the merge must not crash, must report
// what it wrote, and its clean result must come back unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generate_text.h"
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
  const brisk::Regeneration r = brisk::Regenerate(base, file, skeleton);
  using brisk::RegenerateStatus;
  const std::string shown_base = base ? *base : "(none)";
  switch (r.result.status) {
    case RegenerateStatus::kClean: {
      const brisk::Regeneration again =
          brisk::Regenerate(skeleton, r.bytes, skeleton);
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
  const bool raw = data.ConsumeIntegralInRange(0, 7) == 0;
  const brisk::Chooser choose = [&data](uint32_t n) {
    return data.ConsumeIntegralInRange<uint32_t>(0, n - 1);
  };
  if (raw) {
    Raw(data, choose);
  } else {
    Structured(choose);
  }
  return 0;
}
