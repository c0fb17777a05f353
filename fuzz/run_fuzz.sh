#!/bin/sh
# Builds the fuzzers with clang and runs them side by side for a while:
# the settings fuzzer over the settings file, the regeneration fuzzer over
# edited generated files.
#   fuzz/run_fuzz.sh [seconds]        (default 60)
# The build goes to build-fuzz/ (or $BRISK_FUZZ_BUILD). Each fuzzer works on
# a corpus in a temporary folder (the settings fuzzer on a copy of
# fuzz/corpus/), so the repository is not changed; inputs that crash one are
# kept in <build>/fuzz/artifacts/.
# Exits non-zero when a fuzzer finds a crash, after showing its output.
set -eu

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BRISK_FUZZ_BUILD:-$source_dir/build-fuzz}
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DBRISK_FUZZ=ON -DBUILD_TESTING=OFF -DBRISK_WITH_QT=OFF -DBRISK_WITH_TTY=OFF \
  -DBRISK_WITH_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target settings_fuzzer regenerate_fuzzer -j8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cp -R "$source_dir/fuzz/corpus" "$work/corpus"
mkdir -p "$work/regenerate_corpus" "$build_dir/fuzz/artifacts"

# fuzz NAME MAX_LEN CORPUS: runs one fuzzer in the background, its output
# to $work/NAME.log.
fuzz() {
  "$build_dir/fuzz/$1" -max_total_time="$seconds" -max_len="$2" \
    -artifact_prefix="$build_dir/fuzz/artifacts/$1-" "$3" \
    >"$work/$1.log" 2>&1
}

fuzz settings_fuzzer 65536 "$work/corpus" &
settings_pid=$!
fuzz regenerate_fuzzer 8192 "$work/regenerate_corpus" &
regenerate_pid=$!

status=0
for run in "settings_fuzzer $settings_pid" "regenerate_fuzzer $regenerate_pid"; do
  set -- $run
  if wait "$2"; then
    echo "$1: $(grep '^Done' "$work/$1.log" | tail -n 1)"
  else
    status=1
    echo "== $1 failed:"
    cat "$work/$1.log"
  fi
done
exit "$status"
