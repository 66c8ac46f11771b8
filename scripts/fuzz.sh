#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang into build-fuzz/ (or $TALVERWICK_FUZZ_BUILD_DIR)
# and runs each for a bounded time ($TALVERWICK_FUZZ_SECONDS, 60 by default) on a copy of the
# seed corpus in a temporary folder; the source tree is never written. Exits non-zero when any
# target finds a crash, a leak, undefined behaviour, a hang or memory beyond its cap, and names
# the saved input that shows it (the temporary folder is then kept).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${TALVERWICK_FUZZ_SECONDS:-60}
targets=(training_set_fuzzer training_header_fuzzer box_number_fuzzer network_file_fuzzer)

work=$(mktemp -d "${TMPDIR:-/tmp}/talverwick-fuzz.XXXXXX")
if ! { cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"; } \
       >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  echo "fuzz.sh: the fuzz build failed (last 60 lines above; log in $work/build.log)" >&2
  exit 1
fi

# Seeds: the examples, the hand-made files in fuzz/seeds, and one item longer than the reader
# takes (made here to keep the committed seeds small).
seed_training() {
  cp "$root"/examples/*.net "$root"/fuzz/seeds/training/* "$1"/
  { printf '1 0 1 1 '; head -c 5000 /dev/zero | tr '\0' 7; printf ' 1\n'; } >"$1/long_item.net"
}
seed_network() {
  cp "$root"/fuzz/seeds/network/* "$1"/
}
seed_box() {
  cp "$root"/fuzz/seeds/box/* "$1"/
}

# Leaks are findings, except inside system libraries (see fuzz/lsan.supp).
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run TARGET SEEDER DICTIONARY MAX_LEN
run() {
  local dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/findings"
  "$2" "$dir/corpus"
  if "$build/$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -malloc_limit_mb=64 -max_len="$4" -dict="$root/fuzz/$3" \
       -artifact_prefix="$dir/findings/" "$dir/corpus" >"$dir/fuzz.log" 2>&1 &&
     [ -z "$(ls -A "$dir/findings")" ]; then
    echo "fuzz.sh: $1: no finding ($(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$dir/fuzz.log"))"
    return 0
  fi
  tail -n 40 "$dir/fuzz.log" >&2
  echo "fuzz.sh: $1 FOUND A FAULT; full log: $dir/fuzz.log" >&2
  for input in "$dir"/findings/*; do
    [ -e "$input" ] && echo "fuzz.sh: $1: failing input saved as $input" >&2
  done
  return 1
}

status=0
run training_set_fuzzer seed_training training.dict 16384 || status=1
run training_header_fuzzer seed_training training.dict 16384 || status=1
run box_number_fuzzer seed_box box.dict 16384 || status=1
run network_file_fuzzer seed_network network.dict 16384 || status=1
if [ "$status" -eq 0 ]; then
  rm -rf "$work"
else
  echo "fuzz.sh: findings kept in $work; rerun one with: $build/<target> <input>" >&2
fi
exit "$status"
