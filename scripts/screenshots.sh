#!/usr/bin/env bash
# Refreshes the README's pictures docs/load-page.png, docs/setup-page.png, docs/guide.png and
# docs/view-*.png. A small program drives the real pages as a student would (double-clicks
# examples/and.net, goes on, starts training with the defaults) on a virtual display and saves
# each page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target talverwick-page-shots talverwick-view-shots --parallel "$(nproc)"
mkdir -p "$root/docs"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR \
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
  "$build/pages/setup/talverwick-page-shots" "$root/examples" "$root/docs"
# The network view after training: the and line, xor's line that cannot separate it, the
# Gaussian band of exactly one of three, and the digits' weights as pictures.
shot() {
  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR \
    xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
    "$build/pages/view/talverwick-view-shots" "$root/examples/$1" "$2" "$3" "$root/docs/$4" "${@:5}"
}
shot and.net Delta 200 view-and.png 4
shot xor.net Delta 7 view-xor.png 2
shot exactly_one_of_three.net Orvane 2000 view-band.png 2
shot digits.net Gradient 30 view-digits.png 1 fields
