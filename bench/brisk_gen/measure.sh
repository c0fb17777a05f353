#!/usr/bin/env bash
# Whole-process time and peak memory of brisk-gen writing a file, beside cp
# copying a file of the same size:
#   cp:         cp of the generated file to a new file,
#   fresh:      brisk-gen --output FILE where FILE does not exist yet,
#   unedited:   the same again over the file it wrote (nothing to write),
#   merged:     a task added to the settings, over the file with a line of
#               the user's in one routine: the three-way merge runs.
# The settings are a large project (every interrupt source, three software
# timers, 40 tasks), in C. Each figure is the median of RUNS runs: wall time
# from the start of the process to its end (taken in the shell, with nothing
# between it and the process), and peak resident set size (/usr/bin/time -f
# %M, in runs of their own, since the time program adds its own start). The
# four take turns, so that a change in the machine's load falls on all
# alike. Target: a fresh generation within 2.5
# times cp; exits with 1 when it is missed.
#
# Usage: bench/brisk_gen/measure.sh [BUILD_DIR] [RUNS]   (defaults: build, 51)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-51}
brisk_gen="$build/tools/brisk-gen"
[[ -x "$brisk_gen" ]] || { echo "missing $brisk_gen (build it first)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-gen-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

{
  printf '[Brisk]\n'
  for ((t = 0; t < 40; t++)); do printf 'TSK%02d=task%02d\n' "$t" "$t"; done
  printf 'TMR00=secondTick\nTMR01=blink\nTMR01p=2500\nTMR02=poll\nTMR02p=5000\n'
  printf 'EEIE=1\nINTE=1\nRBIE=1\nUseTask=1\nSaveContext=1\n'
} >"$work/project.ini"
sed 's/^TSK39=.*/&\nTSK40=added/' "$work/project.ini" >"$work/added.ini"

out="$work/out/main.c"
mkdir -p "$work/out" "$work/kept"
# The file as generated, and as the user edited it, with the base beside it.
"$brisk_gen" --settings "$work/project.ini" --language c --output "$out" \
  >/dev/null 2>&1
cp -p "$out" "$work/kept/generated.c"
cp -p "$work/out/.main.c.brisk-base" "$work/kept/base"
awk '{ print } /^void main\( void \)/ { getline; print; print "\tPORTB ^= 1;\r" }' \
  "$work/kept/generated.c" >"$work/kept/edited.c"
cmp -s "$work/kept/generated.c" "$work/kept/edited.c" &&
  { echo "the user's line did not go in" >&2; exit 2; }

# run NAME COMMAND...: one run, appending its wall time in microseconds to
# $work/NAME.wall and its peak resident set size in KiB to $work/NAME.peak.
run() {
  local name=$1
  shift
  local start end
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>"$work/err" || {
    echo "$name failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  end=${EPOCHREALTIME/./}
  echo "$((end - start))" >>"$work/$name.wall"
}
peak_run() {
  local name=$1
  shift
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1
  cat "$work/peak" >>"$work/$name.peak"
}

restore() { # restore FILE: the output as FILE, with the kept base
  rm -f "$work"/out/*
  rm -f "$work"/out/.main.c.*
  [[ -n "$1" ]] || return 0
  cp -p "$1" "$out"
  cp -p "$work/kept/base" "$work/out/.main.c.brisk-base"
}

# pass TIMER: one run of each, through TIMER (run or peak_run).
pass() {
  local timer=$1
  rm -f "$work/copy.c"
  $timer cp cp "$work/kept/generated.c" "$work/copy.c"
  restore ""
  $timer fresh "$brisk_gen" --settings "$work/project.ini" --language c \
    --output "$out"
  restore "$work/kept/generated.c"
  $timer unedited "$brisk_gen" --settings "$work/project.ini" --language c \
    --output "$out"
  restore "$work/kept/edited.c"
  $timer merged "$brisk_gen" --settings "$work/added.ini" --language c \
    --output "$out"
  grep -q 'PORTB ^= 1;' "$out" && grep -q 'added();' "$out" ||
    { echo "the merged file lost a change" >&2; exit 1; }
}
for ((i = 0; i < runs; i++)); do pass run; done
for ((i = 0; i < 5; i++)); do pass peak_run; done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wall() { median <"$work/$1.wall"; }
peak() { median <"$work/$1.peak"; }
cp_wall=$(wall cp)
printf 'brisk-gen on a %d-byte C file, median of %d runs:\n' \
  "$(stat -c %s "$work/kept/generated.c")" "$runs"
printf '%-10s %10s %8s %10s\n' "" "wall (ms)" "x cp" "peak (KiB)"
for name in cp fresh unedited merged; do
  awk -v n="$name" -v w="$(wall "$name")" -v c="$cp_wall" -v p="$(peak "$name")" \
    'BEGIN { printf "%-10s %10.2f %8.2f %10d\n", n, w / 1000, w / c, p }'
done
fresh_ratio=$(awk -v w="$(wall fresh)" -v c="$cp_wall" 'BEGIN { print w / c }')
if awk -v r="$fresh_ratio" 'BEGIN { exit !(r > 2.5) }'; then
  echo "MISSED: a fresh generation above 2.5x cp"
  exit 1
fi
echo "target met: a fresh generation within 2.5x cp"
