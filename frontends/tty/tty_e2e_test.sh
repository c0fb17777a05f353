#!/usr/bin/env bash
# Drives the built wizard in a terminal with no display, as a user at the
# keyboard would: tmux runs it in an 80 x 24 window on a server of its own,
# the keys go in with send-keys, and each page is read back from the screen
# with capture-pane. Then the generated file and the settings file are
# compared with what they must hold.
#
#   1. The typical first run: a file name typed, Next through every page,
#      a handler for timer 1, Finish, OK, Exit.
#   1b. The file edited, a task added on the Tasks page and the
#      configuration word ticked on the Processor page, Finish again: the
#      edit is kept and the message says so.
#   1c. The filled timer handler taken out of the settings: the conflicts'
#      message, and its "Show changes" pager (PageDown, Escape back).
#   1d. No base and a file of the user's own: the question, its "Show
#      changes" pager, and No.
#   2. SIGTERM while a small dialog is open (on a monochrome vt100): the
#      terminal is restored and the settings are saved as on Exit.
#   3. Ctrl+C on the Start page: the same through SIGINT.
#   4. Settings that cannot be saved: the message box, and the reason on
#      standard error, shown once the terminal is restored.
#   5. The terminal closed under the wizard (SIGHUP): the settings are
#      saved and the wizard ends.
#   6. A second run: Finish without an output file says so and where to
#      choose one.
#   7. A terminal smaller than 80 x 24: the wizard asks for room, and
#      Escape there ends it, saving the settings.
#   8. Ctrl+\ (SIGQUIT) and the other signals that end a program from
#      outside: each ends the wizard as SIGTERM does.
#   9. A fault (SIGSEGV, SIGABRT): nothing is saved, but the terminal is
#      restored before the core dump (not in a sanitizer build, whose own
#      handlers report the fault).
#  10. A project file (run before 9): brisk board.brisk on a new file,
#      a name and assembler chosen, Finish, Exit; again: the name and the
#      language are there, and Finish keeps the user's line; brisk alone
#      still starts with C and an empty name.
#
# The output file of the first run has a non-ASCII letter in its name: it is
# typed as text (never Alt with a letter) and written under that name.
#
# Usage: tty_e2e_test.sh BRISK [BRISK_GEN]
set -euo pipefail

[[ -x ${1:-} ]] || { echo "FAIL: ${1:-brisk} is not built" >&2; exit 1; }
brisk=$(realpath "$1")
brisk_gen=${2:+$(realpath "$2")}
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/default_settings.sh"

work=$(mktemp -d)
# The tmux sockets live in the temporary folder and go with it.
session=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/tmux_session.sh"
lang=C
if locale -a 2>/dev/null | grep -qix 'c.utf-\?8'; then lang=C.UTF-8; fi

# start CONFIG_HOME TERM [ARG...]: runs the wizard (with the arguments) in a
# fresh 80 x 24 window; the shell then prints its exit status and the
# terminal's modes.
start() {
  next_server
  local args=
  (($# > 2)) && args=$(printf ' %q' "${@:3}")
  # The shell outlives a Ctrl+C meant for the wizard.
  tmux_ new-session -d -s e2e -x 80 -y 24 \
    "trap : INT; cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
       LANG=$lang XDG_CONFIG_HOME='$1' TERM='$2' '$brisk'$args; \
     echo \"brisk exited with \$?\"; \
     echo \"modes: \$(stty -a | tr ' ;' '\n\n' | grep -Ex -- '-?(icanon|echo)' | tr '\n' ' ')\"; \
     sleep 600"
}


# The process id of the wizard: the child of the window's shell that is
# named brisk (read from /proc, so that no extra tools are needed).
brisk_pid() {
  local shell_pid stat pid comm state ppid rest
  shell_pid=$(tmux_ display-message -p -t e2e '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    { read -r pid comm state ppid rest <"$stat"; } 2>/dev/null || continue
    if [[ $ppid == "$shell_pid" && $comm == "(brisk)" ]]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

# expect_settings FILE: the settings file holds exactly what follows on
# standard input.
expect_settings() {
  [[ -f $1 ]] || fail "no settings file $1"
  if ! diff -u - "$1" >&2; then fail "the settings file $1 differs"; fi
}

# ---- 1. The typical first run ----
config="$work/config"
output="$work/mäin.c"
start "$config" tmux-256color
page "Start Gode Generator"
type_text "$output"
wait_for "mäin.c"
keys M-n
page "Interrupts"
keys Enter
page "Interrupt handlers"
keys Enter
page "Prescaler"
keys Enter
page "Timers"
# Period (1, "sec" kept), the sec/msec pair, then timer 1's handler.
keys Tab Tab
type_text "blinkLed"
wait_for "blinkLed"
keys M-n
page "Port configuration"
keys Enter
page "Processor"
wait_for "[ ] Write the configuration word"
keys Enter
page "Finish"
wait_for "blinkLed (1sec)"
wait_for "INTCON register: 10100xxx"
keys M-f
wait_for " Code generator message "
wait_for "was successfully generated."
keys Enter
wait_gone " Code generator message "
page "Finish"
keys Escape
wait_for "brisk exited with 0"
wait_for "modes: icanon echo"
# The alternate screen is left: no page is on it any more.
screen | grep -qF "Finish" && fail "the wizard's screen was not restored"

[[ -f $output ]] || fail "no file was generated"
default_settings_with "TMR00=blinkLed" | expect_settings "$config/velmo.ini"
# Every line ends in CR LF.
if tr -d '\r' <"$output" | cmp -s - "$output"; then
  fail "the generated file has no CR LF line ends"
fi
if LC_ALL=C grep -q $'[^\r]$' "$output"; then
  fail "a line of the generated file does not end in CR LF"
fi
for line in "char tmr_00_cntr;" "void tmrHandler( void )" \
  "void blinkLed( void )" "tmr_00_cntr = 15;" "INTCON = 160;" \
  "blinkLed();"; do
  grep -qF -- "$line" "$output" || fail "the generated file lacks \"$line\""
done
if [[ -n $brisk_gen ]]; then
  "$brisk_gen" --settings "$config/velmo.ini" --language c --output - \
    >"$work/expected.c"
  cmp "$work/expected.c" "$output" ||
    fail "the wizard's file differs from brisk-gen's for the saved settings"
fi
echo "typical run: ok"

# ---- 1b. Generating again keeps the user's edit ----
# The user writes code into the timer handler, then adds a task and
# presses Finish again: the code is still there, beside the new task.
perl -0pi -e 's/(void blinkLed\( void \)\r\n\{\r\n)/$1\tPORTB = 1;\r\n/' "$output"
grep -qF $'\tPORTB = 1;\r' "$output" || fail "the edit did not go into the file"
# On a copy of the settings: the second run below starts from the first's.
cp -R "$config" "$work/config-regen"
config="$work/config-regen"
start "$config" tmux-256color
page "Start Gode Generator"
type_text "$output"
wait_for "$(basename "$output")"
keys Tab Tab Tab Space
wait_for "[x] Will you use multiple task system"
keys M-n
page "Tasks"
keys Tab Space
wait_for " Task Name "
type_text "job1"
keys Enter
wait_gone " Task Name "
wait_for ">job1"
keys M-n
page "Interrupts"
keys Enter
page "Interrupt handlers"
keys Enter
page "Prescaler"
keys Enter
page "Timers"
keys M-n
page "Port configuration"
keys Enter
page "Processor"
# The word by its letter, then the HS oscillator, enabled by it.
keys M-w
wait_for "[x] Write the configuration word"
keys M-h
wait_for "(*) HS (above 4 MHz)"
keys Enter
page "Finish"
wait_for "job1"
wait_for "Configuration word: _HS_OSC &"  # the summary wraps the rest
keys M-f
wait_for " Code generator message "
wait_for "changes to it were kept."
keys Enter
wait_gone " Code generator message "
page "Finish"
keys Escape
wait_for "brisk exited with 0"
grep -qF $'\tPORTB = 1;\r' "$output" || fail "the user's edit was lost"
grep -qF $'\tjob1();\r' "$output" || fail "the new task is not called"
grep -qF $'void job1( void )\r' "$output" || fail "the new task has no routine"
grep -qF $'//Configuration word: _HS_OSC & _WDT_OFF & _PWRTE_ON & _CP_OFF\r' \
  "$output" || fail "the configuration word is not in the file"
base="$(dirname "$output")/.$(basename "$output").brisk-base"
cmp -s "$output" "$base" && fail "the base holds the user's edit"
grep -qF $'\tjob1();\r' "$base" ||
  fail "the base is not the new skeleton"
echo "regeneration keeps the edit: ok"

# to_finish: from the Start page of the settings of 1b to Finish, the
# output file typed in (it lives for one run only).
to_finish() {
  page "Start Gode Generator"
  type_text "$output"
  wait_for "$(basename "$output")"
  keys M-n
  page "Tasks"
  keys M-n
  for caption in "Interrupts" "Interrupt handlers" "Prescaler"; do
    page "$caption"
    keys Enter
  done
  page "Timers"
  keys M-n
  page "Port configuration"
  keys Enter
  page "Processor"
  keys Enter
  page "Finish"
}

# ---- 1c. Show changes after a conflicted write ----
# The filled timer handler is taken out of the settings: a conflict. The
# message's "Show changes" opens the pager on the diff from the backup to
# the file written; Escape gives the message back.
sed -i '/^TMR00=/d' "$config/velmo.ini"
start "$config" tmux-256color
to_finish
keys M-f
wait_for " Code generator message "
wait_for "[ Show changes ]"
keys s
wait_for " Changes from $output.orig to $output"
wait_for "+<<<<<<< your file"
wait_for " lines 1-21 of "
wait_for "PgUp/PgDn: page"
keys PageDown
wait_for " lines 22-"
wait_for "+||||||| generated before"
keys Escape
wait_gone "PgUp/PgDn: page"
wait_for " Code generator message "
wait_for "[ Show changes ]"
keys Enter
wait_gone " Code generator message "
page "Finish"
keys Escape
wait_for "brisk exited with 0"
grep -qF $'<<<<<<< your file\r' "$output" || fail "the file has no conflict block"
echo "show changes after a conflict: ok"

# ---- 1d. Show changes on the question of a file with no base ----
rm -f "$base" "$output.orig"
printf 'my own code\r\n' >"$output"
start "$config" tmux-256color
to_finish
keys M-f
wait_for "holds changes that were not generated."
wait_for "[ Show changes ]"
keys s
wait_for " Changes from $output to the new skeleton"
wait_for "-my own code"
wait_for "+//This file was generated by the Brisk Code Generator"
keys End
keys Escape
wait_for "holds changes that were not generated."
wait_for "<   No   >"
keys Enter  # No, the default
wait_gone "Replace it?"
page "Finish"
keys Escape
wait_for "brisk exited with 0"
[[ $(cat "$output") == $'my own code\r' ]] || fail "the file was replaced"
echo "show changes on the question: ok"

# ---- 2. SIGTERM while the Task Name dialog is open, on a vt100 ----
config="$work/config-term"
start "$config" vt100
page "Start Gode Generator"
# To "Will you use multiple task system" and check it.
keys Tab Tab Tab Space
wait_for "[x] Will you use multiple task system"
keys M-n
page "Tasks"
# From the (empty) list to "Add...": add a task, then open the dialog again;
# it opens with the selected name, selected, and typing replaces it.
keys Tab Space
wait_for " Task Name "
type_text "job1"
keys Enter
wait_gone " Task Name "
wait_for ">job1"
keys Space
wait_for " Task Name "
wait_for "[job1 "
type_text "job2"
wait_for "[job2 "
pid=$(brisk_pid) || fail "brisk is not running"
kill -TERM "$pid"
wait_for "brisk exited with 0"
wait_for "modes: icanon echo"
default_settings_with "TSK00=job1" "UseTask=1" | expect_settings "$config/velmo.ini"
echo "SIGTERM: ok"

# ---- 3. Ctrl+C on the Start page ----
config="$work/config-int"
start "$config" tmux-256color
page "Start Gode Generator"
keys Tab Tab Space
wait_for "[ ] Will you use interrupts"
keys C-c
wait_for "brisk exited with 0"
wait_for "modes: icanon echo"
default_settings_with "UseInterrupt=0" | expect_settings "$config/velmo.ini"
echo "SIGINT: ok"

# ---- 4. Settings that cannot be saved ----
config="$work/config-blocked"
start "$config" tmux-256color
page "Start Gode Generator"
# The folder for the settings cannot be made: a file stands in its way.
rm -rf "$config"
echo "in the way" >"$config"
keys Escape
wait_for " ERROR "
wait_for "The settings could not be saved:"
keys Enter
wait_for "brisk exited with 1"
wait_for "modes: icanon echo"
# What went to standard error under curses shows on the restored screen,
# above the shell's line.
screen | grep -B3 -F "brisk exited with 1" | grep -qF "brisk: " ||
  fail "the reason written to standard error was lost"
screen | grep -qF " ERROR " && fail "the wizard's screen was not restored"
echo "save failure: ok"

# ---- 5. The terminal goes away (SIGHUP) ----
config="$work/config-hup"
start "$config" tmux-256color
page "Start Gode Generator"
keys Tab Tab Tab Tab Space
wait_for "[x] Enable PORTB pull-ups"
pid=$(brisk_pid) || fail "brisk is not running"
tmux_ kill-server
deadline=$((SECONDS + 15))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < deadline)) || { kill -KILL "$pid"; fail "brisk did not end"; }
  sleep 0.1
done
default_settings_with "PullUp=1" | expect_settings "$config/velmo.ini"
echo "SIGHUP: ok"

# ---- 6. A second run: Finish without an output file ----
# The output file name is not kept between runs.
config="$work/config"
start "$config" tmux-256color
page "Start Gode Generator"
for next in Interrupts "Interrupt handlers" Prescaler Timers \
  "Port configuration" Processor Finish; do
  keys M-n
  page "$next"
done
keys M-f
wait_for " ERROR "
wait_for "Couldn't open the output file"
wait_for "No output file was chosen."
wait_for "Choose the output file on the Start page"
keys Enter
wait_gone " ERROR "
keys Escape
wait_for "brisk exited with 0"
echo "second run's Finish: ok"

# ---- 7. Too small a terminal ----
config="$work/config-small"
start "$config" tmux-256color
page "Start Gode Generator"
keys Tab Tab Space
wait_for "[ ] Will you use interrupts"
tmux_ resize-window -t e2e -x 79 -y 24
wait_for "The wizard needs at least 80 x 24: please make it larger."
wait_for "Esc ends the wizard"
keys Escape
wait_for "brisk exited with 0"
wait_for "modes: icanon echo"
default_settings_with "UseInterrupt=0" | expect_settings "$config/velmo.ini"
echo "small terminal: ok"

# start_unticked CONFIG_HOME: a run whose Start page has "Will you use
# interrupts" cleared, a change for the settings to keep.
start_unticked() {
  start "$1" tmux-256color
  page "Start Gode Generator"
  keys Tab Tab Space
  wait_for "[ ] Will you use interrupts"
}

# ---- 8. Ctrl+\ and the other signals that end a program ----
for sig in QUIT USR1 USR2 ALRM PIPE VTALRM PROF XCPU XFSZ; do
  config="$work/config-sig-$sig"
  start_unticked "$config"
  if [[ $sig == QUIT ]]; then
    keys 'C-\'
  else
    pid=$(brisk_pid) || fail "brisk is not running"
    kill -"$sig" "$pid"
  fi
  wait_for "brisk exited with 0"
  wait_for "modes: icanon echo"
  screen | grep -qF "Start Gode Generator" &&
    fail "SIG$sig: the wizard's screen was not restored"
  default_settings_with "UseInterrupt=0" | expect_settings "$config/velmo.ini"
done
echo "signals that end a program: ok"

# ---- 10. A project file ----
# "brisk board.brisk" on a new file: a name typed (relative to the project's
# folder), interrupts off, assembler, Finish, Exit. Then again: the name and
# the language are there, and Finish regenerates the file with the user's
# line kept. Then brisk alone: C and an empty name, as always.
config="$work/config-project"
project_dir="$work/project"
mkdir -p "$project_dir"
project="$project_dir/board.brisk"
fw="$project_dir/fw.asm"
start "$config" tmux-256color "$project"
page "Start Gode Generator — board.brisk"
type_text "fw.asm"
wait_for "[fw.asm"
keys Tab Tab Space
wait_for "[ ] Will you use interrupts"
keys Tab Tab Tab Down
wait_for "Asm (MPASM dialect)"
keys M-n
page "Port configuration — board.brisk"
keys Enter
page "Processor — board.brisk"
keys Enter
page "Finish — board.brisk"
wait_for "ASM (MPASM dialect)"
keys M-f
wait_for " Code generator message "
wait_for "was successfully generated."
keys Enter
wait_gone " Code generator message "
keys Escape
wait_for "brisk exited with 0"
[[ -f $fw ]] || fail "Finish wrote no file beside the project"
[[ -e $work/fw.asm ]] && fail "Finish wrote into the working folder"
default_project_with "OutputFile=fw.asm" "Language=2" "UseInterrupt=0" |
  expect_settings "$project"
[[ -e $config/velmo.ini ]] && fail "a project's run wrote the user's settings"
perl -0pi -e 's/(\r\nmain\r\n)/$1\tCLRF\tPORTA\t; mine\r\n/' "$fw"
grep -qF $'\tCLRF\tPORTA\t; mine\r' "$fw" || fail "the edit did not go into fw.asm"

start "$config" tmux-256color "$project"
page "Start Gode Generator — board.brisk"
wait_for "[fw.asm"
wait_for "Asm (MPASM dialect)"
wait_for "[ ] Will you use interrupts"
keys Tab Tab Tab Tab Space
wait_for "[x] Enable PORTB pull-ups"
keys M-n
page "Port configuration — board.brisk"
keys Enter
page "Processor — board.brisk"
keys Enter
page "Finish — board.brisk"
keys M-f
wait_for " Code generator message "
wait_for "changes to it were kept."
keys Enter
wait_gone " Code generator message "
keys Escape
wait_for "brisk exited with 0"
grep -qF $'\tCLRF\tPORTA\t; mine\r' "$fw" || fail "the user's line was lost"
default_project_with "OutputFile=fw.asm" "Language=2" "UseInterrupt=0" \
  "PullUp=1" | expect_settings "$project"
if [[ -n $brisk_gen ]]; then
  (cd "$work" && "$brisk_gen" --settings project/board.brisk --check) \
    >"$work/check.log" 2>&1 ||
    fail "fw.asm is not what the project gives: $(cat "$work/check.log")"
fi

start "$config" tmux-256color
page "Start Gode Generator"
wait_for "C (Tarn dialect)"
screen | grep -qF "fw.asm" && fail "brisk alone showed the project's file name"
screen | grep -qF "board.brisk" && fail "brisk alone named the project"
keys Escape
wait_for "brisk exited with 0"
default_settings_with | expect_settings "$config/velmo.ini"
echo "project file: ok"

# ---- 9. A fault restores the terminal and saves nothing ----
if [[ -z ${BRISK_SANITIZED:-} ]]; then
  for sig in SEGV ABRT; do
    # The shell's status for a death by the signal: 128 and its number.
    status=$((128 + $(kill -l "$sig")))
    config="$work/config-fault-$sig"
    start_unticked "$config"
    pid=$(brisk_pid) || fail "brisk is not running"
    kill -"$sig" "$pid"
    wait_for "brisk exited with $status"
    wait_for "modes: icanon echo"
    screen | grep -qF "Start Gode Generator" &&
      fail "SIG$sig: the wizard's screen was not restored"
    [[ -e $config/velmo.ini ]] && fail "SIG$sig: the settings were saved"
  done
  echo "faults: ok"
fi
