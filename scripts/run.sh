#!/usr/bin/env bash
# Builds Memorato and starts it on the shipped sample question file.
# The working folder run/ keeps the question file and the mistakes log between starts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target memorato

mkdir -p "$root/run"
[ -f "$root/run/Daten.Txt" ] || cp "$root/data/Daten.Txt" "$root/run/Daten.Txt"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt). Memorato braucht eine grafische Sitzung." >&2
  exit 1
fi
cd "$root/run"
exec "$root/build/bin/memorato" "$@"
