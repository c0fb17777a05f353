#!/usr/bin/env bash
# Text captures of the terminal front end, for the documentation: runs brisk
# in an 80 x 24 tmux window with no display and a fresh settings folder, and
# saves what the screen shows:
#
#   docs/tty-capture.txt        the Timers page, with a handler for timer 1
#                               (TERM=tmux-256color)
#   docs/tty-capture-linux.txt  the Interrupts page on the Linux console's
#                               description (TERM=linux), where disabled
#                               controls carry the '-' marks
#   docs/tty-capture-invalid-timer.txt  the range message of the Timers
#                               page, for a period of 0 sec
#   docs/tty-capture-finish-120x40.txt  the Finish page in a 120 x 40
#                               terminal, grown into the room, with its checks
#   docs/tty-capture-processor.txt  the Processor page as it opens on the
#                               Linux console's description: the word's parts
#                               disabled until "Write the configuration word"
#                               is ticked
#
# Usage: scripts/tty-captures.sh [BUILD_DIR]   (default: build)
# Needs tmux (installed when missing) and a UTF-8 locale (C.UTF-8).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --docs
build=${1:-$root/build}
brisk="$build/frontends/main/brisk"
docs="$root/docs"
[[ -x "$brisk" ]] || { echo "missing $brisk (build it first)" >&2; exit 2; }
command -v tmux >/dev/null || { echo "needs tmux" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-captures.XXXXXX")
session=shot
source "$root/testing/tmux_session.sh"

# start TERM [COLS ROWS]: the wizard in a fresh window (80 x 24 unless
# given), its settings in a fresh folder (the one before may still be saving
# into its own).
start() {
  next_server
  tmux_ new-session -d -s shot -x "${2:-80}" -y "${3:-24}" \
    "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 \
       XDG_CONFIG_HOME='$work/config-$runs' TERM='$1' '$brisk'; sleep 600"
}
# to_timers: from the Start page Next to the Timers page.
to_timers() {
  page "Start Gode Generator"
  keys M-n
  page "Interrupts"
  keys Enter
  page "Interrupt handlers"
  keys Enter
  page "Prescaler"
  keys Enter
  page "Timers"
}
# capture FILE: the screen, trailing blanks dropped.
capture() {
  sleep 0.3
  tmux_ capture-pane -p -t shot | sed 's/ *$//' >"$docs/$1"
  echo "wrote docs/$1"
}

start tmux-256color
to_timers
keys Tab Tab
type_text "blinkLed"
capture tty-capture.txt

start linux
page "Start Gode Generator"
keys M-n
page "Interrupts"
capture tty-capture-linux.txt

start tmux-256color
to_timers
type_text "0"
keys M-n
wait_for " Invalid timer "
capture tty-capture-invalid-timer.txt

start tmux-256color 120 40
to_timers
keys Tab Tab
type_text "blinkLed"
keys M-n
page "Port configuration"
keys Enter
page "Processor"
keys Enter
page "Finish"
wait_for "Checks:"
capture tty-capture-finish-120x40.txt

start linux
to_timers
keys M-n
page "Port configuration"
keys Enter
page "Processor"
capture tty-capture-processor.txt
