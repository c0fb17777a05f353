#ifndef BRISK_TESTING_TEST_DIALOG_H_
#define BRISK_TESTING_TEST_DIALOG_H_

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"

namespace brisk {

// A dialog procedure that records every command it receives and runs the
// hooks a test gives it, so that the test can act as a page's procedure.
class RecordingProc : public DialogProc {
 public:
  RecordingProc() = default;
  explicit RecordingProc(std::function<void(Dialog&)> init)
      : on_init(std::move(init)) {}

  void OnInit(Dialog& dialog) override {
    ++inits;
    if (on_init) on_init(dialog);
  }
  void OnCommand(Dialog& dialog, int id) override {
    commands.push_back(id);
    if (on_command) on_command(dialog, id);
  }

  int inits = 0;
  std::vector<int> commands;
  std::function<void(Dialog&)> on_init;
  std::function<void(Dialog&, int)> on_command;
};

// An open dialog of a template with a RecordingProc, initialised as RunModal
// does it; `init` is the procedure's OnInit.
struct TestDialog {
  explicit TestDialog(int template_id,
                      std::function<void(Dialog&)> init = nullptr)
      : TestDialog(*FindTemplate(template_id), std::move(init)) {}
  TestDialog(const DialogTemplate& tmpl, std::function<void(Dialog&)> init)
      : proc(std::move(init)), dialog(tmpl, proc, nullptr) {
    dialog.Init();
  }

  // The number of the focused control, -1 when none has the focus.
  int FocusId() const {
    const int f = dialog.Focus();
    return f < 0 ? -1 : dialog.Control(f).tmpl->id;
  }
  // Clicks the focus onto control `id`, which must take it.
  void Focus(int id) {
    dialog.UserFocus(dialog.IndexOf(id));
    EXPECT_EQ(FocusId(), id) << "control " << id << " takes no focus";
  }

  RecordingProc proc;
  Dialog dialog;
};

}  // namespace brisk

#endif  // BRISK_TESTING_TEST_DIALOG_H_
