#include "ui/dialog.h"
#include "ui/exit_signal.h"
#include "ui/host.h"

namespace brisk {

int RunModal(Host& host, const DialogTemplate& tmpl, DialogProc& proc,
             const Dialog* owner) {
  Dialog dialog(tmpl, proc, owner);
  dialog.Init();
  // A dialog that opens after an exit request closes at once the way Exit
  // does, so its page still stores what it showed.
  if (!dialog.Ended() && ExitRequested()) dialog.UserEscape();
  if (!dialog.Ended()) host.RunModalLoop(dialog);
  return dialog.Result();
}

}  // namespace brisk
