#!/usr/bin/env bash
# Builds the wizard and starts it: in windows on a desktop, in the terminal
# where no display can be opened.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target brisk brisk-gen
exec build/frontends/main/brisk "$@"
