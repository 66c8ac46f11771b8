#!/usr/bin/env bash
# Refreshes the README's pictures docs/load-page.png, docs/setup-page.png and docs/guide.png. A small program
# drives the real pages as a student would (double-clicks examples/and.net, goes on, starts
# training with the defaults) on a virtual display and saves each page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target talverwick-page-shots --parallel "$(nproc)"
mkdir -p "$root/docs"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR \
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
  "$build/pages/setup/talverwick-page-shots" "$root/examples" "$root/docs"
