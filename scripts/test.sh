#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the sanitizer build, and the
# fuzz stage. Any failure fails the command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$root/scripts/deps.sh"

stage() { printf '\n=== %s ===\n' "$*"; }

stage "source format"
bash "$root/scripts/format_check.sh"

stage "build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build"

stage "tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

stage "Debian packages"
bash "$root/scripts/package_test.sh" "$root/build"

stage "sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DMEMORATO_SANITIZE=ON -DMEMORATO_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

if [ -x "$root/scripts/fuzz.sh" ]; then
  stage "fuzzing"
  bash "$root/scripts/fuzz.sh"
fi
