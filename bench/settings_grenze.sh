#!/bin/bash
# The largest settings file the engine accepts (platform::kMaxProfileFileSize, 1 MiB), beside
# a small one, in one run: the real program's time to its first window and its peak memory
# there, in a real X server; and PAGINO's calls on a WIN.INI of the same size beside a small
# WIN.INI. Usage: bench/settings_grenze.sh [build folder] [repetitions]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
RUNDEN=${2:-5}
MEMORATO_BIN="$BUILD/bin/memorato"
. "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup
GROESSE=1048576

# Sections of a program family with keys of ordinary length, filled up to exactly $2 bytes.
ini_datei() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
ziel, groesse, kopf = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode().decode('unicode_escape')
daten = bytearray(kopf.encode('latin-1'))
s = 0
while True:
    abschnitt = b"[Programm%d]\r\n" % s + b"".join(
        b"Schluessel%d=Wert %d/%d mit etwas Text\r\n" % (k, s, k) for k in range(25))
    if len(daten) + len(abschnitt) > groesse - 100:
        break
    daten += abschnitt
    s += 1
daten += b"[Rest]\r\nFuellung=" + b"x" * (groesse - len(daten) - 2 - len(b"[Rest]\r\nFuellung=")) + b"\r\n"
assert len(daten) == groesse
open(ziel, "wb").write(daten)
PY
}

printf 'Kopfzeile\r\n' >"$WORK/cwd/Daten.Txt"
for i in $(seq 2 60); do printf 'Eine Zeile zum Merken %d\r\n' "$i" >>"$WORK/cwd/Daten.Txt"; done

# Milliseconds from the start to the first visible window of the program, and its peak
# resident memory in MB at that moment.
ein_start() {
    local anfang ende id=""
    anfang=$(date +%s%N)
    (cd "$WORK/cwd" && exec "$WORK/prog/memorato" >"$WORK/app.log" 2>&1) &
    APP_PID=$!
    for _ in $(seq 6000); do
        id=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.005
    done
    ende=$(date +%s%N)
    [ -n "$id" ] || fail "no window within 30 s"
    local hwm
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$APP_PID/status")
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
    echo "$(((ende - anfang) / 1000000)) $((hwm / 1024))"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

messen() {
    local art=$1 zeiten="" speicher=""
    for _ in $(seq "$RUNDEN"); do
        if [ "$art" = gross ]; then
            ini_datei "$APPDATA/Ranova16.ini" "$GROESSE" '[Memorato]\r\nTitelAus=1\r\n'
        else
            printf '[Memorato]\r\nTitelAus=1\r\n' >"$APPDATA/Ranova16.ini"
        fi
        read -r ms mb < <(ein_start)
        zeiten+="$ms"$'\n'
        speicher+="$mb"$'\n'
    done
    echo "$(printf '%s' "$zeiten" | median) $(printf '%s' "$speicher" | median)"
}

read -r gross_ms gross_mb < <(messen gross)
read -r klein_ms klein_mb < <(messen klein)
echo "First window, median of $RUNDEN starts (Ranova16.ini rewritten before each):"
printf '  %-36s %6s ms %6s MB\n' "Ranova16.ini of $GROESSE bytes" "$gross_ms" "$gross_mb"
printf '  %-36s %6s ms %6s MB\n' "Ranova16.ini of 27 bytes" "$klein_ms" "$klein_mb"
LC_ALL=C awk -v g="$gross_ms" -v k="$klein_ms" 'BEGIN {printf "  factor (large / small): %.2fx\n", g / k}'

# PAGINO on WIN.INI: the default printer of the reference driver, the rest of the file
# filled to the cap; each call reads WIN.INI anew.
cp "$BUILD/lib/PAGIREF.DRV" "$WINDIR/SYSTEM/" 2>/dev/null || { mkdir -p "$WINDIR/SYSTEM"; cp "$BUILD/lib/PAGIREF.DRV" "$WINDIR/SYSTEM/"; }
pagino() {
    python3 - "$BUILD/lib/libpagino.so" <<'PY'
import ctypes, sys, time
lib = ctypes.CDLL(sys.argv[1])
def zeit(name, aufruf):
    best = None
    for _ in range(5):
        a = time.perf_counter(); aufruf(); d = time.perf_counter() - a
        best = d if best is None or d < best else best
    print("%s=%.1f" % (name, best * 1000))
puffer = ctypes.create_string_buffer(4096)
caps = (ctypes.c_int16 * 64)()
zeit("GETPRTR", lambda: lib.GETPRTR(puffer))
zeit("GETPORT", lambda: lib.GETPORT(puffer))
zeit("PRTRCAP", lambda: lib.PRTRCAP(caps))
zeit("PRTRS", lambda: lib.PRTRS(puffer))
zeit("PAGINO", lambda: lib.PAGINO(0, 1, 0, 0))
PY
}
kopf='[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n[devices]\r\nLaser=PAGIREF,LPT1:\r\n'
ini_datei "$WINDIR/WIN.INI" "$GROESSE" "$kopf"
gross=$(pagino)
printf '[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n[devices]\r\nLaser=PAGIREF,LPT1:\r\n' >"$WINDIR/WIN.INI"
klein=$(pagino)
echo "PAGINO calls, best of 5 (ms): WIN.INI of $GROESSE bytes / of 71 bytes"
paste -d' ' <(echo "$gross" | tr '=' ' ') <(echo "$klein" | cut -d= -f2) |
    LC_ALL=C awk '{printf "  %-8s %8.1f %8.1f\n", $1, $2, $3}'
