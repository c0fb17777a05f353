#ifndef BRISK_UI_BOX_H_
#define BRISK_UI_BOX_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "ui/dialog_proc.h"
#include "ui/host.h"

namespace brisk {

class Dialog;

// The template number of every box; no template of resources/ has it.
inline constexpr int kBoxDialog = 32770;
// The answers of a question's buttons (kIdOk is the message box's).
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
// The lock box's way out: end the wizard without saving the settings.
inline constexpr int kIdExitWithoutSaving = 9;
// A button that shows a view of the changes (Host::ShowText) and comes back
// to its box.
inline constexpr int kIdShowChanges = 10;

// One button of a box.
struct BoxButton {
  // As the button shows it; '&' marks its mnemonic ("&Yes": Alt+Y, and Y
  // alone, press it).
  std::string caption;
  // What RunBox returns when the button ends the box; a control number of
  // the box's dialog, so unique within the box.
  int id = 0;
  // The default button has the focus when the box opens, so that Enter
  // presses it. A box has one; the first button when none says so.
  bool is_default = false;
  // When set, pressing the button runs this with the box's dialog (the
  // owner of whatever it opens, such as a view of the changes) and the box
  // stays open; when empty, pressing the button ends the box with `id`.
  std::function<void(Dialog& box)> action;
};

// A message box or a question: a text beside an icon, and buttons in a row,
// left to right in Tab order. It is a dialog like every page, run by
// RunModal, which the front ends only draw; its keys are the Dialog's:
// Tab, Shift+Tab and the arrows move between the buttons, Enter and Space
// press the focused one, Escape and the close box answer `escape_id`, and a
// button's letter presses it with or without Alt.
//
// A button that does something and comes back to the box is one more line:
//   Box question = YesNoBox(text, caption, MessageIcon::kWarning);
//   question.buttons.push_back({"&Show changes", kIdShow, false,
//                               [&](Dialog& box) { ShowChanges(box); }});
struct Box {
  std::string text;  // line feeds break lines; long lines wrap
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
  std::vector<BoxButton> buttons;
  // What Escape, the close box and an exit request answer: the id of a
  // button without an action. A box with a button numbered kIdCancel has
  // Escape press that button; its escape_id is then kIdCancel.
  int escape_id = kIdOk;

  // The button numbered `id`; nullptr when there is none.
  const BoxButton* Find(int id) const;
  // The index of the default button (-1 when the box has no button).
  int DefaultIndex() const;
};

// A message box: `text` and an OK button (Alt+O) that closes it; Enter,
// Space and Escape close it too.
Box OkBox(std::string_view text, std::string_view caption, MessageIcon icon);

// A question with the buttons Yes and No. No is the answer that changes
// nothing: the default, and what Escape answers.
Box YesNoBox(std::string_view text, std::string_view caption, MessageIcon icon);

// The procedure of a box's dialog: the default button takes the focus,
// letters press the buttons, and a button either ends the box or runs its
// action; Escape ends it with escape_id (or presses the button numbered
// kIdCancel, where there is one). `box` must outlive it.
class BoxProc : public DialogProc {
 public:
  explicit BoxProc(const Box& box) : box_(box) {}
  const Box& Shown() const { return box_; }
  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id) override;

 private:
  const Box& box_;
};

// The template of a box's dialog, number kBoxDialog with the box's caption:
// its buttons in order, the default one a DEFPUSHBUTTON, all with empty
// rectangles: where the text, the icon and the buttons go is the front
// end's to lay out. `box` must outlive it.
class BoxTemplate {
 public:
  explicit BoxTemplate(const Box& box);
  BoxTemplate(const BoxTemplate&) = delete;
  BoxTemplate& operator=(const BoxTemplate&) = delete;
  const DialogTemplate& Template() const { return template_; }

 private:
  std::vector<ControlTemplate> controls_;
  DialogTemplate template_{};
};

// Runs `box` modally over the window of `owner` (nullptr: the desktop) and
// returns the id of the button that ended it. An exit request, pending
// before it opens or arriving while it is open, ends it as Escape does:
// the answer is then always `escape_id`.
int RunBox(Host& host, const Dialog* owner, const Box& box);

// The box that `dialog` shows, for the front ends that draw it and the
// hosts of the tests; nullptr when `dialog` is not a box.
const Box* BoxOf(const Dialog& dialog);

// The word that stands for a box's icon where no picture can be drawn:
// "Error", "Warning", "Information"; "" for none.
std::string_view IconWord(MessageIcon icon);

}  // namespace brisk

#endif  // BRISK_UI_BOX_H_
