/*
 * Plays the user for modal dialogs, boxes and file choosers from queued input, and keeps what they
 * showed for a test to check. OpenDialog adds a record and pushes a state that holds its index,
 * WaitForInput feeds the innermost dialog one step, and CloseDialog completes the record and pops
 * the state. An action may open a nested dialog, which goes through the same three methods before
 * the action returns, so open_ works as a stack. ADD_FAILURE does not leave the method, so the
 * waits still have to end or escape the dialog after it.
 */
#include "testing/scripted_host.h"

#include <gtest/gtest.h>

#include <utility>

#include "ui/exit_signal.h"
#include "ui/file_chooser.h"

namespace brisk {
namespace {

int IdOf(const Dialog* dialog) {
  return dialog == nullptr ? 0 : dialog->Template().id;
}

// The buttons alone decide: a box with Yes, No and a third button is a question too. OpenDialog
// and AnswerBoxNow share this test, so a box recorded as a question is also answered as one.
bool IsQuestion(const Box& box) {
  return box.Find(kIdYes) != nullptr && box.Find(kIdNo) != nullptr;
}

// Copies the strings and values, so a record stays usable after its dialog is gone.
std::vector<ControlSnapshot> Snapshot(const Dialog& dialog) {
  std::vector<ControlSnapshot> controls;
  for (int i = 0; i < dialog.ControlCount(); ++i) {
    const ControlState& c = dialog.Control(i);
    ControlSnapshot s;
    s.id = c.tmpl->id;
    s.text = c.text;
    s.checked = c.checked;
    s.enabled = c.enabled;
    for (const ListEntry& e : c.entries) s.entries.push_back(e.text);
    s.selection = c.selection;
    controls.push_back(std::move(s));
  }
  return controls;
}

// The first control with the number wins when several share it. `dialog_id` serves only the
// failure text.
const ControlSnapshot& FindIn(const std::vector<ControlSnapshot>& controls,
                              int dialog_id, int control_id) {
  for (const ControlSnapshot& c : controls) {
    if (c.id == control_id) return c;
  }
  ADD_FAILURE() << "dialog " << dialog_id << " has no control " << control_id;
  // Static, because the caller gets a reference that must stay valid after the return.
  static const ControlSnapshot kNone;
  return kNone;
}

Action MakeAction(Action::Kind kind, int id = -1, std::string text = "",
                  int row = -1, ScreenPoint point = {}) {
  Action action;
  action.kind = kind;
  action.id = id;
  action.text = std::move(text);
  action.row = row;
  action.point = point;
  return action;
}

}  // namespace

Action Click(int id) { return MakeAction(Action::Kind::kClick, id); }
Action Type(int id, std::string text) {
  return MakeAction(Action::Kind::kType, id, std::move(text));
}
Action Select(int id, int row) {
  return MakeAction(Action::Kind::kSelect, id, "", row);
}
Action Enter(int focus_id) {
  return MakeAction(Action::Kind::kEnter, focus_id);
}
Action Escape() { return MakeAction(Action::Kind::kEscape); }
Action Move(int x, int y) {
  return MakeAction(Action::Kind::kMove, -1, "", -1, ScreenPoint{x, y});
}
Action Expect(int dialog_id) {
  return MakeAction(Action::Kind::kExpect, dialog_id);
}
Action RequestExitNow() { return MakeAction(Action::Kind::kRequestExit); }
Action Call(std::function<void()> call) {
  Action action = MakeAction(Action::Kind::kCall);
  action.call = std::move(call);
  return action;
}

const ControlSnapshot& DialogRecord::Opened(int control_id) const {
  return FindIn(opened, id, control_id);
}

const ControlSnapshot& DialogRecord::Closed(int control_id) const {
  return FindIn(closed, id, control_id);
}

ScriptedHost::ScriptedHost(std::initializer_list<Action> script)
    : script_(script) {}

// Input left over means that the code under test asked for less than the test expected. A script
// dropped by WaitForInput after a failed action is empty by now, so it is not reported a second
// time.
ScriptedHost::~ScriptedHost() {
  EXPECT_TRUE(script_.empty())
      << script_.size() << " scripted actions were never played";
  EXPECT_TRUE(chooser_answers_.empty())
      << chooser_answers_.size() << " chooser answers were never given";
  EXPECT_TRUE(question_answers_.empty())
      << question_answers_.size() << " answers to questions were never given";
  EXPECT_TRUE(box_answers_.empty())
      << box_answers_.size() << " answers to boxes were never given";
}

void ScriptedHost::Play(std::initializer_list<Action> actions) {
  script_.insert(script_.end(), actions);
}

void ScriptedHost::AnswerChooser(std::optional<std::string> answer) {
  chooser_answers_.push_back(std::move(answer));
}

void ScriptedHost::AnswerQuestion(bool yes) {
  question_answers_.push_back(yes);
}

void ScriptedHost::AnswerBox(int id) { box_answers_.push_back(id); }

std::vector<int> ScriptedHost::DialogIds() const {
  std::vector<int> ids;
  for (const DialogRecord& d : dialogs_) ids.push_back(d.id);
  return ids;
}

// The pointers lead into dialogs_, so a dialog opened later can make them dangle when the vector
// grows.
std::vector<const DialogRecord*> ScriptedHost::DialogsWithId(int id) const {
  std::vector<const DialogRecord*> found;
  for (const DialogRecord& d : dialogs_) {
    if (d.id == id) found.push_back(&d);
  }
  return found;
}

void ScriptedHost::OpenDialog(Dialog& dialog) {
  if (const Box* box = BoxOf(dialog)) {
    BoxRecord record{
        IdOf(dialog.Owner()), box->text, box->caption, box->icon, {}, 0};
    for (const BoxButton& b : box->buttons) record.buttons.push_back(b.caption);
    // The size before the push_back is the index the new record will get. `playing` is false
    // because a box takes nothing from script_.
    OpenDialogState state{&dialog, boxes_.size(), false, true};
    boxes_.push_back(std::move(record));
    // Besides its entry in boxes_, a box gets one in either questions_ or messages_. Only a
    // question needs its index kept, since its answer is filled in on closing.
    if (IsQuestion(*box)) {
      state.question = static_cast<int>(questions_.size());
      questions_.push_back(
          {IdOf(dialog.Owner()), box->text, box->caption, box->icon, false});
    } else {
      messages_.push_back(
          {IdOf(dialog.Owner()), box->text, box->caption, box->icon});
    }
    open_.push_back(state);
    return;
  }
  DialogRecord record;
  record.id = dialog.Template().id;
  record.caption = dialog.Template().caption;
  record.owner_id = IdOf(dialog.Owner());
  record.moved = dialog.HasPosition();
  // A template at (10, 20) whose owner stands at (100, 50) is put at (110, 70). `moved` was read
  // before this, so it tells only of a placement made by the procedure.
  if (!dialog.HasPosition()) {
    // Where a window system puts a dialog that does not place itself.
    ScreenPoint at{dialog.Template().rect.x, dialog.Template().rect.y};
    if (dialog.Owner() != nullptr) {
      at.x += dialog.Owner()->Position().x;
      at.y += dialog.Owner()->Position().y;
    }
    dialog.UserMoved(at);
  }
  record.position = dialog.Position();
  record.opened = Snapshot(dialog);
  // Nested dialogs add their records while this one is open.
  open_.push_back({&dialog, dialogs_.size(), !abandoned_});
  dialogs_.push_back(std::move(record));
}

void ScriptedHost::WaitForInput(Dialog& dialog) {
  if (open_.empty() || open_.back().dialog != &dialog) {
    ADD_FAILURE() << "input awaited for a dialog that is not the innermost";
    dialog.End(0);
    return;
  }
  OpenDialogState& open = open_.back();
  // This test must come before dialogs_ is indexed: for a box, `record` counts in boxes_ and would
  // pick the wrong dialog or run past the end.
  if (open.box) {
    AnswerBoxNow(dialog, *BoxOf(dialog));
    return;
  }
  const int id = dialogs_[open.record].id;
  if (ExitRequested()) {
    // RunModal has sent Escape for the request already.
    ADD_FAILURE() << "dialog " << id
                  << " stayed open after Escape on an exit request";
    dialog.End(0);
    return;
  }
  // Clearing `playing` lets this same wait fall through to the Escape below. With abandoned_ set,
  // dialogs opened later start with `playing` false and are escaped without this failure being
  // repeated.
  if (open.playing && script_.empty()) {
    ADD_FAILURE() << "the script ran out while dialog " << id << " was open";
    open.playing = false;
    abandoned_ = true;
  }
  if (!open.playing) {
    dialog.UserEscape();
    if (!dialog.Ended()) {
      ADD_FAILURE() << "dialog " << id << " stayed open after Escape";
      dialog.End(0);
    }
    return;
  }
  // The action is copied and removed before it runs, because it may open a nested dialog whose own
  // waits take the next actions from the front of script_.
  const Action action = script_.front();
  script_.pop_front();
  if (!Apply(dialog, action)) {
    // The rest of the script was written for other dialogs.
    script_.clear();
    // Read from open_ again and not through `open`, since a nested dialog can make the vector
    // reallocate. The dialog itself stays open here; its next wait sends the Escape.
    open_.back().playing = false;
    abandoned_ = true;
  }
}

void ScriptedHost::CloseDialog(Dialog& dialog) {
  if (open_.empty() || open_.back().dialog != &dialog) {
    ADD_FAILURE() << "a dialog closed that is not the innermost";
    return;
  }
  // The reference is good only until pop_back, so each branch pops last.
  const OpenDialogState& open = open_.back();
  if (open.box) {
    boxes_[open.record].answer = dialog.Result();
    // Any result other than Yes is stored as false, so No and a third button look alike here; the
    // entry in boxes_ keeps the exact id.
    if (open.question >= 0) {
      questions_[static_cast<size_t>(open.question)].answer =
          dialog.Result() == kIdYes;
    }
    open_.pop_back();
    return;
  }
  DialogRecord& record = dialogs_[open.record];
  record.closed = Snapshot(dialog);
  record.result = dialog.Result();
  // Focus() gives an index into the controls, negative for none, while records hold template
  // control numbers.
  record.focus_when_closed =
      dialog.Focus() >= 0 ? dialog.Control(dialog.Focus()).tmpl->id : -1;
  open_.pop_back();
}

void ScriptedHost::ShowText(const Dialog* owner, std::string_view caption,
                            std::string_view text) {
  texts_.push_back({IdOf(owner), std::string(caption), std::string(text)});
}

void ScriptedHost::AnswerBoxNow(Dialog& dialog, const Box& box) {
  if (ExitRequested()) {
    // RunModal has sent Escape for the request already.
    ADD_FAILURE() << "a box stayed open after Escape on an exit request";
    dialog.End(box.escape_id);
    return;
  }
  // -1 stands for no button and leads to Escape below. An answer naming a button the box lacks is
  // still used up, so it cannot hit the next box.
  int press = -1;
  // Checked before the question queue: a question answered from here leaves question_answers_
  // untouched for a later question.
  if (!box_answers_.empty()) {
    press = box_answers_.front();
    box_answers_.pop_front();
    if (box.Find(press) == nullptr) {
      ADD_FAILURE() << "the box \"" << box.text << "\" has no button " << press;
      press = -1;
    }
  } else if (IsQuestion(box)) {
    if (question_answers_.empty()) {
      ADD_FAILURE() << "a question was asked with no answer scripted: "
                    << box.text;
      press = kIdNo;
    } else {
      press = question_answers_.front() ? kIdYes : kIdNo;
      question_answers_.pop_front();
    }
  } else {
    dialog.UserKey(DialogKey::kEnter);
    return;
  }
  if (press < 0) {
    dialog.UserEscape();
  } else {
    dialog.UserClick(dialog.IndexOf(press));
  }
}

// Kinds that name no control are handled before the IndexOf lookup, which would reject them. False
// comes back only for a wrong dialog or a missing control, in both cases before the dialog has
// been touched.
bool ScriptedHost::Apply(Dialog& dialog, const Action& action) {
  const int dialog_id = dialog.Template().id;
  // Here `id` is a template number, not a control. A match uses up this wait without any input,
  // and the next wait plays the following action.
  if (action.kind == Action::Kind::kExpect) {
    if (dialog_id == action.id) return true;
    ADD_FAILURE() << "expected dialog " << action.id << ", but dialog "
                  << dialog_id << " is open";
    return false;
  }
  if (action.kind == Action::Kind::kRequestExit) {
    RequestExit();
    return true;
  }
  if (action.kind == Action::Kind::kCall) {
    if (action.call) action.call();
    return true;
  }
  if (action.kind == Action::Kind::kEscape) {
    dialog.UserEscape();
    return true;
  }
  if (action.kind == Action::Kind::kMove) {
    dialog.UserMoved(action.point);
    return true;
  }
  if (action.kind == Action::Kind::kEnter && action.id == -1) {
    dialog.UserEnter(-1);
    return true;
  }
  // Scripts name controls by number, but the User calls take an index.
  const int index = dialog.IndexOf(action.id);
  if (index < 0) {
    ADD_FAILURE() << "dialog " << dialog_id << " has no control " << action.id;
    return false;
  }
  switch (action.kind) {
    case Action::Kind::kClick:
      dialog.UserClick(index);
      break;
    case Action::Kind::kType:
      dialog.UserEdit(index, action.text);
      break;
    case Action::Kind::kSelect:
      dialog.UserSelect(index, action.row);
      break;
    case Action::Kind::kEnter:
      dialog.UserEnter(index);
      break;
    default:
      break;
  }
  return true;
}

void ScriptedHost::ShowDiagnostic(std::string_view text) {
  diagnostics_.emplace_back(text);
}

void ScriptedHost::OpenChooser(FileChooser& chooser, const Dialog* owner) {
  choosers_.push_back({IdOf(owner), chooser.Request()});
}

// Uses one answer per wait. With none queued it cancels, so the chooser does not wait for input
// that will not come.
void ScriptedHost::WaitForChooserInput(FileChooser& chooser) {
  if (chooser_answers_.empty()) {
    ADD_FAILURE() << "the file chooser was opened with no answer scripted";
    chooser.UserCancel();
    return;
  }
  std::optional<std::string> answer = std::move(chooser_answers_.front());
  chooser_answers_.pop_front();
  chooser.Finish(std::move(answer));
}

// Nothing to complete: the record was made in OpenChooser and holds only the request.
void ScriptedHost::CloseChooser(FileChooser&) {}

}  // namespace brisk
