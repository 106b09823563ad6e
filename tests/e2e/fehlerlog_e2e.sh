#!/usr/bin/env bash
# Two Memorato instances in one folder and another program appending to the same mistakes
# log at once. The log starts as a large Windows-1252 log with umlauts and the question
# holds letters Windows-1252 lacks: no entry is lost, the old lines keep their bytes, and
# every line reads right line by line (valid UTF-8 as UTF-8, any other as Windows-1252).
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

FRAGE=$'\u0141\u00f3d\u017a liegt in Polen'
{
    printf 'Fragen\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$FRAGE"; done
} >"$WORK/cwd/Daten.Txt"
python3 -c 'import sys; open(sys.argv[1], "wb").write(b"Richtig:Gr\xfc\xdfe aus K\xf6ln\r\n" * 500000)' \
    "$WORK/cwd/Fehler.Txt"
cp "$WORK/cwd/Fehler.Txt" "$WORK/vorher.txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"
RUNDEN=4

# Gives the focus to window $2 of process $1 and presses Enter there.
enter_in() {
    local id
    id=$(wait_window "$2" "$1") || exit 1
    activate "$id"
    key Return
    wait_gone "$2" "$1"
}

wrong_answer() {  # $1 pid, $2 answer
    enter_in "$1" "$MERKEN"
    activate "$(wait_window "$MAIN" "$1")"
    key ctrl+a BackSpace
    type_text "$2"
    key Return
    enter_in "$1" "Memorato"
}

# Each instance with settings of its own, so that their windows lie side by side.
mkdir -p "$WORK/appdata1" "$WORK/appdata2"
printf '[Memorato]\r\nForm_Links= 150\r\nForm_Oben= 1500\r\n' >"$WORK/appdata1/Ranova16.ini"
printf '[Memorato]\r\nForm_Links= 9900\r\nForm_Oben= 1500\r\n' >"$WORK/appdata2/Ranova16.ini"
(cd "$WORK/cwd" && APPDATA="$WORK/appdata1" exec "$WORK/prog/memorato" >"$WORK/app1.log" 2>&1) &
EINS=$!
(cd "$WORK/cwd" && APPDATA="$WORK/appdata2" exec "$WORK/prog/memorato" >"$WORK/app2.log" 2>&1) &
ZWEI=$!
APP_PID=$EINS
trap 'kill "$EINS" "$ZWEI" "${ROH:-}" 2>/dev/null || true; e2e_teardown' EXIT
wait_window "$MERKEN" "$EINS" >/dev/null
wait_window "$MERKEN" "$ZWEI" >/dev/null

# The plain appender: its own lines under the log's lock, as fast as it can, meanwhile.
(
    i=0
    while [ ! -e "$WORK/halt" ]; do
        flock "$WORK/cwd/Fehler.Txt" printf 'Falsch :roh-%d\r\nRichtig:roh\r\n' "$i" >>"$WORK/cwd/Fehler.Txt"
        i=$((i + 1))
    done
    echo "$i" >"$WORK/roh.count"
) &
ROH=$!

for r in $(seq "$RUNDEN"); do
    echo "round $r"; wrong_answer "$EINS" "eins $r"
    wrong_answer "$ZWEI" "zwei $r"
done
touch "$WORK/halt"
wait "$ROH"
ROH=""

for pid in "$EINS" "$ZWEI"; do
    enter_in "$pid" "$MERKEN"
    activate "$(wait_window "$MAIN" "$pid")"; key F12
done
for pid in "$EINS" "$ZWEI"; do
    for _ in $(seq $((E2E_TIMEOUT * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "instance $pid did not end"
    wait "$pid" || fail "instance $pid ended with status $?"
done
APP_PID=""

python3 - "$WORK/vorher.txt" "$WORK/cwd/Fehler.Txt" "$(cat "$WORK/roh.count")" "$RUNDEN" "$FRAGE" <<'PY' || fail "mistakes log"
import collections, re, sys
vorher = open(sys.argv[1], "rb").read()
log = open(sys.argv[2], "rb").read()
roh, runden, frage = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
assert log.startswith(vorher), "the old lines were changed"
def lesen(zeile):
    try:
        return zeile.decode("utf-8")
    except UnicodeDecodeError:
        return zeile.decode("cp1252")
zeilen = [lesen(z) for z in log[len(vorher):].split(b"\r\n")]
assert zeilen[-1] == "", "no line end at the end"
zeilen = zeilen[:-1]
gezaehlt = collections.Counter()
i = 0
while i < len(zeilen):
    z = zeilen[i]
    if z.startswith("Das waren die "):
        assert re.fullmatch(r"Das waren die \d+  Fragen vom .+", z), z
        assert zeilen[i + 1] == "", "no empty line after the summary"
        gezaehlt["Abschluss"] += 1
        i += 2
        continue
    assert z.startswith("Falsch :"), z
    richtig = zeilen[i + 1]
    if z.startswith("Falsch :roh-"):
        assert richtig == "Richtig:roh", richtig
    else:
        assert richtig == "Richtig:" + frage, "misread: " + repr(richtig)
    gezaehlt[z[8:]] += 1
    i += 2
erwartet = {"Abschluss": 2}
erwartet.update({"roh-%d" % n: 1 for n in range(roh)})
for r in range(1, runden + 1):
    erwartet["eins %d" % r] = 1
    erwartet["zwei %d" % r] = 1
fehlt = {k: v for k, v in erwartet.items() if gezaehlt[k] != v}
zuviel = set(gezaehlt) - set(erwartet)
assert not fehlt and not zuviel, "lost or doubled: %r %r" % (fehlt, zuviel)
print("mistakes log: %d entries of Memorato, %d plain ones, none lost" % (2 * runden, roh))
PY
echo "e2e mistakes log: ok"
