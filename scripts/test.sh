#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite, the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the two fuzzers
# (the settings file, regeneration) side by side for about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test

jobs=$(nproc)
werror=()
if [[ -n "${CI:-}" ]]; then
  werror=(-DBRISK_WERROR=ON)
fi

echo "== Build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "${werror[@]}" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 600)

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRISK_SANITIZE=ON -DBUILD_TESTING=ON \
  -DBRISK_WITH_BENCH=OFF "${werror[@]}" >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 900)

echo "== Fuzz the settings file and regeneration"
fuzz/run_fuzz.sh "${BRISK_FUZZ_SECONDS:-60}"

echo "== All tests passed"
