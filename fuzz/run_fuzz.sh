#!/bin/sh
# Builds the settings fuzzer with clang and runs it for a while.
#   fuzz/run_fuzz.sh [seconds]        (default 60)
# The build goes to build-fuzz/ (or $BRISK_FUZZ_BUILD). The fuzzer works on a
# copy of fuzz/corpus/ in a temporary folder, so the repository is not
# changed; inputs that crash it are kept in <build>/fuzz/artifacts/.
# Exits non-zero when the fuzzer finds a crash.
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
cmake --build "$build_dir" --target settings_fuzzer -j8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cp -R "$source_dir/fuzz/corpus" "$work/corpus"
mkdir -p "$build_dir/fuzz/artifacts"

status=0
"$build_dir/fuzz/settings_fuzzer" -max_total_time="$seconds" \
  -max_len=65536 -artifact_prefix="$build_dir/fuzz/artifacts/" \
  "$work/corpus" || status=$?
exit "$status"
