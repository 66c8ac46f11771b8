#!/usr/bin/env bash
# Installs what is missing, builds, and starts the trainer in examples/, so the load page
# lists the sample training files at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); run it on a virtual one with: xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
cd "$root/examples"
exec "$build/app/talverwick-lite"
