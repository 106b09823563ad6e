#!/usr/bin/env bash
# A newcomer's starts: without a question file the error report names the installed sample
# file and how to start with it; a text the editor rescued at the end of a session is
# mentioned at the next start, once, with its path.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup
a11y_setup

# The package's layout: <prefix>/bin/memorato beside <prefix>/share/memorato/Daten.Txt.
mkdir -p "$WORK/share/memorato"
{
    printf 'Beispielfragen\r\n'
    for _ in $(seq 24); do printf 'Ein Spatz in der Hand\r\n'; done
} >"$WORK/share/memorato/Daten.Txt"

e2e_start
box=$(wait_window "Fehler in MEMORATO") || exit 1
activate "$box"; shot erststart_beispiel
atspi fenster "Fehler in MEMORATO" >"$WORK/box.txt" || fail "AT-SPI could not read the report"
grep -qF "„$WORK/share/memorato/Daten.Txt“" "$WORK/box.txt" || fail "sample not named: $(cat "$WORK/box.txt")"
grep -qF "memorato-start" "$WORK/box.txt" || fail "no way to start named: $(cat "$WORK/box.txt")"
key Escape
wait_exit

# A rescued editor text of an earlier session.
cp "$WORK/share/memorato/Daten.Txt" "$WORK/cwd/Daten.Txt"
printf 'Ungespeichert\r\n' >"$WORK/cwd/Daten.Txt.gerettet"
touch -d '-1 minute' "$WORK/cwd/Daten.Txt.gerettet"
for lauf in 1 2; do
    e2e_start
    if [ "$lauf" = 1 ]; then
        box=$(wait_window "Memorato: Text gerettet") || exit 1
        activate "$box"; shot erststart_gerettet
        atspi fenster "Memorato: Text gerettet" >"$WORK/gerettet.txt" || fail "AT-SPI could not read the notice"
        grep -qF "$WORK/cwd/Daten.Txt.gerettet" "$WORK/gerettet.txt" \
            || fail "rescue copy not named: $(cat "$WORK/gerettet.txt")"
        key Return
    fi
    focus_window "Diesen Text gut merken!"
    xdotool search --onlyvisible --name "^Memorato: Text gerettet\$" >/dev/null 2>&1 && fail "run $lauf: a notice is open"
    key Return; wait_gone "Diesen Text gut merken!"
    focus_window "Memorato - mehr unter .*"; key F12
    wait_exit
done
echo "e2e first starts: ok"
