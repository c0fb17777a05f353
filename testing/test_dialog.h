#ifndef BRISK_TESTING_TEST_DIALOG_H_
#define BRISK_TESTING_TEST_DIALOG_H_

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "resources/templates.h"
#include "ui/box.h"
#include "ui/dialog.h"
#include "ui/dialog_proc.h"

namespace brisk {

// A dialog procedure that records every command it receives and runs the
// hooks a test gives it, so that the test can act as a page's procedure:
// `on_init` when the dialog opens, `on_command` for each command, and then,
// for a command in `end_on`, it ends the dialog with the result given there.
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
    if (const auto it = end_on.find(id); it != end_on.end()) {
      dialog.End(it->second);
    }
  }

  int inits = 0;
  std::vector<int> commands;
  std::function<void(Dialog&)> on_init;
  std::function<void(Dialog&, int)> on_command;
  std::map<int, int> end_on;  // command -> result it ends the dialog with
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

// The open dialog of `box`, initialised as RunBox does it, for the tests of
// the windows that draw boxes.
struct TestBox {
  explicit TestBox(Box shown)
      : box(std::move(shown)),
        proc(box),
        tmpl(box),
        dialog(tmpl.Template(), proc, nullptr) {
    dialog.Init();
  }

  Box box;
  BoxProc proc;
  BoxTemplate tmpl;
  Dialog dialog;
};

}  // namespace brisk

#endif  // BRISK_TESTING_TEST_DIALOG_H_
