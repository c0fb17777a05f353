#ifndef BRISK_TESTING_SCRIPTED_HOST_H_
#define BRISK_TESTING_SCRIPTED_HOST_H_

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ui/box.h"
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
  int id = 0;           // template number
  std::string caption;  // the window's title
  int owner_id = 0;     // template number of the owner, 0 for the desktop
  bool moved = false;   // the procedure placed it (Dialog::MoveTo)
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

// Any box as it was shown (messages and questions too), and the button
// that ended it.
struct BoxRecord {
  int owner_id = 0;
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
  std::vector<std::string> buttons;  // captions, left to right
  int answer = 0;                    // the id of the button that ended it
};

// A long text shown in its view (Host::ShowText).
struct TextRecord {
  int owner_id = 0;  // template number of the owner, 0 for none
  std::string caption;
  std::string text;
};

struct ChooserRecord {
  int owner_id = 0;
  OpenFileRequest request;
};

// A Host that plays a script of user actions and records what was shown.
// Each dialog that RunModal opens is recorded and placed (at its template
// position relative to its owner unless its procedure moved it), then gets
// one action from the script per wait until it ends. Boxes (ui/box.h) are
// not played from the script: each is recorded and answered at once, with
// the next AnswerBox answer when one is queued, else a question (Yes and
// No) with the next AnswerQuestion answer, else with Enter (a message box's
// OK). Diagnostics are recorded; the file chooser gives the scripted answers
// in turn, as they are, without looking at the disk. When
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
  // Queues a press of button `id` for the next wait of a box, whatever box
  // it is; a box without that button fails the test and gets Escape. A
  // button with an action leaves the box open for the next answer.
  void AnswerBox(int id);

  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
  // Template numbers of the dialogs in the order they opened.
  std::vector<int> DialogIds() const;
  // The records of the dialogs with template number `id`, in order.
  std::vector<const DialogRecord*> DialogsWithId(int id) const;
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  const std::vector<QuestionRecord>& Questions() const { return questions_; }
  // Every box, messages and questions included, in the order they opened.
  const std::vector<BoxRecord>& Boxes() const { return boxes_; }
  const std::vector<ChooserRecord>& ChooserRequests() const {
    return choosers_;
  }
  // The texts given to ShowDiagnostic, in order.
  const std::vector<std::string>& Diagnostics() const { return diagnostics_; }
  // The long texts shown in their view, in order; each view is closed at
  // once.
  const std::vector<TextRecord>& Texts() const { return texts_; }

  void OpenDialog(Dialog& dialog) override;
  void WaitForInput(Dialog& dialog) override;
  void CloseDialog(Dialog& dialog) override;
  void ShowDiagnostic(std::string_view text) override;
  void ShowText(const Dialog* owner, std::string_view caption,
                std::string_view text) override;

 protected:
  void OpenChooser(FileChooser& chooser, const Dialog* owner) override;
  void WaitForChooserInput(FileChooser& chooser) override;
  void CloseChooser(FileChooser& chooser) override;
  // The root: the chooser's model lists no folder of the test's own.
  std::string WorkingFolder() const override { return "/"; }

 private:
  // Applies `action` to `dialog`; false when the script cannot go on.
  bool Apply(Dialog& dialog, const Action& action);
  // Answers the box that `dialog` shows.
  void AnswerBoxNow(Dialog& dialog, const Box& box);

  // A dialog that is open: its record (in dialogs_, or in boxes_ for a box)
  // and whether the script drives it.
  struct OpenDialogState {
    const Dialog* dialog;
    size_t record;
    bool playing;
    bool box = false;
    int question = -1;  // its entry in questions_, for a Yes/No box
  };

  std::deque<Action> script_;
  std::deque<std::optional<std::string>> chooser_answers_;
  std::deque<bool> question_answers_;
  std::deque<int> box_answers_;
  std::vector<QuestionRecord> questions_;
  std::vector<BoxRecord> boxes_;
  std::vector<DialogRecord> dialogs_;
  std::vector<MessageRecord> messages_;
  std::vector<ChooserRecord> choosers_;
  std::vector<OpenDialogState> open_;
  std::vector<std::string> diagnostics_;
  std::vector<TextRecord> texts_;
  // Set once the script failed: later dialogs are closed without more
  // failures.
  bool abandoned_ = false;
};

}  // namespace brisk

#endif  // BRISK_TESTING_SCRIPTED_HOST_H_
