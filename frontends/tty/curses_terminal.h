#ifndef BRISK_FRONTENDS_TTY_CURSES_TERMINAL_H_
#define BRISK_FRONTENDS_TTY_CURSES_TERMINAL_H_

#include <deque>
#include <memory>
#include <optional>

#include "frontends/tty/terminal.h"

namespace brisk {

// The real terminal, through ncurses, on standard input and output. It
// waits for keys with poll(2) on standard input and on the exit-signal
// descriptor together, so that a signal wakes it at once. Input is read as
// wide characters (the locale's, UTF-8 on this system) and decoded by
// DecodeKey; Escape is told from Alt+key within 25 ms. Colours are used
// where the terminal has them, and the attributes that its description
// says cannot be combined with colour are replaced (AttributesFor).
class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  // Restores the terminal (End).
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // False when curses could not start on this terminal.
  bool Ok() const { return ok_; }
  // Puts the terminal back as it was (endwin); later calls do nothing.
  void End();

  CellSize Size() const override;
  Look ScreenLook() const override { return look_; }
  Canvas& BeginFrame() override;
  void EndFrame(std::optional<CellPoint> cursor) override;
  std::optional<Key> WaitKey() override;
  void Repaint() override;
  void Beep() override;

 private:
  class Screen;
  // Reads what has arrived into pending_; false when nothing had.
  bool ReadAvailable();

  std::unique_ptr<Screen> screen_;
  std::deque<RawInput> pending_;  // read, not yet decoded
  bool ok_ = false;
  Look look_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_CURSES_TERMINAL_H_
