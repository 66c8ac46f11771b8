#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: when everything is already there it prints nothing and changes nothing.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev llvm-14
  # Qt 6 (Charts needs the OpenGL dev package named explicitly without recommends)
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libfann-dev
  # the results workbook (.xlsx) and the independent reader its tests use
  libxlsxwriter-dev zlib1g-dev python3-openpyxl
  # running without a display, screenshots, printing checks
  xvfb xauth x11-utils imagemagick poppler-utils locales
  cups printer-driver-cups-pdf
  # fonts the pages ask for (Arial and Courier metric-compatible)
  fonts-liberation fonts-dejavu-core
  # the Debian package and the checks of what it installs (scripts/package-check.sh)
  dpkg-dev file desktop-file-utils appstream lintian shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

# The workbook tests run under a German (decimal-comma) locale.
need_locale=
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then need_locale=1; fi
[ ${#missing[@]} -eq 0 ] && [ -z "$need_locale" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Missing packages: ${missing[*]:-none}${need_locale:+, the de_DE.UTF-8 locale}; run this script as root to install them." >&2
    exit 1
  fi
else
  SUDO=
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ -n "$need_locale" ]; then
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
