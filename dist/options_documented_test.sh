#!/usr/bin/env bash
# Every option that a program's --help prints must have an entry under
# OPTIONS in its manual page, and every option of brisk-gen must be offered
# by its bash completion: an option added to --help and forgotten in either
# fails here. brisk-gen's --help, manual page and completion all come from
# one table of options (tools/gen_options.cpp), so for it the three must
# hold the same options, no more and no fewer: this checks what the build
# made from the table, as it is installed.
#
# Usage: options_documented_test.sh BRISK BRISK_GEN MAN_DIR COMPLETION
#   MAN_DIR holds brisk.1 and brisk-gen.1. The completion runs under
#   bash-completion ($BASH_COMPLETION_SCRIPT, by default Debian's).
set -euo pipefail

brisk=$1
brisk_gen=$2
man_dir=$3
completion=$4
bash_completion=${BASH_COMPLETION_SCRIPT:-/usr/share/bash-completion/bash_completion}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The options in a text: words that start with - or -- and a letter, at the
# start or after a blank, "[", "(", "|" or ",".
options_in() {
  grep -oE '(^|[][ (|,])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[^-]+//' |
    sort -u
}

# What PROGRAM --help prints in its usage lines (the first starts with
# "Usage:", the others with the program's name) and its option list (the
# lines that start with an option), one option a line. Run with neither a
# display nor a terminal, so that a --help that fell through to the wizard
# would fail instead of opening it.
help_options() {
  local text
  if ! text=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --help </dev/null); then
    fail "$1 --help did not exit with 0"
    return
  fi
  grep -E '^(Usage:|[[:space:]]+(-|brisk))' <<<"$text" | options_in
}

# The tags of the OPTIONS section of a manual page (the line after each
# .TP), with the font and hyphen escapes undone, one option a line.
man_options() {
  awk '
    /^\.SH/ { in_options = ($2 == "OPTIONS"); next }
    in_options && tag { print; tag = 0; next }
    in_options && /^\.TP/ { tag = 1 }
  ' "$1" | sed -E 's/\\-/-/g; s/\\f(\[[^]]*\]|\(..|.)//g; s/^\.[A-Z]+ +//; s/"//g' |
    options_in
}

# What the completion offers after "brisk-gen -", one a line.
completed_options() {
  bash -c '
    source "$1" && source "$2" || exit 1
    COMP_WORDS=(brisk-gen -)
    COMP_CWORD=1
    COMP_LINE="brisk-gen -"
    COMP_POINT=${#COMP_LINE}
    _brisk_gen brisk-gen - brisk-gen
    printf "%s\n" "${COMPREPLY[@]}"
  ' completion-test "$bash_completion" "$completion"
}

# check PROGRAM MANPAGE [COMPLETION]
check() {
  local program=$1 page=$2 name before=$failures
  name=$(basename "$program")
  local offered documented completed=
  offered=$(help_options "$program")
  [[ -n "$offered" ]] || fail "$name --help lists no option"
  documented=$(man_options "$page")
  [[ -n "$documented" ]] || fail "$page: no option under OPTIONS"
  if [[ -n "${3:-}" ]]; then
    completed=$(completed_options) || fail "$3 cannot be loaded"
  fi
  local option
  if [[ -n "${3:-}" ]]; then
    # The table's options: nothing documented or completed that --help
    # does not print.
    for option in $documented $(options_in <<<"$completed"); do
      grep -qxF -- "$option" <<<"$offered" ||
        fail "$name --help does not print $option, which the manual page or the completion has"
    done
  fi
  for option in $offered; do
    grep -qxF -- "$option" <<<"$documented" ||
      fail "$name --help prints $option, but $(basename "$page") has no entry for it under OPTIONS"
    if [[ -n "${3:-}" ]]; then
      grep -qxF -- "$option" <<<"$completed" ||
        fail "$name --help prints $option, but the bash completion does not offer it"
    fi
  done
  ((failures > before)) ||
    echo "$name: $(wc -w <<<"$offered") options in --help, each documented${3:+ and completed}"
}

[[ -r "$bash_completion" ]] ||
  fail "$bash_completion is missing (Debian: bash-completion)"
check "$brisk" "$man_dir/brisk.1"
check "$brisk_gen" "$man_dir/brisk-gen.1" "$completion"

if ((failures > 0)); then
  echo "$failures failures" >&2
  exit 1
fi
