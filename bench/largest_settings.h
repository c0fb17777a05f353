#ifndef BRISK_BENCH_LARGEST_SETTINGS_H_
#define BRISK_BENCH_LARGEST_SETTINGS_H_

#include <string>

#include "settings/project_settings.h"

namespace brisk {

// The largest file there is: 64 distinct tasks, three timers that all need
// two counter levels, every source with a handler, assembler with context
// saving.
inline ProjectSettings Largest() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.UseInterrupt = s.UseTask = s.SaveContext = 1;
  s.GIE = s.EEIE = s.T0IE = s.INTE = s.RBIE = 1;
  s.EEIE_Handler = "eepromWriteDone";
  s.INTE_Handler = "externalInterrupt";
  s.RBIE_Handler = "portBChanged";
  s.PS = 0;
  s.TimerHandler = {"everySecond", "everyFiveSeconds", "everyTwentySeconds"};
  s.TimerPeriod = {10000, 50000, 200000};
  for (int t = 0; t < kTaskSlots; ++t) {
    s.Tasks[t].Assign("task_number_" + std::to_string(t));
  }
  return s;
}

}  // namespace brisk

#endif  // BRISK_BENCH_LARGEST_SETTINGS_H_
