#!/usr/bin/env bash
# The whole program in windows: starts brisk on a virtual X server (Xvfb) with
# a fresh settings folder and walks the typical first run by keyboard through
# xdotool: the output file chosen with "...", Next through every page, a
# handler for timer 1, Finish, OK, Exit. Then checks the generated file
# against brisk-gen's output for the saved settings, and the settings file
# whole, keys in their order. Then the file is edited, a task added on the
# Tasks page, the configuration word ticked on the Processor page by its
# letter and Finish pressed again: the edit must still be there, beside the
# word. Then "Show changes" in the message after a conflicted write and in
# the question about a file without a base: each opens the view of the diff
# (its text read back through the clipboard) and gives the box back on
# Escape. A second run is ended by SIGTERM while the
# About box is open: it must close everything, save and end with 0. Where
# openbox is installed, a third run under that window manager checks the
# placement with window frames: the first page's frame at the top-left of
# the screen, and the next page where the user moved the previous one.
#
# Usage: end_to_end_test.sh BRISK BRISK_GEN
# Every wait is bounded; whatever was started is stopped on the way out.
set -euo pipefail

brisk=$1
brisk_gen=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/default_settings.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/xvfb.sh"
step_timeout=${BRISK_E2E_STEP_TIMEOUT:-15}

work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-e2e.XXXXXX")
xvfb_pid=
brisk_pid=
holder_pid=
cleanup() {
  [[ -n "$brisk_pid" ]] && kill "$brisk_pid" 2>/dev/null || true
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$work/brisk.log" ]]; then
    echo "--- brisk output:" >&2
    cat "$work/brisk.log" >&2
  fi
  exit 1
}

start_xvfb "$work" 1280x800x24 || fail "no X server"
export XDG_CONFIG_HOME="$work/config"
out_dir="$work/out"
mkdir -p "$out_dir"
output="$out_dir/typical.c"

# window_id TITLE: the id of the mapped window called exactly TITLE, once
# there is one. xdotool gives up at the first X error, as when a window goes
# away while it looks at it (Qt makes and drops windows as it starts), so the
# search is repeated rather than left to xdotool's own --sync.
window_id() {
  local id deadline=$((SECONDS + step_timeout))
  until id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) &&
        [[ -n "$id" ]]; do
    ((SECONDS < deadline)) || fail "no window '$1'"
    kill -0 "$brisk_pid" 2>/dev/null || fail "brisk ended early"
    sleep 0.05
  done
  echo "$id"
}

# Waits until the window called exactly $1 is mapped and has the keyboard
# focus, so that the keys sent next reach it.
wait_for() {
  local name=$1
  window_id "$name" >/dev/null
  local deadline=$((SECONDS + step_timeout))
  while [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" != "$name" ]]; do
    ((SECONDS < deadline)) || fail "window '$name' did not get the focus"
    kill -0 "$brisk_pid" 2>/dev/null || fail "brisk ended early"
    sleep 0.05
  done
}
keys() { xdotool key --delay 20 "$@"; }
type_text() { xdotool type --delay 10 "$1"; }

# wait_exit WHEN: waits until brisk ends (WHEN, as "after Exit", is for the
# messages) and checks that it ended with status 0.
wait_exit() {
  local deadline=$((SECONDS + step_timeout)) status=0
  while kill -0 "$brisk_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "brisk did not end $1"
    sleep 0.05
  done
  wait "$brisk_pid" || status=$?
  brisk_pid=
  ((status == 0)) || fail "brisk ended with status $status $1"
}

"$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!

wait_for "Start Gode Generator"
# The first run meets a server with no other client, as the wizard may at
# its start. For the later runs a client stays connected, as on a desktop: a
# server whose last client leaves resets, and a client that connects during
# the reset is dropped. It connects now, while brisk keeps the server up.
xdotool sleep 100000 &
holder_pid=$!
keys Tab space                       # the focus goes to "...", which opens
wait_for "Open"                      # the file chooser, its name field focused
type_text "$output"
keys Return
wait_for "Start Gode Generator"
keys alt+n                           # the focus is still on "...": Alt+N is Next
wait_for "Interrupts"
keys Return
wait_for "Interrupt handlers"
keys Return
wait_for "Prescaler"
keys Return
wait_for "Timers"
keys Tab Tab                         # period 1 -> its "sec" -> handler 1
type_text "secondTick"
keys Return
wait_for "Port configuration"
keys Return
wait_for "Processor"
keys Return                          # left as it is: no keys of its own saved
wait_for "Finish"
keys Return                          # Finish generates the file
wait_for "Code generator message"
keys Return
wait_for "Finish"
keys Escape                          # Exit
wait_exit "after Exit"

settings="$XDG_CONFIG_HOME/velmo.ini"
[[ -f "$settings" ]] || fail "no settings file"
[[ -f "$output" ]] || fail "no generated file"

# The generated file is what the generator makes of the saved settings.
"$brisk_gen" --settings "$settings" --language c --output - >"$work/expected.c" ||
  fail "brisk-gen failed"
cmp "$output" "$work/expected.c" || fail "generated file differs from brisk-gen's"
grep -q $'tmr_00_cntr = 15;\r$' "$output" || fail "timer counter not loaded with 15"
grep -q $'\tsecondTick();\r$' "$output" || fail "timer 1 handler not called"
grep -q $'void secondTick( void )\r$' "$output" || fail "no timer 1 handler routine"

# Every key, in the order the settings are written, with the values of this
# run: the chooser's folder, timer 1's handler, everything else by default.
expected_settings="$work/expected.ini"
default_settings_with "Path=$out_dir/" "TMR00=secondTick" >"$expected_settings"
if ! diff -u "$expected_settings" <(tr -d '\r' <"$settings"); then
  fail "settings file differs"
fi
echo "PASS: typical run by keyboard"

# Generating again keeps the user's edit: code written into the timer
# handler, then a task added on the Tasks page and Finish pressed again.
perl -0pi -e 's/(void secondTick\( void \)\r\n\{\r\n)/$1\tPORTB = 1;\r\n/' "$output"
grep -q $'^\tPORTB = 1;\r$' "$output" || fail "the edit did not go into the file"
# A copy of the settings, so that the runs below start from the first one's.
cp -r "$XDG_CONFIG_HOME" "$work/config-again"
XDG_CONFIG_HOME="$work/config-again" "$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
wait_for "Start Gode Generator"
keys Tab space                       # "..." opens the chooser
wait_for "Open"
type_text "$output"
keys Return
wait_for "Start Gode Generator"
keys Tab Tab space                   # from "...": "Will you use multiple task system"
keys alt+n
wait_for "Tasks"
keys Tab space                       # from the list to "Add..."
wait_for "Task Name"
type_text "job1"
keys Return
wait_for "Tasks"
keys alt+n
wait_for "Interrupts"
keys Return
wait_for "Interrupt handlers"
keys Return
wait_for "Prescaler"
keys Return
wait_for "Timers"
keys Return
wait_for "Port configuration"
keys Return
wait_for "Processor"
keys alt+w alt+h                     # the word, then the HS oscillator
keys Return
wait_for "Finish"
keys Return                          # Finish merges the edit and the task
wait_for "Code generator message"
keys Return
wait_for "Finish"
keys Escape
wait_exit "after the second Finish"
grep -q $'^\tPORTB = 1;\r$' "$output" || fail "the user's edit was lost"
grep -q $'^\t\tjob1();\r$' "$output" || fail "the new task is not called"
grep -q $'^void job1( void )\r$' "$output" || fail "the new task has no routine"
grep -q $'^//Configuration word: _HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF\r$' \
  "$output" || fail "the configuration word is not in the file"
grep -q $'job1();\r$' "$out_dir/.typical.c.brisk-base" ||
  fail "the base is not the new skeleton"
grep -q 'PORTB = 1;' "$out_dir/.typical.c.brisk-base" &&
  fail "the base holds the user's edit"
# The Processor page's keys that differ from their defaults come last.
diff -u <(default_settings_with "Path=$out_dir/" "TMR00=secondTick" \
  "UseTask=1" "TSK00=job1"; printf 'ConfigWord=1\nOscillator=2\n') \
  <(tr -d '\r' <"$work/config-again/velmo.ini") ||
  fail "settings after the second run differ"
echo "PASS: generating again keeps the user's edit"

# The text of the text view that has the focus: selected whole and copied,
# then read back from the clipboard, which brisk holds meanwhile.
view_text() {
  keys ctrl+a ctrl+c
  local deadline=$((SECONDS + step_timeout)) text=
  until text=$(xclip -o -selection clipboard 2>/dev/null) && [[ -n "$text" ]]; do
    ((SECONDS < deadline)) || fail "nothing could be copied from the view"
    sleep 0.05
  done
  printf '%s' "$text"
}

# to_finish: the file chosen with "...", then Next through the pages of the
# second run's settings to Finish.
to_finish() {
  wait_for "Start Gode Generator"
  keys Tab space
  wait_for "Open"
  type_text "$output"
  keys Return
  wait_for "Start Gode Generator"
  keys alt+n
  wait_for "Tasks"
  keys alt+n
  local caption
  for caption in "Interrupts" "Interrupt handlers" "Prescaler" "Timers" \
    "Port configuration" "Processor"; do
    wait_for "$caption"
    keys Return
  done
  wait_for "Finish"
}

# Show changes after a conflicted write: the filled timer handler taken out
# of the settings. The message's "Show changes" (its letter) opens the
# monospace view of the diff from the backup to the file written; Escape
# gives the message back.
command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh --test)"
sed -i '/^TMR00=/d' "$work/config-again/velmo.ini"
XDG_CONFIG_HOME="$work/config-again" "$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
to_finish
keys Return                          # Finish: the merge conflicts
wait_for "Code generator message"
keys s
wait_for "Changes from $output.orig to $output"
shown=$(view_text)
grep -qxF -- "--- $output.orig" <<<"$shown" || fail "the view has no diff: $shown"
grep -qxF -- "+<<<<<<< your file" <<<"$shown" || fail "the view lacks the conflict"
grep -qxF -- "+||||||| generated before" <<<"$shown" || fail "the view lacks the base"
keys Escape
wait_for "Code generator message"
keys Return
wait_for "Finish"
keys Escape
wait_exit "after the conflicts"
grep -q $'^<<<<<<< your file\r$' "$output" || fail "the file has no conflict block"
echo "PASS: the conflicts' message shows the changes"

# Show changes on the question of a file without a base.
rm -f "$out_dir/.typical.c.brisk-base" "$output.orig"
printf 'my own code\r\n' >"$output"
XDG_CONFIG_HOME="$work/config-again" "$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
to_finish
keys Return                          # Finish: the question
wait_for "Code generator message"
keys s
wait_for "Changes from $output to the new skeleton"
shown=$(view_text)
grep -qxF -- "-my own code" <<<"$shown" || fail "the view lacks the file's line"
grep -qF -- "+//This file was generated by the Brisk Code Generator" <<<"$shown" ||
  fail "the view lacks the skeleton"
keys Escape
wait_for "Code generator message"
keys Return                          # No, the default
wait_for "Finish"
keys Escape
wait_exit "after the question"
[[ "$(cat "$output")" == $'my own code\r' ]] || fail "the file was replaced"
echo "PASS: the question shows what replacing would change"

# SIGTERM is Exit: with the About box open over the Start page, both close,
# the page stores what it shows (pull-ups now on) and the settings are saved.
# Options are ignored: were Qt given them, "-platform" would end the program
# at once for want of a plugin, and "-reverse" would mirror the pages.
"$brisk" -reverse -platform --no-such-option >"$work/brisk.log" 2>&1 &
brisk_pid=$!
wait_for "Start Gode Generator"
keys Tab Tab Tab Tab space           # "Enable PORTB pull-ups" on
keys Tab Tab Tab Tab space           # language, Next, Exit, then About
wait_for "About Tarn Code Generator"
kill -TERM "$brisk_pid"
wait_exit "on SIGTERM"
sed -i 's/^PullUp=0$/PullUp=1/' "$expected_settings"
diff -u "$expected_settings" <(tr -d '\r' <"$settings") ||
  fail "settings not saved as the Start page showed them"
echo "PASS: SIGTERM ends the wizard like Exit"

# A project file: "brisk board.brisk" on a new file, assembler and a file
# chosen, Finish, Exit; the next day the name and the language are there and
# Finish regenerates the same file with the user's line kept; the user's
# settings file is neither read nor written.
project_dir="$work/project"
mkdir -p "$project_dir"
project="$project_dir/board.brisk"
fw="$project_dir/fw.asm"
user_settings=$(cat "$settings")
on_project() { echo "$1 — board.brisk"; }
"$brisk" "$project" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
wait_for "$(on_project "Start Gode Generator")"
keys Tab space                       # "..." opens the chooser
wait_for "Open"
type_text "$fw"
keys Return
wait_for "$(on_project "Start Gode Generator")"
keys Tab space                       # from "...": interrupts off
keys Tab Tab Tab Down                # the language box: assembler
keys alt+n
wait_for "$(on_project "Port configuration")"
keys Return
wait_for "$(on_project "Processor")"
keys Return
wait_for "$(on_project "Finish")"
keys Return                          # Finish writes fw.asm beside the project
wait_for "Code generator message"
keys Return
wait_for "$(on_project "Finish")"
keys Escape
wait_exit "after Exit on a new project"
[[ -f "$fw" ]] || fail "Finish wrote no file beside the project"
diff -u <(default_project_with "Path=$project_dir/" "OutputFile=fw.asm" \
  "Language=2" "UseInterrupt=0") <(tr -d '\r' <"$project") ||
  fail "the new project file differs"
"$brisk_gen" --settings "$project" --output - >"$work/expected.asm" ||
  fail "brisk-gen failed on the project"
cmp "$fw" "$work/expected.asm" || fail "fw.asm differs from brisk-gen's for the project"
grep -q $'^\tgoto main\r$' "$fw" || fail "fw.asm is not assembler"
[[ "$(cat "$settings")" == "$user_settings" ]] ||
  fail "the user's settings file changed during a project's run"

# The second day: the user's line in main, the pull-ups turned on, Finish.
perl -0pi -e 's/(\r\nmain\r\n)/$1\tCLRF\tPORTA\t; mine\r\n/' "$fw"
grep -q $'^\tCLRF\tPORTA\t; mine\r$' "$fw" || fail "the edit did not go into fw.asm"
"$brisk" "$project" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
wait_for "$(on_project "Start Gode Generator")"
keys Tab Tab Tab Tab space           # from the file name: pull-ups on
keys alt+n
wait_for "$(on_project "Port configuration")"
keys Return
wait_for "$(on_project "Processor")"
keys Return
wait_for "$(on_project "Finish")"
keys Return                          # no question: the file is of its language
wait_for "Code generator message"
keys Return
wait_for "$(on_project "Finish")"
keys Escape
wait_exit "after the project's second Finish"
grep -q $'^\tCLRF\tPORTA\t; mine\r$' "$fw" || fail "the user's line was lost"
"$brisk_gen" --settings "$project" --check >"$work/check.log" ||
  fail "fw.asm is not what the project gives: $(cat "$work/check.log")"
grep -qx "PullUp=1" <(tr -d '\r' <"$project") || fail "the project lost the pull-ups"
grep -qx "OutputFile=fw.asm" <(tr -d '\r' <"$project") ||
  fail "the project lost its output file"
[[ "$(cat "$settings")" == "$user_settings" ]] ||
  fail "the user's settings file changed during a project's run"

# brisk alone: the user's settings, the pages' own captions, and no project
# key ever written into velmo.ini.
"$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
wait_for "Start Gode Generator"
keys Escape
wait_exit "after Exit without a project"
grep -qE '^(OutputFile|Language)=' "$settings" &&
  fail "the user's settings file gained a project's key"
echo "PASS: a project file keeps its output file and language"

if ! command -v openbox >/dev/null || ! command -v xwininfo >/dev/null ||
   ! command -v xprop >/dev/null; then
  echo "SKIP: placement under a window manager (needs openbox and x11-utils)"
  exit 0
fi
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
deadline=$((SECONDS + step_timeout))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  ((SECONDS < deadline)) || fail "openbox did not start"
  sleep 0.05
done

# frame_of TITLE: the top-left corner of the window's frame, "X,Y", once the
# window manager has framed it.
frame_of() {
  local id extents deadline=$((SECONDS + step_timeout))
  id=$(window_id "$1")
  until extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null |
                  grep -o '[0-9, ]*$') && [[ -n "${extents// /}" ]]; do
    ((SECONDS < deadline)) || fail "'$1' got no frame"
    sleep 0.05
  done
  local left top x y
  left=$(cut -d, -f1 <<<"$extents")
  top=$(cut -d, -f3 <<<"$extents")
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ { print $4 }')
  echo "$((x - left)),$((y - top))"
}
# wait_frame TITLE X,Y: waits until the window's frame is there.
wait_frame() {
  local deadline=$((SECONDS + step_timeout)) at
  until at=$(frame_of "$1") && [[ "$at" == "$2" ]]; do
    ((SECONDS < deadline)) || fail "'$1' framed at $at, not at $2"
    sleep 0.05
  done
}

"$brisk" >"$work/brisk.log" 2>&1 &
brisk_pid=$!
wait_for "Start Gode Generator"
wait_frame "Start Gode Generator" "0,0"
xdotool windowmove "$(window_id "Start Gode Generator")" 200 150
moved=
deadline=$((SECONDS + step_timeout))
until moved=$(frame_of "Start Gode Generator") && [[ "$moved" != "0,0" ]]; do
  ((SECONDS < deadline)) || fail "the Start page did not move"
  sleep 0.05
done
keys alt+n
wait_for "Interrupts"
wait_frame "Interrupts" "$moved"
keys alt+b
wait_for "Start Gode Generator"
wait_frame "Start Gode Generator" "$moved"
keys Escape
wait_exit "after Exit"
echo "PASS: pages keep their place under a window manager (frame at $moved)"
