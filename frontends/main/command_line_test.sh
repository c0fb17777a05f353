#!/usr/bin/env bash
# brisk's command line, run with neither a display nor a terminal: a project
# file that cannot be used is refused before any window would open, with the
# reason on standard error and status 2, and nothing is created; --help and
# --version still win; other options are ignored as they always were.
#
# Usage: command_line_test.sh BRISK
set -euo pipefail

brisk=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-command-line.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME" "$work/firmware"
touch "$XDG_CONFIG_HOME/velmo.ini"
mkfifo "$work/firmware/pipe.brisk"
head -c $((1024 * 1024 + 1)) /dev/zero >"$work/firmware/huge.brisk"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect STATUS STDERR_PATTERN ARGS...: brisk ends with STATUS and its
# standard error matches the (bash) pattern. A FIFO must not make it wait.
expect() {
  local want=$1 pattern=$2 status=0
  shift 2
  timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$brisk" "$@" \
    </dev/null >"$work/out" 2>"$work/err" || status=$?
  if ((status != want)); then
    fail "brisk $* ended with $status, not $want: $(cat "$work/err")"
  elif [[ "$(cat "$work/err")" != $pattern ]]; then
    fail "brisk $* said: $(cat "$work/err")"
  fi
}

f=$work/firmware
expect 2 "brisk: Cannot open the project file $work/nowhere/board.brisk: its folder $work/nowhere does not exist; create the folder first, or give a project file in a folder that exists" \
  "$work/nowhere/board.brisk"
expect 2 "brisk: Cannot open the project file $f/pipe.brisk: it is a FIFO (named pipe), not a regular file; a project file is a regular file of at most 1048576 bytes that can be read, or a new one, which is created when the wizard ends" \
  "$f/pipe.brisk"
expect 2 "brisk: Cannot open the project file $f/huge.brisk: it is 1048577 bytes long, *" \
  "$f/huge.brisk"
expect 2 "brisk: Cannot open the project file $f: Is a directory; *" "$f"
expect 2 "brisk: $XDG_CONFIG_HOME/velmo.ini is the user's settings file, *" \
  "$XDG_CONFIG_HOME/velmo.ini"
expect 2 "brisk: give one project file, not both $f/a.brisk and $f/b.brisk (see brisk --help)" \
  "$f/a.brisk" "$f/b.brisk"
# After --, a name that starts with - is the project file; before, an
# option, ignored.
cd "$f"
mkfifo -- -x.brisk
expect 2 "brisk: Cannot open the project file -x.brisk: it is a FIFO *" -- -x.brisk
expect 1 "brisk: no display and no terminal*" -x.brisk
# A usable file goes on to the front ends, which here find nothing to show
# the wizard on: status 1 as without a file, and the file is not created.
expect 1 "brisk: no display and no terminal*" "$f/new.brisk"
expect 1 "brisk: no display and no terminal*" --no-such-option -reverse
[[ -e "$f/new.brisk" ]] && fail "a project file was created without a wizard"
# --help and --version print whatever else is given.
expect 0 "" "$work/nowhere/board.brisk" --help
grep -q "^Usage: brisk \[FILE\]$" "$work/out" || fail "--help printed: $(cat "$work/out")"
expect 0 "" --version "$f/a.brisk" "$f/b.brisk"
grep -q "^brisk " "$work/out" || fail "--version printed: $(cat "$work/out")"

if ((failures > 0)); then
  echo "$failures failures" >&2
  exit 1
fi
echo "brisk's command line: every case as expected"
