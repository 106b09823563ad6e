#!/usr/bin/env bash
# The program read by a real AT-SPI client (pyatspi), as a screen reader reads it: the
# names and roles of every control of the training, memorise, right-answer and
# wrong-answer windows, the focus each message window takes when it opens, and the marked
# difference after a wrong answer. The wrong-answer window is photographed for the README
# in three cases when SCREENSHOTS names a folder.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup
a11y_setup

TEXT="Der Hund bellt laut"
{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$TEXT"; done
} >"$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"

# Every object of a window, and the lines of it that must be there.
lesen() {  # lesen <caption> <file>
    atspi fenster "$1" >"$2" || fail "AT-SPI could not read window \"$1\""
    sed "s/^/  [$1] /" "$2"
}
hat() {  # hat <file> <line, fixed text>
    grep -qxF -- "$2" "$1" || { sed 's/^/  read: /' "$1" >&2; fail "AT-SPI: no \"$2\""; }
}
fokus() {  # fokus <caption> <expected focused object>
    local gelesen
    gelesen=$(atspi fokus "$1") || fail "AT-SPI: nothing focused in \"$1\""
    echo "  [$1] focus: $gelesen"
    [ "$gelesen" = "$2" ] || fail "focus in \"$1\": \"$gelesen\", expected \"$2\""
}

start_run() {
    atspi_ereignisse "$WORK/ereignisse.txt"
    e2e_start
    local id
    id=$(wait_window "$MERKEN") || exit 1
    activate "$id"
}

# Memorise window: the OK mark takes the focus; the text is read from the window's label,
# never a second time from the button.
start_run
fokus "$MERKEN" "push button|OK||-"
lesen "$MERKEN" "$WORK/merken.txt"
hat "$WORK/merken.txt" "dialog|$MERKEN||-"
hat "$WORK/merken.txt" "label|$TEXT||$TEXT"
key Return
wait_gone "$MERKEN"

# Training window.
focus_window "$MAIN"
fokus "$MAIN" "text|Antwort||"
lesen "$MAIN" "$WORK/training.txt"
hat "$WORK/training.txt" "text|Antwort||"
hat "$WORK/training.txt" "push button|Frage noch einmal sehen||-"
hat "$WORK/training.txt" "push button|Tschüß||-"
hat "$WORK/training.txt" "label|Bitte jetzt den gezeigten Text wieder eingeben.|Hinweis|Bitte jetzt den gezeigten Text wieder eingeben."

hat "$WORK/training.txt" "menu item|Fragen||-"
hat "$WORK/training.txt" "label|Note|Note|"
hat "$WORK/training.txt" "menu bar|Menüleiste||-"
hat "$WORK/training.txt" "popup menu|Fragen||-"
hat "$WORK/training.txt" "menu item|Frage noch einmal sehen...||-"
hat "$WORK/training.txt" "menu item|Ende||-"
# The counter adds " seit 1 Minuten" once the clock minute has changed since the start, which
# a run that straddles a full minute sees after a few seconds.
grep -qxE -- "label\|Die 1\. Frage( seit 1 Minuten)?\|Fragenzähler\|Die 1\. Frage( seit 1 Minuten)?" \
    "$WORK/training.txt" || { sed 's/^/  read: /' "$WORK/training.txt" >&2; fail "AT-SPI: no question counter"; }

# A wrong answer (case counts): the window's description is the difference in words, the
# right side keeps the bracket marks, the OK mark adds nothing.
key ctrl+a BackSpace
type_text "der Hund bellt"
key Return
id=$(wait_window "Memorato") || exit 1
activate "$id"
DIFF="[„d“ statt „D“]er Hund bellt [fehlt: laut]"
ANSAGE="[kleines d statt großes D]er Hund bellt [„laut“ fehlt]"
fokus "Memorato" "push button|OK||-"
lesen "Memorato" "$WORK/falsch.txt"
hat "$WORK/falsch.txt" "dialog|Memorato|$ANSAGE|-"
hat "$WORK/falsch.txt" "label|Oh nein, das ist leider falsch.||Oh nein, das ist leider falsch."
hat "$WORK/falsch.txt" "text|Ihre Eingabe||Eingabe: der Hund bellt‸"
hat "$WORK/falsch.txt" "text|Richtiger Text|$DIFF|Richtig: $TEXT"
shot falsch_gross_klein_zaehlt "$id"
key Return
wait_gone "Memorato"

# The same text again; a missing word this time.
id=$(wait_window "$MERKEN") || exit 1; activate "$id"; key Return; wait_gone "$MERKEN"
focus_window "$MAIN"
lesen "$MAIN" "$WORK/training2.txt"
grep -q "^label|Note : [1-6][+-]\?|Note|" "$WORK/training2.txt" || fail "AT-SPI: no grade after an answer"
key ctrl+a BackSpace
type_text "Der Hund laut"
key Return
id=$(wait_window "Memorato") || exit 1
activate "$id"
fokus "Memorato" "push button|OK||-"
lesen "Memorato" "$WORK/falsch2.txt"
hat "$WORK/falsch2.txt" "dialog|Memorato|Der Hund [„bellt“ fehlt] laut|-"
shot falsch_fehlendes_wort "$id"
key Return
wait_gone "Memorato"

# A right answer.
id=$(wait_window "$MERKEN") || exit 1; activate "$id"; key Return; wait_gone "$MERKEN"
focus_window "$MAIN"
key ctrl+a BackSpace
type_text "$TEXT"
key Return
id=$(wait_window "Memorato") || exit 1
activate "$id"
fokus "Memorato" "push button|OK||-"
lesen "Memorato" "$WORK/richtig.txt"
hat "$WORK/richtig.txt" "label|Sehr gut, das ist richtig.||Sehr gut, das ist richtig."
key Return
wait_gone "Memorato"
id=$(wait_window "$MERKEN") || exit 1; activate "$id"; key Return; wait_gone "$MERKEN"
focus_window "$MAIN"
key F12
wait_exit
[ "$APP_RC" = 0 ] || fail "exit status $APP_RC"
atspi_ereignisse_ende

# What a screen reader is told: each message window is activated and its OK mark gets
# the focus, in that order (memorise, wrong, memorise, wrong, memorise, right, memorise).
python3 - "$WORK/ereignisse.txt" <<'PY' || fail "AT-SPI events"
import sys
zeilen = [z.rstrip("\n") for z in open(sys.argv[1], encoding="utf-8")]
folge = []
for k, z in enumerate(zeilen):
    if z.startswith("window:activate|dialog|"):
        titel = z.split("|")[2]
        fokus = next((w for w in zeilen[k + 1:] if w.startswith("object:state-changed:focused|")
                      and w.endswith("|1")), "")
        folge.append((titel, fokus))
erwartet = ["Diesen Text gut merken!", "Memorato"] * 2 + ["Diesen Text gut merken!", "Memorato",
                                                          "Diesen Text gut merken!"]
print("  events: " + "; ".join("%s -> %s" % f for f in folge))
if [t for t, _ in folge] != erwartet:
    sys.exit("activated dialogs: %r" % [t for t, _ in folge])
for titel, fokus in folge:
    if fokus != "object:state-changed:focused|push button|OK|1":
        sys.exit("after %r the focus went to %r" % (titel, fokus))
PY

# Case does not count: only the missing letter is marked.
grep -q '^GrossKlein= 1' "$APPDATA/Ranova16.ini" || fail "the run did not store its case rule"
sed -i 's/^GrossKlein= 1/GrossKlein= 0/' "$APPDATA/Ranova16.ini"
start_run
key Return
wait_gone "$MERKEN"
focus_window "$MAIN"
key ctrl+a BackSpace
type_text "der hund belt LAUT"
key Return
id=$(wait_window "Memorato") || exit 1
activate "$id"
fokus "Memorato" "push button|OK||-"
lesen "Memorato" "$WORK/falsch3.txt"
hat "$WORK/falsch3.txt" "dialog|Memorato|Der Hund bel[„l“ fehlt]t laut|-"
shot falsch_gross_klein_egal "$id"
key Return
wait_gone "Memorato"
id=$(wait_window "$MERKEN") || exit 1; activate "$id"; key Return; wait_gone "$MERKEN"
focus_window "$MAIN"
key F12
wait_exit
[ "$APP_RC" = 0 ] || fail "exit status $APP_RC"
echo "PASS zugang"
