#!/usr/bin/env bash
# Builds the Debian package in the build folder (build/ or $TALVERWICK_BUILD_DIR, built before)
# and checks it the way Debian meets it: apt accepts it, its Depends field names the Qt
# libraries the programs link, the unpacked batch trainer trains on the unpacked example, and
# desktop-file-validate, appstreamcli and lintian accept what it installs. Needs root (apt's
# simulated install of a local package); skipped otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_BUILD_DIR:-$root/build}
app_id=invalid.talverwick_lite.TalverwickLite

if [ "$(id -u)" -ne 0 ]; then
  echo "package-check.sh: SKIPPED: the package check needs root (apt-get install --simulate of a local package)"
  exit 0
fi
fail() {
  echo "package-check.sh: FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/talverwick-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The package.
rm -f "$build"/talverwick-lite_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/talverwick-lite_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
echo "package-check.sh: built $(basename "$deb")"

# apt would install it.
(cd "$build" && apt-get install --simulate "./$(basename "$deb")") >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install --simulate"; }
grep -q '^Inst talverwick-lite ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt would not install talverwick-lite"; }

# Its Depends field names the package of every Qt library the programs link (their NEEDED
# entries), and the platform plugins.
depends=$(dpkg-deb -f "$deb" Depends)
echo "package-check.sh: Depends: $depends"
[[ ", $depends," == *", qt6-qpa-plugins,"* ]] || fail "Depends does not name qt6-qpa-plugins"
qt_libraries=0
for program in "$build/app/talverwick-lite" "$build/tools/batch/talverwick-batch"; do
  for library in $(objdump -p "$program" | awk '$1 == "NEEDED" && $2 ~ /^libQt6/ {print $2}'); do
    package=$(dpkg -S "*/$library" 2>/dev/null | head -n 1 | cut -d: -f1) ||
      fail "no package holds $library"
    [ -n "$package" ] || fail "no package holds $library"
    qt_libraries=$((qt_libraries + 1))
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
      fail "Depends does not name $package, which holds $library linked by $(basename "$program")"
  done
done
[ "$qt_libraries" -gt 0 ] || fail "the programs link no Qt library: the check of Depends saw nothing"

# Unpacked, the batch trainer trains on the example installed beside it.
dpkg-deb -x "$deb" "$work/root"
out=$("$work/root/usr/bin/talverwick-batch" "$work/root/usr/share/talverwick-lite/examples/and.net" \
        --order file --seed 1) || fail "the unpacked talverwick-batch failed"
[[ "$out" == *"final epoch "*" sse 0 hits 4 misses 0" ]] || fail "unexpected run: $out"
"$work/root/usr/bin/talverwick-batch" --version | grep -qx "talverwick-batch $version" ||
  fail "the unpacked talverwick-batch does not print version $version"

# The ecosystem's validators.
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" >"$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log" >&2; fail "desktop-file-validate"; }
if grep -E '(error|warning):' "$work/desktop.log" >&2; then fail "desktop-file-validate reported the lines above"; fi
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
if grep -E '^[EW]: ' "$work/appstream.log" >&2; then fail "appstreamcli reported the lines above"; fi
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
if [ -s "$work/lintian.log" ]; then
  echo "package-check.sh: lintian says (no errors):"
  sed 's/^/  /' "$work/lintian.log"
fi
echo "package-check.sh: $(basename "$deb") passed apt, Depends, the unpacked run, desktop-file-validate, appstreamcli and lintian"
