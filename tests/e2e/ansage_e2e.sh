#!/usr/bin/env bash
# The wrong-answer window as a screen-reader user meets it, with Orca speaking through
# speech-dispatcher on private buses: the prompt is read with the answer box; after a
# wrong answer with a case mistake and a missing word the case is named and the
# difference is said once, within 2 s of Enter. Then long answers (60 and 300 characters)
# read without the mouse: Tab reaches each side, and its whole text is there. The two long
# windows are photographed when SCREENSHOTS names a folder.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup
a11y_setup
speech_setup

TEXT="Der Hund bellt laut"
LANG60="Der fruehe Vogel faengt den Wurm, und die Katze schlaeft lang."
LANG300="Am fruehen Morgen, wenn die Sonne ueber den Huegeln aufgeht, singen die Voegel im Garten ihre Lieder, der Hund bellt am Zaun, die Katze schlaeft noch auf der warmen Fensterbank, und im Dorf oeffnet der Baecker seine Tuer, damit die ersten Kunden frisches Brot und warme Broetchen fuer das Fruehstueck kaufen koennen, bevor sie zur Arbeit gehen."
{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 8); do printf '%s\r\n%s\r\n%s\r\n' "$TEXT" "$LANG60" "$LANG300"; done
} >"$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"

# Messages Orca queued after the moment $1 (seconds since the epoch).
seit() { gesagt | awk -F'|' -v t="$1" '$1 >= t'; }
jetzt() { date +%s.%N; }

# The text the memorise window shows, read over AT-SPI.
frage() {
    atspi fenster "$MERKEN" | sed -n 's/^label|\(.*\)||.*$/\1/p' | head -n 1
}

# Reads the next question from its memorise window into GEFRAGT and closes the window,
# unless GEFRAGT holds the question already. MOMENT: just before the window was closed.
merken() {
    local id
    [ -n "${GEFRAGT:-}" ] && return 0
    id=$(wait_window "$MERKEN") || exit 1
    activate "$id"
    GEFRAGT=$(frage)
    MOMENT=$(jetzt)
    key Return
    wait_gone "$MERKEN"
}

# Orca is told of every key the program gets, and the program waits for its answer: on a
# loaded machine Orca falls behind and holds the keys back. The difference is judged from an
# Enter that Orca is ready for: the answer box holds all that was typed, and Orca has queued
# nothing new for a second.
bereit() {  # bereit <typed text>
    local n alt=-1 ruhig_seit=$SECONDS ende=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$ende" ]; do
        atspi fenster "$MAIN" 2>/dev/null | grep -qxF "text|Antwort||$1" && break
        sleep 0.2
    done
    ende=$((SECONDS + 15))
    while [ "$SECONDS" -lt "$ende" ]; do
        n=$(gesagt | wc -l)
        [ "$n" = "$alt" ] || { alt=$n; ruhig_seit=$SECONDS; }
        [ $((SECONDS - ruhig_seit)) -ge 2 ] && return 0
        sleep 0.3
    done
}

# Answers the current question with the mistakes of sed expression $1 and presses Enter;
# the wrong-answer window's id is left in FALSCH.
falsch_antworten() {
    local antwort
    merken
    focus_window "$MAIN"
    key ctrl+a BackSpace
    antwort=$(printf '%s' "$GEFRAGT" | sed "$1")
    type_text "$antwort"
    bereit "$antwort"
    ENTER=$(jetzt)
    key Return
    FALSCH=$(wait_window "Memorato") || exit 1
    activate "$FALSCH"
}

# Answers right until the question $1 is asked (questions come at random; a wrongly
# answered one comes again).
bis_frage() {
    local id
    for _ in $(seq 40); do
        merken
        [ "$GEFRAGT" = "$1" ] && return 0
        focus_window "$MAIN"
        key ctrl+a BackSpace
        type_text "$GEFRAGT"
        key Return
        id=$(wait_window "Memorato") || exit 1
        activate "$id"
        key Return
        wait_gone "Memorato"
        GEFRAGT=""
    done
    fail "the question \"$1\" never came"
}

e2e_start

# The training window's prompt is read with the answer box.
# Orca drops a focus event that reaches it before the window's activation, and then names
# only the frame; the order of the two is Qt's and the bus's, not the program's. The answer
# box is then focused once more, from the button beside it, as a user would with Tab.
prompt_gelesen() {
    for _ in $(seq "$1"); do seit "$MOMENT" | grep -q "|Bitte jetzt" && return 0; sleep 0.1; done
    return 1
}
merken
focus_window "$MAIN"
if ! prompt_gelesen 100; then
    echo "  Orca named only the frame; the answer box gets the focus again"
    key Tab
    key shift+Tab
    prompt_gelesen 150 || true
fi
seit "$MOMENT" | sed 's/^/  orca: /'
seit "$MOMENT" | grep -q "|Bitte jetzt den gezeigten Text wieder eingeben\. Text" ||
    fail "Orca did not read the prompt with the answer box"

bis_frage "$TEXT"
falsch_antworten 's/^D/d/;s/ [^ ]*$//'
# Until Orca has spoken the focused button (it may lag on a loaded machine), then a little
# longer, so that a repetition would be caught.
for _ in $(seq 150); do seit "$ENTER" | grep -q "|OK Druckknopf" && break; sleep 0.1; done
sleep 1
seit "$ENTER" | sed 's/^/  orca: /'
python3 - "$ENTER" <(seit "$ENTER") <<'PY' || fail "what Orca said after the wrong answer"
import sys
enter = float(sys.argv[1])
zeilen = [z.rstrip("\n").split("|", 1) for z in open(sys.argv[2], encoding="utf-8") if "|" in z]
alles = [(float(t) - enter, text) for t, text in zeilen]
def einmal(wort):
    treffer = [(t, text) for t, text in alles if wort in text]
    n = sum(text.count(wort) for _, text in treffer)
    if n != 1:
        sys.exit("%r said %d times" % (wort, n))
    if treffer[0][0] > 2.0:
        sys.exit("%r said %.2f s after Enter" % (wort, treffer[0][0]))
    print("  %r said once, %.2f s after Enter" % (wort, treffer[0][0]))
einmal("Oh nein, das ist leider falsch.")
einmal("kleines d statt großes D")
einmal("„laut“ fehlt")
PY
key Return
wait_gone "Memorato"
GEFRAGT=""

# Long answers: both sides reached with Tab and there in full.
lang_pruefen() {  # lang_pruefen <text> <sed expression> <screenshot name>
    bis_frage "$1"
    atspi_ereignisse "$WORK/text_$3.txt" object:text-changed
    falsch_antworten "$2"
    sleep 1
    atspi_ereignisse_ende
    # Each side filled in one edit: one change (its removal and insertion), never one
    # event per character.
    for seite in "Ihre Eingabe" "Richtiger Text"; do
        n=$(grep -c "^object:text-changed:[a-z]*|text|$seite|" "$WORK/text_$3.txt" || true)
        echo "  $seite: $n text events"
        [ "$n" -le 2 ] || fail "$seite got $n text events for one answer"
    done
    fokus "Memorato" "push button|OK||-"
    key Tab
    gelesen=$(atspi fokus "Memorato")
    echo "  focus: ${gelesen:0:80}…"
    [[ "$gelesen" == "text|Ihre Eingabe||Eingabe: "* ]] || fail "Tab did not reach the answer side"
    key Tab
    gelesen=$(atspi fokus "Memorato")
    [ "${gelesen##*|}" = "Richtig: $1" ] || fail "the right side is not there in full: $gelesen"
    shot "$3" "$FALSCH"
    key Return
    wait_gone "Memorato"
    GEFRAGT=""
}
fokus() {  # fokus <caption> <expected focused object>
    local gelesen
    gelesen=$(atspi fokus "$1") || fail "AT-SPI: nothing focused in \"$1\""
    [ "$gelesen" = "$2" ] || fail "focus in \"$1\": \"$gelesen\", expected \"$2\""
}
lang_pruefen "$LANG60" 's/faengt/fangt/;s/ lang\././' falsch_60_zeichen
lang_pruefen "$LANG300" 's/Sonne/sonne/;s/ warmen//;s/Fruehstueck/Fruestueck/' falsch_300_zeichen

speech_teardown
kill "$APP_PID" 2>/dev/null || true
echo "PASS ansage"
