#!/usr/bin/env bash
# Builds the fuzz target of the printer library with clang and libFuzzer in build-fuzz and
# runs it for a minute (FUZZ_SECONDS). A finding fails the command; its input is kept in
# build-fuzz/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-fuzz
seconds=${FUZZ_SECONDS:-60}

cmake -S "$root/tests/printlib/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$out"

mkdir -p "$out/corpus" "$out/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp:print_suppressions=0
"$out/pagino_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/" \
    "$out/corpus" "$root/tests/printlib/fuzz/seeds"
