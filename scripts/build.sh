#!/usr/bin/env bash
# Configures and builds the project, benchmarks included, into build/ (or $TALVERWICK_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVERWICK_BUILD_BENCHMARKS=ON "$@" >/dev/null
else
  cmake -S "$root" -B "$build" -DTALVERWICK_BUILD_BENCHMARKS=ON "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
