/*
 * Builds message boxes and questions as plain data and runs them as ordinary modal dialogs. RunBox
 * makes a BoxProc and a BoxTemplate from one Box and gives both to RunModal; the dialog then calls
 * OnInit once and OnCommand for each press, until End sets the answer. Both objects refer back to
 * the Box, so it has to stay unchanged while the dialog runs. ShowMessage and AskYesNo are thin
 * wrappers for the two usual boxes.
 */
#include "ui/box.h"

#include <vector>

#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "ui/exit_signal.h"

namespace brisk {
namespace {

Box MakeBox(std::string_view text, std::string_view caption, MessageIcon icon) {
  Box box;
  box.text = text;
  box.caption = caption;
  box.icon = icon;
  return box;
}

}  // namespace

void BoxProc::OnInit(Dialog& dialog) {
  dialog.SetPlainMnemonics(true);
  const int def = box_.DefaultIndex();
  // A focus set here is kept, because Dialog::Init looks for a first control only when none has
  // the focus.
  if (def >= 0) dialog.SetFocusItem(box_.buttons[def].id);
}

void BoxProc::OnCommand(Dialog& dialog, int id) {
  // Dialog::UserEscape sends kIdCancel whether or not a button has that number. With such a button
  // the command goes on below like a press of it.
  if (id == kIdCancel && box_.Find(kIdCancel) == nullptr) {
    dialog.End(box_.escape_id);
    return;
  }
  const BoxButton* button = box_.Find(id);
  if (button == nullptr) return;
  if (button->action) {
    // The dialog stays open unless the action itself ends it.
    button->action(dialog);
  } else {
    dialog.End(id);
  }
}

BoxTemplate::BoxTemplate(const Box& box) {
  const int def = box.DefaultIndex();
  controls_.reserve(box.buttons.size());
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    const BoxButton& b = box.buttons[i];
    // The caption pointer leads into the Box's own string, so changing that caption would leave it
    // dangling.
    controls_.push_back(ControlTemplate{static_cast<int>(i) == def
                                            ? ControlKind::kDefPushButton
                                            : ControlKind::kPushButton,
                                        b.id, b.caption.c_str(), DialogRect{}});
  }
  template_ =
      DialogTemplate{kBoxDialog, box.caption.c_str(), DialogRect{}, controls_};
}

const BoxButton* Box::Find(int id) const {
  for (const BoxButton& b : buttons) {
    // The pointer leads into the vector, so adding a button afterwards can invalidate it.
    if (b.id == id) return &b;
  }
  return nullptr;
}

// The first marked button wins. In a YesNoBox that is index 1, as Yes at index 0 is not marked.
int Box::DefaultIndex() const {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].is_default) return static_cast<int>(i);
  }
  return buttons.empty() ? -1 : 0;
}

Box OkBox(std::string_view text, std::string_view caption, MessageIcon icon) {
  Box box = MakeBox(text, caption, icon);
  box.buttons.push_back({"&OK", kIdOk, true, nullptr});
  box.escape_id = kIdOk;
  return box;
}

Box YesNoBox(std::string_view text, std::string_view caption,
             MessageIcon icon) {
  Box box = MakeBox(text, caption, icon);
  box.buttons.push_back({"&Yes", kIdYes, false, nullptr});
  box.buttons.push_back({"&No", kIdNo, true, nullptr});
  box.escape_id = kIdNo;
  return box;
}

int RunBox(Host& host, const Dialog* owner, const Box& box) {
  BoxProc proc(box);
  const BoxTemplate tmpl(box);
  const int answer = RunModal(host, tmpl.Template(), proc, owner);
  // A request that came with the last key still answers as Escape does.
  return ExitRequested() ? box.escape_id : answer;
}

const Box* BoxOf(const Dialog& dialog) {
  const auto* proc = dynamic_cast<const BoxProc*>(&dialog.Procedure());
  return proc == nullptr ? nullptr : &proc->Shown();
}

std::string_view IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return "Error";
    case MessageIcon::kWarning:
      return "Warning";
    case MessageIcon::kInformation:
      return "Information";
    // Without a default label the compiler can warn when a new icon has no word.
    case MessageIcon::kNone:
      break;
  }
  return "";
}

void Host::ShowMessage(const Dialog* owner, std::string_view text,
                       std::string_view caption, MessageIcon icon) {
  RunBox(*this, owner, OkBox(text, caption, icon));
}

bool Host::AskYesNo(const Dialog* owner, std::string_view text,
                    std::string_view caption, MessageIcon icon) {
  return RunBox(*this, owner, YesNoBox(text, caption, icon)) == kIdYes;
}

}  // namespace brisk
