#ifndef BRISK_UI_HOST_H_
#define BRISK_UI_HOST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/dialog_template.h"

namespace brisk {

class Dialog;
class DialogProc;
class FileChooser;

enum class MessageIcon { kNone, kError, kWarning, kInformation };

// One entry of the file chooser's type list, e.g. {"C Files(*.c)", "*.c"}.
// "*.*" matches every file, also names without a dot.
struct FileFilter {
  std::string description;
  std::string pattern;
};

// How the open-file chooser is set up. The folder of the chosen file must
// exist, the file itself need not (ChosenFileProblem, ui/file_choice.h);
// there is no overwrite question, no read-only box and no default extension.
struct OpenFileRequest {
  std::vector<FileFilter> filters;  // the first is preselected
  std::string initial_dir;          // "" for the working folder
  std::string file_name;            // proposed name or full path, may be ""
};

// What a front end provides to run the wizard: the windows of modal
// dialogs (pages, small dialogs and boxes alike) and of the file chooser.
// Implemented by the Qt and terminal front ends and by the scripted host of
// the tests. The front ends only draw and forward input: the modal loop is
// RunModal's, the boxes are dialogs (ui/box.h), the chooser's model is
// FileChooser's (ui/file_chooser.h), and what a pending exit request does to
// them is decided here, once, around the protected calls that the hosts
// implement.
class Host {
 public:
  virtual ~Host() = default;
  // Shows `dialog` (initialised, not ended) modally over the window of its
  // owner; it is the innermost open dialog until CloseDialog. A box
  // (BoxOf(dialog), ui/box.h) is laid out by the front end from its text,
  // icon and buttons.
  virtual void OpenDialog(Dialog& dialog) = 0;
  // Waits for the user's next input to `dialog`, the innermost open dialog,
  // and hands it to the dialog (Dialog::UserKey, UserClick, ...). Returns
  // after that input, or without one when an exit request arrives
  // (ExitRequested(), ui/exit_signal.h) or something else wakes the front
  // end (RunModal then waits again). Once a request is pending it waits for
  // input as before, so that a dialog still open after Escape stays usable.
  virtual void WaitForInput(Dialog& dialog) = 0;
  // Takes the window of `dialog`, which has ended, down again; its owner's
  // window is active again.
  virtual void CloseDialog(Dialog& dialog) = 0;
  // One line for the log of whoever started the program, such as a failure
  // that needs no answer now or what a message box said, in words that
  // still make sense once the box is gone. The front end writes it to
  // standard error as DiagnosticLine(text) where it is not lost: the
  // terminal front end only after the screen is restored.
  virtual void ShowDiagnostic(std::string_view text) = 0;
  // A long read-only text (such as the changes regenerating a file makes)
  // with `caption` as its title, over the window of `owner`, in a view that
  // scrolls: in Qt a monospace text view, in the terminal a full-screen
  // pager (Up, Down, PageUp, PageDown, Home, End; Escape returns). What it
  // shows of the text is ViewLines (ui/text_view.h). Returns when the user
  // closes it, at once on an exit request; the owner's window is active
  // again.
  virtual void ShowText(const Dialog* owner, std::string_view caption,
                        std::string_view text) = 0;
  // The line a front end writes for ShowDiagnostic(text), line end included.
  static std::string DiagnosticLine(std::string_view text) {
    return "brisk: " + std::string(text) + "\n";
  }

  // A message box with an OK button (OkBox, ui/box.h); returns when it is
  // closed, at once on an exit request.
  void ShowMessage(const Dialog* owner, std::string_view text,
                   std::string_view caption, MessageIcon icon);
  // A question box with Yes and No buttons, No the default (Enter on it,
  // Escape and the close box answer No: YesNoBox, ui/box.h). True only when
  // the user chose Yes; false at once on an exit request.
  bool AskYesNo(const Dialog* owner, std::string_view text,
                std::string_view caption, MessageIcon icon);
  // The open-file chooser over the window of `owner`. Returns the chosen
  // full path, or nullopt when the user cancelled. It does not open while an
  // exit request is pending, and one that arrives while it is open closes
  // it as Cancel does. What the chooser refuses (ChosenFileProblem) is told
  // in a warning box over it, and the chooser stays.
  std::optional<std::string> ChooseOpenFile(const Dialog* owner,
                                            const OpenFileRequest& request);

 protected:
  // The chooser's window, as RunModal has a dialog's: shown over the window
  // of `owner` for `chooser` until CloseChooser. WaitForChooserInput hands
  // the user's next input to the chooser (FileChooser::UserOpen, Select,
  // ...) and returns after it, or without one when an exit request arrives.
  virtual void OpenChooser(FileChooser& chooser, const Dialog* owner) = 0;
  virtual void WaitForChooserInput(FileChooser& chooser) = 0;
  virtual void CloseChooser(FileChooser& chooser) = 0;
  // The folder the chooser shows when the request names none (or one that
  // cannot be read): the working folder.
  virtual std::string WorkingFolder() const;
};

// Runs one dialog modally: builds its state from `tmpl`, runs the
// procedure's OnInit, then has the host show it and hand it the user's input
// until it ends (no window at all when OnInit already ended it). An exit
// request, pending before the dialog opens or arriving while it is open,
// sends it Escape the way Exit does, once: a dialog that stays open on
// Escape goes on taking input. Returns the dialog's result.
int RunModal(Host& host, const DialogTemplate& tmpl, DialogProc& proc,
             const Dialog* owner);

}  // namespace brisk

#endif  // BRISK_UI_HOST_H_
