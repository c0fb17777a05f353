#!/usr/bin/env bash
# Pictures of every screen of the wizard, for the documentation: starts brisk
# on a virtual X server (Xvfb, no window manager, so windows have no title
# bars) with a prepared settings file that shows every page, walks the pages
# by keyboard through xdotool, and saves one PNG per screen, cropped to its
# window (with the page below for the dialogs that open over one), into
# docs/screenshots/.
#
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
# Needs Xvfb, xdotool and ImageMagick (import): installs what is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --docs
source "$root/testing/xvfb.sh"
build=${1:-$root/build}
brisk="$build/frontends/main/brisk"
shots="$root/docs/screenshots"
step_timeout=15
[[ -x "$brisk" ]] || { echo "missing $brisk (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-shots.XXXXXX")
xvfb_pid=
brisk_pid=
cleanup() {
  [[ -n "$brisk_pid" ]] && kill "$brisk_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_xvfb "$work" 1024x768x24 || fail "no X server"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$work/out"
# Tasks on, so that the Tasks page shows; two of them to pick from.
cat >"$XDG_CONFIG_HOME/velmo.ini" <<INI
[Brisk]
Path=$work/out/
TSK00=readKeys
TSK01=updateDisplay
EEIE=1
UseTask=1
PortB=15
INI

# Waits until the window called exactly $1 is mapped and has the focus.
wait_for() {
  timeout "$step_timeout" xdotool search --sync --onlyvisible --name "^$1\$" \
    >/dev/null 2>&1 || fail "no window '$1'"
  local deadline=$((SECONDS + step_timeout))
  while [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" != "$1" ]]; do
    ((SECONDS < deadline)) || fail "window '$1' did not get the focus"
    sleep 0.05
  done
}
keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 10 "$1"; }

# shot FILE TITLE...: the smallest rectangle around the windows named, plus
# a small margin.
shot() {
  local file=$1
  shift
  local left=100000 top=100000 right=0 bottom=0
  for title in "$@"; do
    local id
    id=$(xdotool search --onlyvisible --name "^${title}\$" | head -n1)
    [[ -n "$id" ]] || fail "no window '$title' to picture"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ((X < left)) && left=$X
    ((Y < top)) && top=$Y
    ((X + WIDTH > right)) && right=$((X + WIDTH))
    ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
  done
  sleep 0.3  # let the last paint reach the server
  import -window root -crop "$((right - left + 8))x$((bottom - top + 8))+$((left > 4 ? left - 4 : 0))+$((top > 4 ? top - 4 : 0))" \
    +repage "$shots/$file"
  echo "wrote docs/screenshots/$file"
}

mkdir -p "$shots"
"$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!

wait_for "Start Gode Generator"
type_text "$work/out/firmware.c"
shot 01-start.png "Start Gode Generator"
keys shift+Tab space                 # About, the last control
wait_for "About Tarn Code Generator"
shot 02-about.png "Start Gode Generator" "About Tarn Code Generator"
keys Return
wait_for "Start Gode Generator"
keys Tab Tab space                   # from About around to the edit, then "..."
wait_for "Open"
shot 03-open-file.png "Open"
keys Escape
wait_for "Start Gode Generator"
keys alt+n

wait_for "Tasks"
keys Tab space                       # "Add..."
wait_for "Task Name"
type_text "blinkLed"
shot 04-task-name.png "Tasks" "Task Name"
keys Return
wait_for "Tasks"
shot 05-tasks.png "Tasks"
keys alt+n

wait_for "Interrupts"
shot 06-interrupts.png "Interrupts"
keys Return

wait_for "Interrupt handlers"
keys Tab space                       # "..." of the first handler
wait_for "Task List"
keys Tab Tab Down                    # from OK to the list, the next task
shot 07-task-list.png "Interrupt handlers" "Task List"
keys Escape
wait_for "Interrupt handlers"
shot 08-interrupt-handlers.png "Interrupt handlers"
keys alt+n

wait_for "Prescaler"
shot 09-prescaler.png "Prescaler"
keys Return

wait_for "Timers"
type_text "0"                        # a period the counters cannot hold
keys Return
wait_for "Invalid timer"
shot 10-invalid-timer.png "Timers" "Invalid timer"
keys Return
wait_for "Timers"
keys ctrl+a
type_text "2"
keys Tab Tab
type_text "blinkLed"
shot 11-timers.png "Timers"
keys Return

wait_for "Port configuration"
keys space Tab space                 # RA0 and RA1 become inputs
shot 12-port-configuration.png "Port configuration"
keys Return

wait_for "Processor"
keys Down                            # the PIC16F84A, in the focused box
keys alt+w                           # the word, which enables its parts
shot 12a-processor.png "Processor"
keys Return

wait_for "Finish"
# Down the summary to the timer periods and the checks at its end.
keys ctrl+End
shot 13-finish.png "Finish"
# Made larger, the summary takes the room and the buttons keep to the right;
# Back and Next bring it back at that size.
xdotool search --onlyvisible --name "^Finish\$" windowsize --sync 760 460
shot 15-finish-larger.png "Finish"
keys alt+b
wait_for "Processor"
keys Return
wait_for "Finish"
keys ctrl+End
shot 16-finish-kept-size.png "Finish"
keys Return
wait_for "Code generator message"
shot 14-generated.png "Finish" "Code generator message"
keys Return
wait_for "Finish"
keys Escape

deadline=$((SECONDS + step_timeout))
while kill -0 "$brisk_pid" 2>/dev/null; do
  ((SECONDS < deadline)) || fail "brisk did not end after Exit"
  sleep 0.05
done
brisk_pid=
echo "done: $(ls "$shots" | wc -l) pictures in docs/screenshots/"
