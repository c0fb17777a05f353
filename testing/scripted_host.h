#ifndef BRISK_TESTING_SCRIPTED_HOST_H_
#define BRISK_TESTING_SCRIPTED_HOST_H_

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/host.h"

namespace brisk {

// One thing the scripted user does to the dialog that is open.
struct Action {
  enum class Kind {
    kClick,        // a click on control `id`
    kType,         // `text` typed into edit (or combo box) `id`
    kSelect,       // row `row` chosen in list or combo box `id`
    kEnter,        // Enter with the focus on `id` (-1: no control)
    kEscape,       // Escape (or the close box)
    kMove,         // the window dragged to `point`
    kExpect,       // the open dialog must be template `id`
    kRequestExit,  // an exit request arrives (as from SIGTERM)
    kCall,         // `call` runs, e.g. to look at the settings mid-page
  };
  Kind kind = Kind::kEscape;
  int id = -1;
  std::string text;
  int row = -1;
  ScreenPoint point;
  std::function<void()> call;
};

Action Click(int id);
Action Type(int id, std::string text);
Action Select(int id, int row);
Action Enter(int focus_id = -1);
Action Escape();
Action Move(int x, int y);
Action Expect(int dialog_id);
Action RequestExitNow();
Action Call(std::function<void()> call);

// What one control showed.
struct ControlSnapshot {
  int id = -1;
  std::string text;
  bool checked = false;
  bool enabled = false;
  std::vector<std::string> entries;
  int selection = -1;
};

// One dialog as it was shown: its state when the host's loop started (after
// the procedure's OnInit and the placement) and when it ended.
struct DialogRecord {
  int id = 0;          // template number
  int owner_id = 0;    // template number of the owner, 0 for the desktop
  bool moved = false;  // the procedure placed it (Dialog::MoveTo)
  ScreenPoint position;
  std::vector<ControlSnapshot> opened;
  std::vector<ControlSnapshot> closed;
  int result = 0;
  int focus_when_closed = -1;  // number of the focused control, -1: none

  // Control `id` when the dialog opened (or closed); a test failure and an
  // empty snapshot when there is no such control.
  const ControlSnapshot& Opened(int control_id) const;
  const ControlSnapshot& Closed(int control_id) const;
};

struct MessageRecord {
  int owner_id = 0;  // template number of the owner, 0 for none
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
};

// A Yes/No question as it was asked, and the scripted answer it got.
struct QuestionRecord {
  int owner_id = 0;
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
  bool answer = false;  // true: Yes
};

struct ChooserRecord {
  int owner_id = 0;
  OpenFileRequest request;
};

// A Host that plays a script of user actions and records what was shown.
// Each dialog that RunModal opens is recorded and placed (at its template
// position relative to its owner unless its procedure moved it), then gets
// one action from the script per wait until it ends. Message boxes are
// recorded and closed at once, diagnostics recorded; questions get the scripted
// answers in turn; the file chooser gives the scripted answers in turn. When
// the script runs out, an Expect finds another dialog, an action names a
// missing control or the script is not used up by the time the host goes, the
// test fails; a dialog left open is then ended with Escape, so no test hangs.
// RunModal answers an exit request with Escape; a dialog that stays open on it
// fails the test and is ended.
class ScriptedHost : public Host {
 public:
  ScriptedHost() = default;
  explicit ScriptedHost(std::initializer_list<Action> script);
  ~ScriptedHost() override;

  // Appends actions to the script.
  void Play(std::initializer_list<Action> actions);
  // Queues the chooser's next answer: a full path, or nullopt for Cancel.
  void AnswerChooser(std::optional<std::string> answer);
  // Queues the answer to the next Yes/No question (true: Yes). A question
  // with no answer queued fails the test and is answered No.
  void AnswerQuestion(bool yes);

  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
  // Template numbers of the dialogs in the order they opened.
  std::vector<int> DialogIds() const;
  // The records of the dialogs with template number `id`, in order.
  std::vector<const DialogRecord*> DialogsWithId(int id) const;
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  const std::vector<QuestionRecord>& Questions() const { return questions_; }
  const std::vector<ChooserRecord>& ChooserRequests() const {
    return choosers_;
  }
  // The texts given to ShowDiagnostic, in order.
  const std::vector<std::string>& Diagnostics() const { return diagnostics_; }

  void OpenDialog(Dialog& dialog) override;
  void WaitForInput(Dialog& dialog) override;
  void CloseDialog(Dialog& dialog) override;
  void ShowMessage(const Dialog* owner, std::string_view text,
                   std::string_view caption, MessageIcon icon) override;
  bool AskYesNo(const Dialog* owner, std::string_view text,
                std::string_view caption, MessageIcon icon) override;
  std::optional<std::string> ChooseOpenFile(
      const Dialog* owner, const OpenFileRequest& request) override;
  void ShowDiagnostic(std::string_view text) override;

 private:
  // Applies `action` to `dialog`; false when the script cannot go on.
  bool Apply(Dialog& dialog, const Action& action);

  // A dialog that is open: its record and whether the script drives it.
  struct OpenDialogState {
    const Dialog* dialog;
    size_t record;
    bool playing;
  };

  std::deque<Action> script_;
  std::deque<std::optional<std::string>> chooser_answers_;
  std::deque<bool> question_answers_;
  std::vector<QuestionRecord> questions_;
  std::vector<DialogRecord> dialogs_;
  std::vector<MessageRecord> messages_;
  std::vector<ChooserRecord> choosers_;
  std::vector<OpenDialogState> open_;
  std::vector<std::string> diagnostics_;
  // Set once the script failed: later dialogs are closed without more
  // failures.
  bool abandoned_ = false;
};

}  // namespace brisk

#endif  // BRISK_TESTING_SCRIPTED_HOST_H_
