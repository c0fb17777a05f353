#ifndef BRISK_FRONTENDS_TTY_MESSAGE_BOX_H_
#define BRISK_FRONTENDS_TTY_MESSAGE_BOX_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontends/tty/tty_window.h"
#include "ui/host.h"

namespace brisk {

// The word that stands for a message box's icon: "Error", "Warning",
// "Information"; "" for none.
std::string_view IconWord(MessageIcon icon);

// How a message box is laid out on a screen `screen_cols` wide.
struct MessageBoxLayout {
  CellSize outer;                  // the whole box, frame included
  std::vector<std::string> lines;  // the text, wrapped to fit
  int text_col = 0;                // client column of the text
  int button_row = 0;              // client row of the OK button
};

// Lays out `text` (line feeds and CR LF are line breaks; long lines wrap)
// beside the icon word, with the caption in the frame and an OK button
// centred below.
MessageBoxLayout LayoutMessageBox(std::string_view text,
                                  std::string_view caption, MessageIcon icon,
                                  int screen_cols);

// Draws the frame with `caption`, the icon word and the lines of a box laid
// out as `layout` in `frame`; the caller draws its buttons on
// layout.button_row.
void DrawMessageBody(Canvas& canvas, const CellRect& frame,
                     const MessageBoxLayout& layout, std::string_view caption,
                     MessageIcon icon, bool active);

// Where a box of `size` goes: centred over its owner's window, or over the
// screen when it has none.
CellPoint CentredOverOwner(CellSize screen, const CellRect* owner,
                           CellSize size);

// A message box with an OK button, centred over its owner's window (or the
// screen). Enter, Space, Escape and Alt+O close it.
class MessageWindow : public TtyWindow {
 public:
  MessageWindow(const Dialog* owner, std::string_view text,
                std::string_view caption, MessageIcon icon);

  CellSize OuterSize(CellSize screen) const override;
  CellPoint WantedOrigin(CellSize screen, const CellRect* owner) const override;
  const Dialog* OwnerDialog() const override { return owner_; }
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;
  void HandleKey(const Key& key) override;
  bool Done() const override { return done_; }
  void OnExitRequest() override { done_ = true; }
  std::string HelpText() const override;

 private:
  const Dialog* owner_;
  std::string text_;
  std::string caption_;
  MessageIcon icon_;
  bool done_ = false;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_MESSAGE_BOX_H_
