// TerminalAvailable, on its own: <term.h> defines macros with plain names
// (lines, columns, tab, ...) that must not meet other headers.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "frontends/tty/tty_front_end.h"

namespace brisk {

bool TerminalAvailable() {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return false;
  // With an error pointer, setupterm reports instead of exiting.
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return false;
  // A terminal that cannot place the cursor ("dumb") cannot show a dialog.
  char* const cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return addressable;
}

}  // namespace brisk
