#ifndef BRISK_FRONTENDS_TTY_QUESTION_BOX_H_
#define BRISK_FRONTENDS_TTY_QUESTION_BOX_H_

#include <optional>
#include <string>
#include <string_view>

#include "frontends/tty/message_box.h"

namespace brisk {

// A question box with the buttons Yes and No, laid out as a message box
// (LayoutMessageBox) with the two buttons side by side, centred over its
// owner's window. No has the focus when it opens. Tab, Shift+Tab and the
// arrows move the focus between them; Enter and Space press the focused one;
// Alt+Y (or y) answers Yes and Alt+N (or n) No; Escape and an exit request
// answer No.
class QuestionWindow : public BoxWindow {
 public:
  using BoxWindow::BoxWindow;

  void HandleKey(const Key& key) override;
  bool Done() const override { return answer_.has_value(); }
  void OnExitRequest() override { answer_ = false; }
  std::string HelpText() const override;

  // True once the user answered Yes; false for No and while it is open.
  bool Yes() const { return answer_.value_or(false); }
  // Whether Yes has the focus now.
  bool YesFocused() const { return yes_focused_; }

 protected:
  int ButtonsCols() const override;
  void DrawButtons(Canvas& canvas, int row, int left, int cols,
                   const Look& look, bool active) const override;

 private:
  bool yes_focused_ = false;
  std::optional<bool> answer_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_QUESTION_BOX_H_
