#!/usr/bin/env bash
# Refreshes docs/screenshots/ from the end-to-end runs (every window of the program, taken
# in Xvfb with openbox). Needs a built program: bash scripts/test.sh or cmake --build build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/bin/memorato}
export SCREENSHOTS="$root/docs/screenshots"
for run in training readonly windows fehler editor zugang schriften lernstand; do
    bash "$root/tests/e2e/${run}_e2e.sh" "$bin"
done
