#!/usr/bin/env bash
# Builds the whole project and its tests a second time, with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-asan/ (or $TALVERWICK_ASAN_BUILD_DIR), and runs every
# test there. The first sanitizer report in a test ends that test with a failure; leaks count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVERWICK_ASAN_BUILD_DIR:-$root/build-asan}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# -O1 -g: readable stacks, asserts kept, and a quicker build than -O2.
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitize" \
         -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
         -DTALVERWICK_BUILD_GUI=ON -DTALVERWICK_BUILD_BENCHMARKS=OFF &&
       cmake --build "$build" --parallel "$(nproc)"; } >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "sanitize.sh: the sanitizer build failed (the last 60 lines of its log are above)" >&2
  exit 1
fi

# Leaks are errors, except the few inside system libraries listed (with reasons) in the file.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
