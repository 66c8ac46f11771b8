#!/usr/bin/env bash
# Installs what is missing, builds, runs every test and checks the Debian package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
# The Debian package, built and checked by apt, dpkg and the desktop's validators.
bash "$root/scripts/package-check.sh"
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
bash "$root/scripts/sanitize.sh"
# The training-file reader, its header check, the network-file reader and the box-number parsing
# under libFuzzer, about a minute each.
bash "$root/scripts/fuzz.sh"
