// libFuzzer target: any bytes as the settings file. Loading must never fail
// or misbehave, the record must generate in both languages (or be refused
// exactly when the checks find an error), and saving it
// must give a file that loads back as the same record, keeps "Path", and
// does not change when saved again.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checks/checks.h"
#include "codegen/generate_text.h"
#include "io/file_access.h"
#include "settings/project_settings.h"
#include "settings/settings_store.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "settings_fuzzer: %s\n", what);
  __builtin_trap();
}

char work_folder[64];

void RemoveWorkFolder() {
  const std::string folder = work_folder;
  for (const char* name : {"/input.ini", "/saved.ini", "/saved.ini.lock"})
    unlink((folder + name).c_str());
  rmdir(work_folder);
}

// A private folder for the files of one fuzzing run, on tmpfs when there
// is one so that the flushes of every save cost little; removed at exit.
std::string WorkFolder() {
  if (work_folder[0] == '\0') {
    struct stat st {};
    std::snprintf(work_folder, sizeof work_folder, "%s",
                  stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)
                      ? "/dev/shm/brisk-fuzz-XXXXXX"
                      : "/tmp/brisk-fuzz-XXXXXX");
    if (mkdtemp(work_folder) == nullptr) Fail("cannot make a folder");
    std::atexit(RemoveWorkFolder);
  }
  return work_folder;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) Fail("cannot create an input file");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) Fail("cannot write an input file");
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) Fail("cannot close an input file");
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (!brisk::ReadWholeFile(path, bytes).ok()) Fail("cannot read back a file");
  return bytes;
}

// The length of the task list: the settings file holds all of it.
size_t TaskCount(const brisk::ProjectSettings& s) {
  return brisk::TaskList(s).size();
}

// The fields that the settings file holds, tasks as the list they form.
bool SameSavedFields(const brisk::ProjectSettings& a,
                     const brisk::ProjectSettings& b) {
  const size_t tasks = TaskCount(a);
  if (tasks != TaskCount(b)) return false;
  for (size_t i = 0; i < tasks; ++i) {
    if (!(a.Tasks[i] == b.Tasks[i])) return false;
  }
  return a.PortA == b.PortA && a.PortB == b.PortB &&
         a.TimerHandler == b.TimerHandler && a.TimerPeriod == b.TimerPeriod &&
         a.Clock == b.Clock && (a.PSA != 0) == (b.PSA != 0) && a.PS == b.PS &&
         a.EEIE_Handler == b.EEIE_Handler && a.T0IE_Handler == b.T0IE_Handler &&
         a.INTE_Handler == b.INTE_Handler && a.RBIE_Handler == b.RBIE_Handler &&
         (a.GIE != 0) == (b.GIE != 0) && (a.EEIE != 0) == (b.EEIE != 0) &&
         (a.T0IE != 0) == (b.T0IE != 0) && (a.INTE != 0) == (b.INTE != 0) &&
         (a.RBIE != 0) == (b.RBIE != 0) && (a.INTEDG != 0) == (b.INTEDG != 0) &&
         (a.T0CS != 0) == (b.T0CS != 0) && (a.T0SE != 0) == (b.T0SE != 0) &&
         (a.SaveContext != 0) == (b.SaveContext != 0) &&
         (a.UseInterrupt != 0) == (b.UseInterrupt != 0) &&
         (a.UseTask != 0) == (b.UseTask != 0) &&
         (a.PullUp != 0) == (b.PullUp != 0) && a.Processor == b.Processor &&
         a.ConfigWord == b.ConfigWord && a.Oscillator == b.Oscillator &&
         a.Watchdog == b.Watchdog && a.PowerUpTimer == b.PowerUpTimer &&
         a.CodeProtect == b.CodeProtect;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = WorkFolder() + "/input.ini";
  const std::string saved = WorkFolder() + "/saved.ini";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes(input, bytes);

  brisk::ProjectSettings loaded;
  if (!brisk::LoadSettings(loaded, input).ok()) Fail("load of a file failed");

  for (const brisk::OutputLanguage language :
       {brisk::OutputLanguage::kC, brisk::OutputLanguage::kAsm}) {
    loaded.Language = language;
    std::string text;
    const brisk::Result<brisk::GenerateStatus> generated =
        brisk::GenerateText(loaded, text);
    if (generated.status != brisk::GenerateStatus::kWritten &&
        generated.status != brisk::GenerateStatus::kInvalidSettings) {
      Fail("generating text reported a file error");
    }
    // The checks never fail, and their errors are exactly the refusals.
    const brisk::CheckReport report = brisk::RunChecks(loaded, language);
    if (report.HasErrors() !=
        (generated.status == brisk::GenerateStatus::kInvalidSettings)) {
      Fail("the checks and the generation disagree about an error");
    }
  }

  // Saved over a copy of the input, so that every foreign line is there.
  WriteBytes(saved, bytes);
  if (!brisk::SaveSettings(loaded, saved).ok()) Fail("save failed");
  brisk::ProjectSettings reloaded;
  if (!brisk::LoadSettings(reloaded, saved).ok()) Fail("reload failed");
  if (!SameSavedFields(loaded, reloaded))
    Fail("saved record loads back changed");
  if (brisk::ReadPathKey(saved) != brisk::ReadPathKey(input))
    Fail("saving changed \"Path\"");
  const std::string once = ReadBytes(saved);
  if (!brisk::SaveSettings(reloaded, saved).ok()) Fail("second save failed");
  if (ReadBytes(saved) != once) Fail("saving the same record changed the file");
  return 0;
}
