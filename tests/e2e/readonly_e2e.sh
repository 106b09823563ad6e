#!/usr/bin/env bash
# The same kind of run in read-only mode, switched on by a marker file with a text: the
# marker's message is shown, training works, and nothing is written but the start count.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

TEXT="Ein Spatz in der Hand"
{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$TEXT"; done
} >"$WORK/cwd/Daten.Txt"
printf 'Dieser Ordner ist schreibgesch\xfctzt.~Bitte nichts speichern.\r\n' >"$WORK/cwd/READONLY.TXT"
before=$(ls -A "$WORK/cwd" | sort)

MERKEN="Diesen Text gut merken!"
e2e_start
focus_window "Memorato, nur Leserechte"
shot nurlesen
key Return

for answer in "falsch geraten" "$TEXT"; do
    focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
    focus_window "Memorato - mehr unter .*"
    key ctrl+a BackSpace; type_text "$answer"; key Return
    focus_window "Memorato"; key Return; wait_gone "Memorato"
done
focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
focus_window "Memorato - mehr unter .*"
key F12
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC"

[ "$(ls -A "$WORK/cwd" | sort)" = "$before" ] || fail "read-only run wrote into the working folder"
[ ! -e "$WORK/prog/MEMORATO.Use" ] || fail "read-only run wrote the usage journal"
expect_file "$WORK/appdata/Ranova16.ini" \
    "[Memorato]\r\nStat_Starts=1\r\nStat_StartFirst={DATE}\r\nStat_StartLast={STAMP}\r\n"
echo "e2e read-only: ok"
