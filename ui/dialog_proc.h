#ifndef BRISK_UI_DIALOG_PROC_H_
#define BRISK_UI_DIALOG_PROC_H_

namespace brisk {

class Dialog;

// What a page or small dialog implements: what happens when it opens and
// what each command (a button's number, 1 for Enter without a default
// button, 2 for Escape and the close box) does. Procedures end their dialog
// with Dialog::End.
class DialogProc {
 public:
  virtual ~DialogProc() = default;
  virtual void OnInit(Dialog& dialog) = 0;
  virtual void OnCommand(Dialog& dialog, int id) = 0;
};

}  // namespace brisk

#endif  // BRISK_UI_DIALOG_PROC_H_
