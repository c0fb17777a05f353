#include "ui/dialog.h"
#include "ui/exit_signal.h"
#include "ui/host.h"

namespace brisk {

int RunModal(Host& host, const DialogTemplate& tmpl, DialogProc& proc,
             const Dialog* owner) {
  Dialog dialog(tmpl, proc, owner);
  dialog.Init();
  bool exit_answered = false;
  // An exit request closes the dialog the way Exit does, so that its page
  // still stores what it showed.
  const auto answer_exit_request = [&] {
    if (exit_answered || dialog.Ended() || !ExitRequested()) return;
    exit_answered = true;
    dialog.UserEscape();
  };
  answer_exit_request();
  if (dialog.Ended()) return dialog.Result();
  host.OpenDialog(dialog);
  while (!dialog.Ended()) {
    host.WaitForInput(dialog);
    answer_exit_request();
  }
  host.CloseDialog(dialog);
  return dialog.Result();
}

}  // namespace brisk
