#ifndef BRISK_FRONTENDS_TTY_TEXT_WINDOW_H_
#define BRISK_FRONTENDS_TTY_TEXT_WINDOW_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/tty/tty_window.h"
#include "ui/text_view.h"

namespace brisk {

// A long read-only text as a full-screen pager (Host::ShowText): its
// caption on the top row, the text below it (a line too long for the screen
// goes on on the next rows), and where the page stands on the last row. Up
// and Down move a line, PageUp and PageDown (and Space) a page, Home and End
// to either end; Escape, Enter and q close it.
class TtyTextWindow : public TtyWindow {
 public:
  TtyTextWindow(std::string_view caption, std::string_view text,
                const Dialog* owner);

  // The whole screen above the key-help line.
  CellSize OuterSize(CellSize screen) const override { return screen; }
  CellPoint WantedOrigin(CellSize, const CellRect*) const override {
    return {0, 0};
  }
  // Lays the text out for the frame's width and height.
  void Placed(const CellRect& frame) override;
  const Dialog* OwnerDialog() const override { return owner_; }
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;
  void HandleKey(const Key& key) override;
  bool TakeBeep() override;
  std::string HelpText() const override;

  // The user closed it.
  bool Done() const { return done_; }
  const TextPager& Pager() const { return pager_; }

 private:
  std::string caption_;
  std::vector<std::string> lines_;  // ViewLines of the text
  std::vector<std::string> rows_;   // the lines for the frame's width
  int width_ = -1;
  const Dialog* owner_;
  TextPager pager_;
  bool done_ = false;
  bool beep_ = false;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_TEXT_WINDOW_H_
