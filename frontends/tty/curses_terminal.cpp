#include "frontends/tty/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cwchar>
#include <string>

#include "frontends/tty/cell_attributes.h"
#include "frontends/tty/fault_restore.h"
#include "ui/exit_signal.h"

namespace brisk {
namespace {

constexpr int kEscapeDelayMs = 25;
// Also wake now and then: a resize that arrives between two polls is only
// seen by the next get_wch.
constexpr int kPollTimeoutMs = 500;

}  // namespace

// The curses screen and the canvas that draws on it.
class CursesTerminal::Screen : public Canvas {
 public:
  explicit Screen(SCREEN* screen) : screen_(screen) {}
  ~Screen() override {
    if (screen_ != nullptr) End();
  }

  void End() {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }

  void SetUp() {
    caps_ = ReadTerminalCaps();
    if (has_colors()) {
      start_color();
      caps_.colours = COLORS;
      InitColourPairs(caps_);
    } else {
      caps_.colours = 0;
    }
  }

  Look ScreenLook() const { return LookFor(caps_); }

  CellSize Size() const override {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    return CellSize{rows, cols};
  }

  bool OnScreen(int row, int col) const {
    const CellSize size = Size();
    return row >= 0 && row < size.rows && col >= 0 && col < size.cols;
  }

  // The bottom-right cell reports an error (the cursor cannot move on), but
  // the character is written.
  void Put(int row, int col, chtype ch) {
    if (OnScreen(row, col)) mvaddch(row, col, ch);
  }

  void PutChar(int row, int col, char32_t ch, const CellAttributes& attr) {
    if (!OnScreen(row, col)) return;
    // A character that does not take exactly one cell here (a wide or a
    // combining one, or one the locale cannot show) would push the cells
    // after it aside.
    if (ch >= 0x80 && wcwidth(static_cast<wchar_t>(ch)) != 1) ch = U'?';
    if (ch < 0x80) {
      mvaddch(row, col,
              static_cast<chtype>(ch) | attr.attrs |
                  static_cast<chtype>(COLOR_PAIR(attr.pair)));
      return;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attr.attrs, attr.pair, nullptr);
    mvadd_wch(row, col, &cell);
  }

  void Text(int row, int col, std::string_view text, unsigned style) override {
    const CellAttributes attr = AttributesFor(style, caps_);
    const std::u32string cells = CellChars(text);
    for (size_t i = 0; i < cells.size(); ++i) {
      PutChar(row, col + static_cast<int>(i), cells[i], attr);
    }
  }

  void Draw(int row, int col, Glyph glyph, unsigned style) override {
    chtype ch = '+';
    switch (glyph) {
      case Glyph::kHLine:
        ch = ACS_HLINE;
        break;
      case Glyph::kVLine:
        ch = ACS_VLINE;
        break;
      case Glyph::kTopLeft:
        ch = ACS_ULCORNER;
        break;
      case Glyph::kTopRight:
        ch = ACS_URCORNER;
        break;
      case Glyph::kBottomLeft:
        ch = ACS_LLCORNER;
        break;
      case Glyph::kBottomRight:
        ch = ACS_LRCORNER;
        break;
      case Glyph::kArrowUp:
        ch = '^';
        break;
      case Glyph::kArrowDown:
        ch = 'v';
        break;
    }
    const CellAttributes attr = AttributesFor(style, caps_);
    Put(row, col, ch | attr.attrs | static_cast<chtype>(COLOR_PAIR(attr.pair)));
  }

  void Blank() {
    const CellAttributes attr = AttributesFor(kStyleDesktop, caps_);
    bkgdset(' ' | attr.attrs | static_cast<chtype>(COLOR_PAIR(attr.pair)));
    erase();
  }

 private:
  SCREEN* screen_;
  TerminalCaps caps_;
};

// The sequence that leaves the screen curses drew on, from the terminal's
// description: attributes off, the cursor shown, the alternate screen left.
static std::string LeaveSequence() {
  std::string leave;
  for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
    const char* value = tigetstr(const_cast<char*>(cap));
    if (value != nullptr && value != reinterpret_cast<char*>(-1))
      leave += value;
  }
  return leave;
}

CursesTerminal::CursesTerminal() {
  SaveTerminalModes(STDIN_FILENO);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return;
  set_term(screen);
  screen_ = std::make_unique<Screen>(screen);
  set_escdelay(kEscapeDelayMs);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  screen_->SetUp();
  look_ = screen_->ScreenLook();
  ArmFaultRestore(STDOUT_FILENO, LeaveSequence());
  ok_ = true;
}

CursesTerminal::~CursesTerminal() { End(); }

void CursesTerminal::End() {
  if (!screen_) return;
  screen_->End();
  screen_.reset();
  DisarmFaultRestore();
}

CellSize CursesTerminal::Size() const {
  return screen_ ? screen_->Size() : CellSize{};
}

Canvas& CursesTerminal::BeginFrame() {
  screen_->Blank();
  return *screen_;
}

void CursesTerminal::EndFrame(std::optional<CellPoint> cursor) {
  if (cursor) {
    move(cursor->row, cursor->col);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
}

void CursesTerminal::Repaint() { clearok(curscr, TRUE); }

// beep() falls back to flash() on a terminal without a bell.
void CursesTerminal::Beep() { beep(); }

bool CursesTerminal::ReadAvailable() {
  bool read = false;
  for (;;) {
    wint_t value = 0;
    const int kind = get_wch(&value);
    if (kind == ERR) return read;
    read = true;
    if (kind == KEY_CODE_YES) {
      const int code = static_cast<int>(value);
      // The keys a terminal description adds beyond the standard ones have
      // codes of their own; their names say what they are.
      const char* name = code > KEY_MAX ? keyname(code) : nullptr;
      pending_.push_back(RawInput::Code(code, name != nullptr ? name : ""));
    } else {
      pending_.push_back(RawInput::Char(static_cast<int>(value)));
    }
  }
}

std::optional<Key> CursesTerminal::WaitKey() {
  // Curses may hold keys it has read already: ask it first.
  if (pending_.empty() && !ReadAvailable()) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {ExitSignalFd(), POLLIN, 0}};
    // Once the request is seen the descriptor stays readable; from then on
    // only the keys matter.
    const nfds_t count = ExitSignalFd() >= 0 && !ExitRequested() ? 2 : 1;
    const int ready = poll(fds, count, kPollTimeoutMs);
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) &&
        !(fds[0].revents & POLLIN)) {
      // The terminal is gone: end the way a hang-up signal does.
      RequestExit();
      return std::nullopt;
    }
    if (count == 2 && fds[1].revents != 0) return std::nullopt;
    if (!ReadAvailable()) return std::nullopt;
  }
  // What arrived together belongs together: the rest of an escape sequence
  // or the key after an Escape.
  ReadAvailable();
  return DecodeKey(pending_);
}

}  // namespace brisk
