// ReadTerminalCaps, on its own: <term.h> defines macros with plain names
// (lines, columns, tab, ...) that must not meet other headers.
#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include "frontends/tty/cell_attributes.h"

namespace brisk {
namespace {

bool HasString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) &&
         *value != '\0';
}

int Number(const char* name) {
  const int value = tigetnum(const_cast<char*>(name));
  return value < 0 ? 0 : value;
}

}  // namespace

TerminalCaps ReadTerminalCaps() {
  TerminalCaps caps;
  if (cur_term == nullptr) return caps;
  if (HasString("setaf") || HasString("setf")) caps.colours = Number("colors");
  caps.bold = HasString("bold");
  caps.dim = HasString("dim");
  caps.underline = HasString("smul");
  caps.reverse = HasString("rev");
  // no_color_video: bit 1 underline, bit 4 dim (terminfo(5)).
  const int ncv = Number("ncv");
  caps.underline_lost_with_colour = (ncv & (1 << 1)) != 0;
  caps.dim_lost_with_colour = (ncv & (1 << 4)) != 0;
  return caps;
}

std::optional<TerminalCaps> LookUpTerminalCaps(const char* name) {
  TERMINAL* const previous = cur_term;
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int error = 0;
  // With an error pointer, setupterm reports instead of exiting.
  const bool found = setupterm(name, fd < 0 ? STDOUT_FILENO : fd, &error) == OK;
  std::optional<TerminalCaps> caps;
  if (found) {
    caps = ReadTerminalCaps();
    del_curterm(cur_term);
  }
  set_curterm(previous);
  if (fd >= 0) ::close(fd);
  return caps;
}

}  // namespace brisk
