#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
bash "$root/scripts/sanitize.sh"
# The reader, the header check and the box-number parsing under libFuzzer, about a minute each.
bash "$root/scripts/fuzz.sh"
