#!/usr/bin/env bash
# brisk-gen and the merge engine module: a copy of brisk-gen in a folder of
# its own, without the module beside it or in the private library folder,
# generates and regenerates what needs no merge without ever opening the
# module (the dynamic loader's log names neither it nor libgit2); a run that
# needs a merge or a diff ends with status 4, names the paths looked at and
# leaves the file as it was; a file there that the loader refuses is named
# with the loader's reason; with the module in the private library folder,
# relative to the program, the merge runs.
#
# Usage: merge_engine_test.sh BRISK_GEN ENGINE ENGINE_DIR
#   ENGINE_DIR: the private library folder relative to the program's folder
set -euo pipefail

brisk_gen=$1
engine=$2
engine_dir=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/brisk-engine.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$work/prefix/bin" "$work/home"
program=$work/prefix/bin/brisk-gen
cp "$brisk_gen" "$program"
private=$(realpath -m "$work/prefix/bin/$engine_dir")
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$@"; }

printf '[Brisk]\nUseTask=1\nTSK00=readKeys\n' >"$work/one.ini"
printf '[Brisk]\nUseTask=1\nTSK00=readKeys\nTSK01=beep\n' >"$work/two.ini"
out=$work/main.c
gen() { run ${debug:+env LD_DEBUG=files} "$program" --language c --output "$out" "$@"; }

# No merge: no module, never looked for.
for what in fresh unchanged; do
  if ! log=$(debug=1 gen --settings "$work/one.ini" 2>&1); then
    fail "the $what generation exited with $?: $log"
  fi
  grep -q 'file=.*brisk-merge-engine\|file=libgit2' <<<"$log" &&
    fail "the $what generation opened the merge engine"
  grep -q 'file=libc.so' <<<"$log" || fail "the loader's log is missing"
done

# A line of the user's, and a task more: a merge.
awk '{ print } /^void main\( void \)/ { getline; print; print "\tmine();\r" }' \
  "$out" >"$work/edited.c"
cp "$work/edited.c" "$out"
missing="brisk-merge-engine.so is missing: looked for $work/prefix/bin/brisk-merge-engine.so, $private/brisk-merge-engine.so"
for args in "" "--check" "--diff"; do
  set +e
  # shellcheck disable=SC2086
  gen --settings "$work/two.ini" $args >"$work/stdout" 2>"$work/stderr"
  status=$?
  set -e
  [[ $status == 4 ]] || fail "a merge ${args:-written} without the engine exited with $status, not 4"
  grep -qF "$missing" "$work/stderr" ||
    fail "${args:-the write} did not name the paths looked at: $(cat "$work/stderr")"
  cmp -s "$out" "$work/edited.c" || fail "${args:-the write} changed the file"
done

# A file the loader refuses, named with its reason.
mkdir -p "$private"
echo "not a shared object" >"$private/brisk-merge-engine.so"
set +e
gen --settings "$work/two.ini" 2>"$work/stderr"
status=$?
set -e
[[ $status == 4 ]] || fail "a refused engine exited with $status, not 4"
grep -qF "cannot load $private/brisk-merge-engine.so: " "$work/stderr" ||
  fail "the refused engine was not named with the reason: $(cat "$work/stderr")"
cmp -s "$out" "$work/edited.c" || fail "a refused engine changed the file"

# The engine in the private library folder: the merge runs.
cp "$engine" "$private/brisk-merge-engine.so"
if ! gen --settings "$work/two.ini" 2>"$work/stderr"; then
  fail "the merge with the engine installed exited with $?: $(cat "$work/stderr")"
fi
grep -q 'mine();' "$out" && grep -q 'beep();' "$out" ||
  fail "the merge lost the user's line or the new task"

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "PASS: the merge engine is opened only to merge, and found relative to the program"
