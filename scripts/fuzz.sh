#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS (30 by
# default): the printer library in build-fuzz, the text encodings in build-fuzz-text. A
# finding fails the command; its input is kept in the build folder's findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-30}

build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
  cmake --build "$2"
  mkdir -p "$2/corpus" "$2/findings"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

out=$root/build-fuzz
build "$root/tests/printlib/fuzz" "$out"
"$out/pagino_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/" \
    "$out/corpus" "$root/tests/printlib/fuzz/seeds"

text=$root/build-fuzz-text
build "$root/tests/platform/fuzz" "$text"
"$text/text_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$text/findings/" \
    "$text/corpus" "$root/tests/platform/fuzz/seeds"
