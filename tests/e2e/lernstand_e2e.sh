#!/usr/bin/env bash
# The learning progress in a real X server, read as a screen reader reads it: one run with
# three wrong answers, then "Lernstand..." shows that run with its 3 mistakes (totals over
# AT-SPI, the table of runs saved as CSV through the file dialog), and "Fehler üben" asks
# exactly those three texts, each until it is answered right, then gives the result.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup
a11y_setup

TEXTE=("Der Hund bellt laut" "Die Katze schlaeft gern" "Grosse Baeume wachsen langsam")
{
    printf 'Fragen zum Test\r\n'
    for t in "${TEXTE[@]}"; do printf '%s\r\n' "$t"; done
    for i in $(seq 21); do printf '. Kommentar %s\r\n' "$i"; done
} >"$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"

# The text the memorise window shows, read over AT-SPI; the window is closed afterwards.
merken() {
    local id text
    id=$(wait_window "$MERKEN") || exit 1
    atspi fokus "$MERKEN" >/dev/null || fail "AT-SPI: nothing focused in the memorise window"
    atspi fenster "$MERKEN" >"$WORK/merken.txt" || fail "AT-SPI could not read the memorise window"
    text=$(sed -n 's/^label|\([^|]*\)||.*/\1/p' "$WORK/merken.txt" | sed -n 1p)
    [ -n "$text" ] || fail "AT-SPI: no text in the memorise window"
    activate "$id"
    key Return
    wait_gone "$MERKEN"
    GEZEIGT=$text
    echo "  shown: $text"
}
antworten() {  # antworten <answer>: typed into the training window, its message closed
    echo "  answer: $1"
    focus_window "$MAIN"
    key ctrl+a BackSpace
    type_text "$1"
    key Return
    focus_window "Memorato"
    key Return
    [ "${2:-}" = weiter ] || wait_gone "Memorato"
}

# A new run, its first text memorised, then "&Fragen" → "&Lernstand...".
lernstand_oeffnen() {
    e2e_start
    merken
    focus_window "$MAIN"
    key alt+f
    key l
    focus_window "Lernstand"
}

# Run 1: each text answered wrongly once (in the order they come), then right.
e2e_start
FALSCH=()
for _ in $(seq 30); do
    [ "${#FALSCH[@]}" -eq 3 ] && break
    merken
    if ! printf '%s\n' "${FALSCH[@]}" | grep -qxF -- "$GEZEIGT"; then
        FALSCH+=("$GEZEIGT")
        antworten "ganz falsch"
        merken
    fi
    antworten "$GEZEIGT"
done
[ "${#FALSCH[@]}" -eq 3 ] || fail "the three texts were not all asked in 30 questions"
merken
focus_window "$MAIN"
key F12
wait_exit
cp "$WORK/cwd/Fehler.Txt" "$WORK/run1.txt"
[ "$(grep -c '^Falsch :ganz falsch' "$WORK/run1.txt")" -eq 3 ] || fail "run 1 did not log 3 wrong answers"
FRAGEN=$(sed -n 's/^Das waren die \([0-9]*\)  Fragen vom .*/\1/p' "$WORK/run1.txt")
[ -n "$FRAGEN" ] || fail "run 1 has no summary line"

# Run 2: "Lernstand..." from the menu by its access letters.
lernstand_oeffnen
atspi fenster "Lernstand" >"$WORK/lernstand.txt" || fail "AT-SPI could not read the window"
grep -qF "|1 Lauf, $FRAGEN Fragen, 3 falsche Antworten, " "$WORK/lernstand.txt" ||
    { sed 's/^/  read: /' "$WORK/lernstand.txt" >&2; fail "the totals do not show the run"; }
for t in "${FALSCH[@]}"; do
    grep -qF "|$t" "$WORK/lernstand.txt" || fail "AT-SPI: \"$t\" is not in the table"
done
key alt+l
key alt+t
focus_window "Tabelle speichern"
type_text "$WORK/laeufe.csv"
key Return
wait_gone "Tabelle speichern"
for _ in $(seq 50); do [ -s "$WORK/laeufe.csv" ] && break; sleep 0.1; done
QUOTE=$(python3 -c "print(format(3 / $FRAGEN, '.2f').replace('.', ','))")
expect_file "$WORK/laeufe.csv" \
    "\xef\xbb\xbfLauf;L\xc3\xa4ufe;Fragen;Fehler;Fehler je Frage\r\n{DATE} {TIME};1;$FRAGEN;3;$QUOTE\r\n"

# "Fehler üben" from the window: the three texts in the order they were missed (each
# once: the one seen first leads), the first answered wrongly again before it is right.
focus_window "Lernstand"
key alt+f
wait_gone "Lernstand"
for i in 0 1 2; do
    merken
    [ "$GEZEIGT" = "${FALSCH[$i]}" ] || fail "practice asked \"$GEZEIGT\", expected \"${FALSCH[$i]}\""
    if [ "$i" -eq 0 ]; then
        antworten "wieder falsch"
        merken
        [ "$GEZEIGT" = "${FALSCH[0]}" ] || fail "a wrong answer did not repeat the text"
    fi
    if [ "$i" -eq 2 ]; then antworten "$GEZEIGT" weiter; else antworten "$GEZEIGT"; fi
done
# The right-answer window goes, the result box comes under the same caption.
for _ in $(seq 50); do
    atspi fenster "Memorato" >"$WORK/ergebnis.txt" 2>/dev/null &&
        grep -qF "Fehler üben beendet: alle 3 Texte richtig beantwortet." "$WORK/ergebnis.txt" &&
        break
    sleep 0.2
done
grep -qF "Fehler üben beendet: alle 3 Texte richtig beantwortet." "$WORK/ergebnis.txt" ||
    { sed 's/^/  read: /' "$WORK/ergebnis.txt" >&2; fail "no result box"; }
grep -qF "Note : 3" "$WORK/ergebnis.txt" || fail "the result has no grade"
focus_window "Memorato"
key Return
wait_gone "Memorato"
merken  # a normal series again
focus_window "$MAIN"
key F12
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC"

# Run 1 as it was, then the practice's wrong answer and summary, then the closing run's.
python3 - "$WORK/cwd/Fehler.Txt" "$WORK/run1.txt" <<'PY' || fail "run 1 of the log was changed"
import sys
jetzt, vorher = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
sys.exit(0 if jetzt.startswith(vorher) else 1)
PY
tail -c +$(( $(stat -c %s "$WORK/run1.txt") + 1 )) "$WORK/cwd/Fehler.Txt" >"$WORK/neu.txt"
expect_file "$WORK/neu.txt" \
    "Falsch :wieder falsch\r\nRichtig:${FALSCH[0]}\r\nDas waren die 3  Fragen vom {DATE} {TIME}\r\n\r\nDas waren die 0  Fragen vom {DATE} {TIME}\r\n\r\n"
# The picture for the documentation: a log of 30 runs over a month, fewer mistakes as they go.
if [ -n "${SCREENSHOTS:-}" ]; then
    python3 - "$WORK/cwd" <<'PY'
import random, sys
random.seed(4)
texte = ["Der Hund bellt laut", "Die Katze schläft gern in der Sonne", "Große Bäume wachsen langsam",
         "Wer A sagt, muss auch B sagen", "Morgenstund hat Gold im Mund", "Übung macht den Meister",
         "Ein Apfel am Tag hält den Doktor fern", "Viele Köche verderben den Brei"]
with open(sys.argv[1] + "/Daten.Txt", "wb") as f:
    f.write("Sprichwörter\r\n".encode("cp1252"))
    for t in texte + [". Kommentar"] * 15:
        f.write(t.encode("cp1252") + b"\r\n")
log = b""
for lauf in range(30):
    fragen = random.randint(8, 20)
    fehler = max(0, int(fragen * (0.6 - lauf * 0.018) + random.randint(-2, 2)))
    for _ in range(fehler):
        t = random.choice(texte[:5] if random.random() < 0.7 else texte)
        log += b"Falsch :etwas anderes\r\nRichtig:" + t.encode("cp1252") + b"\r\n"
    log += b"Das waren die %d  Fragen vom %02d.11.2026 %02d:%02d:11\r\n\r\n" % (
        fragen, lauf + 1, 8 + lauf % 10, lauf * 7 % 60)
open(sys.argv[1] + "/Fehler.Txt", "wb").write(log + b"kaputte Zeile\r\n")
PY
    lernstand_oeffnen
    shot lernstand "$FOUND"
    key Escape
    focus_window "$MAIN"
    key F12
    wait_exit
fi
echo "e2e lernstand: ok"
