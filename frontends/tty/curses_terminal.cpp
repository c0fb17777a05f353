#include "frontends/tty/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "ui/exit_signal.h"

namespace brisk {
namespace {

constexpr int kEscapeDelayMs = 25;
// Also wake now and then: a resize that arrives between two polls is only
// seen by the next getch.
constexpr int kPollTimeoutMs = 500;

enum Pair : short {
  kPairDesktop = 1,
  kPairWindow,
  kPairField,
  kPairTitle,
  kPairDisabled,
};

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
    colours_ = has_colors();
    if (colours_) {
      start_color();
      init_pair(kPairDesktop, COLOR_WHITE, COLOR_BLUE);
      init_pair(kPairWindow, COLOR_BLACK, COLOR_WHITE);
      init_pair(kPairField, COLOR_BLACK, COLOR_CYAN);
      init_pair(kPairTitle, COLOR_WHITE, COLOR_BLUE);
      // Bright black is grey where there are 16 colours.
      gray_ = COLORS >= 16;
      init_pair(kPairDisabled, gray_ ? 8 : COLOR_BLACK, COLOR_WHITE);
    }
    dim_ = (termattrs() & A_DIM) != 0;
  }

  bool DisabledShows() const { return dim_ || gray_; }

  CellSize Size() const override {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    return CellSize{rows, cols};
  }

  chtype Attributes(unsigned style) const {
    chtype attr = A_NORMAL;
    if (colours_) {
      short pair = kPairWindow;
      if (style & kStyleDesktop) pair = kPairDesktop;
      if (style & kStyleField) pair = kPairField;
      if (style & kStyleTitle) pair = kPairTitle;
      if ((style & kStyleDisabled) && gray_) pair = kPairDisabled;
      attr |= COLOR_PAIR(pair);
    } else if (style & kStyleField) {
      attr |= A_UNDERLINE;
    }
    if (style & kStyleTitle) attr |= A_BOLD | (colours_ ? 0 : A_REVERSE);
    if (style & kStyleFocus) attr |= A_REVERSE;
    if ((style & kStyleDisabled) && !gray_) attr |= A_DIM;
    if (style & kStyleMnemonic) attr |= A_UNDERLINE;
    if (style & (kStyleDefault | kStyleEmphasis)) attr |= A_BOLD;
    if ((style & kStyleSelected) && !(style & kStyleFocus)) attr |= A_BOLD;
    return attr;
  }

  void Put(int row, int col, chtype ch) {
    const CellSize size = Size();
    if (row < 0 || row >= size.rows || col < 0 || col >= size.cols) return;
    // The bottom-right cell reports an error (the cursor cannot move on),
    // but the character is written.
    mvaddch(row, col, ch);
  }

  void Text(int row, int col, std::string_view text, unsigned style) override {
    const chtype attr = Attributes(style);
    for (size_t i = 0; i < text.size(); ++i) {
      Put(row, col + static_cast<int>(i),
          static_cast<unsigned char>(Printable(text[i])) | attr);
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
    Put(row, col, ch | Attributes(style));
  }

  void Blank() {
    bkgdset(' ' | Attributes(kStyleDesktop));
    erase();
  }

 private:
  SCREEN* screen_;
  bool colours_ = false;
  bool gray_ = false;
  bool dim_ = false;
};

CursesTerminal::CursesTerminal() {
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
  look_.dim = screen_->DisabledShows();
  ok_ = true;
}

CursesTerminal::~CursesTerminal() { End(); }

void CursesTerminal::End() {
  if (!screen_) return;
  screen_->End();
  screen_.reset();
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

std::optional<Key> CursesTerminal::WaitKey() {
  // Curses may hold keys it has read already: ask it first.
  int code = getch();
  if (code == ERR) {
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
    code = getch();
    if (code == ERR) return std::nullopt;
  }
  return DecodeKey(code, [] {
    const int next = getch();
    return next == ERR ? -1 : next;
  });
}

}  // namespace brisk
