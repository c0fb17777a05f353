#!/usr/bin/env bash
# Whole-process time and peak memory of brisk-gen --simulate for a 1 s
# software timer at 4000 kHz, beside brisk-gen writing the same settings'
# assembler file to standard output (no simulation):
#   plain:     brisk-gen --language asm --output -
#   simulate:  brisk-gen --language asm --simulate (gpasm and gpsim included)
# for the timer at TMR0 rate 1:256 (15 overflows a call, the typical run)
# and at 1:2 (nested counters, 1953 overflows a call). Each figure is the
# median of RUNS runs: wall time from the start of the process to its end,
# and peak resident set size of the process tree's largest member
# (/usr/bin/time -f %M, which sees brisk-gen and waits for its children).
#
# Usage: bench/simulate/measure.sh [BUILD_DIR] [RUNS]   (defaults: build, 21)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-21}
brisk_gen="$build/tools/brisk-gen"
[[ -x "$brisk_gen" ]] || { echo "missing $brisk_gen (build it first)" >&2; exit 2; }
for tool in gpasm gpsim /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-simulate-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

printf '[Brisk]\nTMR00=secondTick\n' >"$work/ps7.ini"
printf '[Brisk]\nTMR00=secondTick\nPS=0\n' >"$work/ps0.ini"

now_us() { echo $(( $(date +%s%N) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure NAME ARGS...: appends "wall_us peak_kb" per run to $work/NAME.
measure() {
  local name=$1
  shift
  local i start end
  for ((i = 0; i < runs; i++)); do
    start=$(now_us)
    /usr/bin/time -f %M -o "$work/peak" "$brisk_gen" "$@" >/dev/null 2>&1 || {
      echo "brisk-gen $* failed" >&2
      exit 1
    }
    end=$(now_us)
    echo "$((end - start)) $(cat "$work/peak")" >>"$work/$name"
  done
}

report() {
  local name=$1 label=$2
  local wall peak
  wall=$(cut -d' ' -f1 "$work/$name" | median)
  peak=$(cut -d' ' -f2 "$work/$name" | median)
  awk -v label="$label" -v wall="$wall" -v peak="$peak" \
    'BEGIN { printf "%-44s %9.1f ms %8d KiB\n", label, wall / 1000, peak }' 
}

for ps in 7 0; do
  settings="$work/ps$ps.ini"
  measure "plain$ps" --settings "$settings" --language asm --output -
  measure "sim$ps" --settings "$settings" --language asm --simulate
done

echo "brisk-gen, 1 s timer at 4000 kHz, median of $runs runs (wall time, peak RSS):"
report plain7 "  --output - (1:256)"
report sim7 "  --simulate (1:256, 15 overflows a call)"
report plain0 "  --output - (1:2)"
report sim0 "  --simulate (1:2, 9 x 217 overflows a call)"
