#!/usr/bin/env bash
# Whole-process start-up, exit and peak memory of brisk beside the smallest
# Qt 6 Widgets program that shows one dialog (minimal_dialog), both on the
# same virtual X server (Xvfb):
#   start-up: from the start of the process until its first window is
#             mapped (polled with xdotool search),
#   exit:     from Escape on that window (Exit on brisk's Start page) until
#             the process has ended,
#   memory:   peak resident set size (/usr/bin/time -f %M).
# Each figure is the median of RUNS runs. Targets: brisk's start-up and peak
# memory at most 1.25 times the minimal program's. Exits with 1 when a target
# is missed.
#
# Usage: bench/startup/measure.sh [BUILD_DIR] [RUNS]   (defaults: build, 21)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/testing/xvfb.sh"
build=${1:-$root/build}
runs=${2:-21}
brisk="$build/frontends/main/brisk"
minimal="$build/bench/startup/minimal_dialog"
for program in "$brisk" "$minimal"; do
  [[ -x "$program" ]] || { echo "missing $program (build it first)" >&2; exit 2; }
done
for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-startup.XXXXXX")
xvfb_pid=
run_pid=
cleanup() {
  [[ -n "$run_pid" ]] && kill "$run_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server keeps its state between clients, as a desktop with
# other clients does, so no run waits for a server reset.
start_xvfb "$work" 1280x800x24 -noreset || exit 2
export XDG_CONFIG_HOME="$work/config"  # brisk's settings stay in here

now_us() { echo $(( $(date +%s%N) / 1000 )); }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure_once NAME WINDOW_TITLE PROGRAM: appends one line "start_us exit_us
# peak_kb" to $work/NAME.
measure_once() {
  local name=$1 title=$2 program=$3
  local t0 t1 t2 t3 deadline window=
  t0=$(now_us)
  /usr/bin/time -f %M -o "$work/mem" "$program" >>"$work/$name.log" 2>&1 &
  run_pid=$!
  deadline=$((SECONDS + 20))
  until window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
    ((SECONDS < deadline)) || { echo "$name: no window" >&2; cat "$work/$name.log" >&2; exit 1; }
  done
  t1=$(now_us)
  # Escape must reach the window (there is no window manager to focus it).
  timeout 10 xdotool windowfocus --sync "$window" ||
    { echo "$name: no focus" >&2; exit 1; }
  t2=$(now_us)
  xdotool key Escape
  wait "$run_pid"
  t3=$(now_us)
  run_pid=
  echo "$((t1 - t0)) $((t3 - t2)) $(tail -n1 "$work/mem")" >>"$work/$name"
}

# The two programs take turns, so that a change in the machine's load
# falls on both alike.
: >"$work/minimal"
: >"$work/brisk"
for ((i = 0; i < runs; ++i)); do
  measure_once minimal "Minimal Dialog" "$minimal"
  measure_once brisk "Start Gode Generator" "$brisk"
done

report() {
  local column=$1
  awk -v c="$column" '{ print $c }' "$work/$2" | median
}
printf '%-10s %14s %14s %14s\n' "" "start-up (ms)" "exit (ms)" "peak RSS (MB)"
for name in minimal brisk; do
  printf '%-10s %14.1f %14.1f %14.1f\n' "$name" \
    "$(echo "$(report 1 "$name") / 1000" | bc -l)" \
    "$(echo "$(report 2 "$name") / 1000" | bc -l)" \
    "$(echo "$(report 3 "$name") / 1024" | bc -l)"
done

start_ratio=$(echo "$(report 1 brisk) / $(report 1 minimal)" | bc -l)
memory_ratio=$(echo "$(report 3 brisk) / $(report 3 minimal)" | bc -l)
exit_ratio=$(echo "$(report 2 brisk) / $(report 2 minimal)" | bc -l)
printf 'medians of %d runs: start-up %.2fx, exit %.2fx, peak memory %.2fx the minimal program\n' \
  "$runs" "$start_ratio" "$exit_ratio" "$memory_ratio"
status=0
if (($(echo "$start_ratio > 1.25" | bc -l))); then
  echo "MISSED: start-up above 1.25x"
  status=1
fi
if (($(echo "$memory_ratio > 1.25" | bc -l))); then
  echo "MISSED: peak memory above 1.25x"
  status=1
fi
((status == 0)) && echo "targets met"
exit "$status"
