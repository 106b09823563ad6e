#!/usr/bin/env bash
# The disk of the working folder (a small tmpfs) fills up while the program appends a wrong
# answer to the mistakes log: a box says in German that the log cannot be written and why,
# the log keeps every byte (the part of the entry that fitted is taken back), the training
# goes on, and once there is room again the next wrong answer and the summary are logged.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup
a11y_setup

if ! mount -t tmpfs -o size=512k tmpfs "$WORK/cwd" 2>/dev/null; then
    echo "SKIP full disk: needs the right to mount a tmpfs"
    exit 0
fi
trap 'a11y_teardown; umount "$WORK/cwd" 2>/dev/null || true; e2e_teardown' EXIT

TEXT="Ein Spatz in der Hand"
{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$TEXT"; done
} >"$WORK/cwd/Daten.Txt"
# A log that leaves 10 bytes in its last page: "Falsch :" and two letters fit, no more.
python3 -c 'import sys
eintrag, n = b"Falsch :T\xfcr\r\nRichtig:Tor\r\n", 40 * 4096 - 10
anzahl = (n - 100) // len(eintrag)
rest = n - anzahl * len(eintrag)
open(sys.argv[1], "wb").write(eintrag * anzahl + b"Notiz " + b"x" * (rest - 8) + b"\r\n")' \
    "$WORK/cwd/Fehler.Txt"
cp "$WORK/cwd/Fehler.Txt" "$WORK/vorher.txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"
e2e_start
wait_window "$MERKEN" >/dev/null
# What is left of the disk is filled once the program has started.
dd if=/dev/zero of="$WORK/cwd/fuellung" bs=4096 2>/dev/null || true

wrong_answer() {
    focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
    focus_window "$MAIN"
    key ctrl+a BackSpace; type_text "$1"; key Return
}

wrong_answer "falsch geraten"
for _ in $(seq 50); do
    atspi fenster "Memorato" >"$WORK/box.txt" 2>/dev/null &&
        grep -qF "Das Fehlerprotokoll kann nicht geschrieben werden." "$WORK/box.txt" && break
    sleep 0.2
done
grep -qF "Das Fehlerprotokoll kann nicht geschrieben werden." "$WORK/box.txt" ||
    { sed 's/^/  read: /' "$WORK/box.txt" >&2; fail "no box about the mistakes log"; }
grep -qF "Datenträger voll" "$WORK/box.txt" ||
    { sed 's/^/  read: /' "$WORK/box.txt" >&2; fail "the box does not say the disk is full"; }
focus_window "Memorato"; shot fehlerlog_voll; key Return
cmp -s "$WORK/cwd/Fehler.Txt" "$WORK/vorher.txt" || fail "the full disk changed the log"

# The wrong-answer window, then the same text again: the training goes on.
focus_window "Memorato"; key Return; wait_gone "Memorato"
rm "$WORK/cwd/fuellung"
wrong_answer "wieder falsch"
focus_window "Memorato"; key Return; wait_gone "Memorato"
end_with_f12

python3 - "$WORK/vorher.txt" "$WORK/cwd/Fehler.Txt" "$TEXT" <<'EOF' || fail "the log after the run"
import re, sys
vorher, nachher, text = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
assert nachher.startswith(vorher), "old lines changed"
rest = nachher[len(vorher):].decode("cp1252")
muster = "Falsch :wieder falsch\r\nRichtig:%s\r\nDas waren die [0-9]+  Fragen vom [^\r]+\r\n\r\n" % text
assert re.fullmatch(muster, rest), repr(rest)
EOF
echo "e2e full disk under the mistakes log: ok"
