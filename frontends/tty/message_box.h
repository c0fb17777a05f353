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

// A box laid out as a message box (LayoutMessageBox) and centred over its
// owner's window (or the screen): the frame with its caption, the icon word
// and the text. What differs between boxes, their buttons and keys, is the
// subclass's.
class BoxWindow : public TtyWindow {
 public:
  BoxWindow(const Dialog* owner, std::string_view text,
            std::string_view caption, MessageIcon icon);

  CellSize OuterSize(CellSize screen) const override;
  CellPoint WantedOrigin(CellSize screen, const CellRect* owner) const override;
  const Dialog* OwnerDialog() const override { return owner_; }
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;

 protected:
  // The client columns that the buttons need, margins included; the box is
  // at least that wide.
  virtual int ButtonsCols() const = 0;
  // Draws the buttons on screen row `row`, in the client area that starts
  // at column `left` and is `cols` wide.
  virtual void DrawButtons(Canvas& canvas, int row, int left, int cols,
                           const Look& look, bool active) const = 0;

 private:
  MessageBoxLayout Layout(int screen_cols) const;

  const Dialog* owner_;
  std::string text_;
  std::string caption_;
  MessageIcon icon_;
};

// A message box with an OK button. Enter, Space, Escape and Alt+O close it.
class MessageWindow : public BoxWindow {
 public:
  using BoxWindow::BoxWindow;

  void HandleKey(const Key& key) override;
  bool Done() const override { return done_; }
  void OnExitRequest() override { done_ = true; }
  std::string HelpText() const override;

 protected:
  int ButtonsCols() const override;
  void DrawButtons(Canvas& canvas, int row, int left, int cols,
                   const Look& look, bool active) const override;

 private:
  bool done_ = false;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_MESSAGE_BOX_H_
