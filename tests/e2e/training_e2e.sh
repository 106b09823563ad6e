#!/usr/bin/env bash
# A whole training run in a real X server, driven only by keyboard events from outside:
# title window (held with Ctrl) -> training window -> memorise window -> a right and a
# wrong answer -> a compulsory series of 2 that refuses to end -> "&Ende" with F12.
# Afterwards the mistakes log, the usage journal and the family settings file must hold
# exactly what this run wrote.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

TEXT="Der Hund bellt laut"
{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$TEXT"; done
    printf '. nur ein Kommentar\r\n'
} >"$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"

# Ctrl held from the start keeps the title window on the screen.
xdotool keydown ctrl
e2e_start 2
sleep 2
xdotool search --onlyvisible --name "^${MERKEN}\$" >/dev/null 2>&1 && fail "training started while Ctrl was held"
shot titel "$(xdotool search --onlyvisible --pid "$APP_PID" | tail -n 1)"
xdotool keyup ctrl

answer() {  # waits for the memorise window, closes it, types the answer, confirms
    local id main
    id=$(wait_window "$MERKEN") || exit 1
    main=$(wait_window "$MAIN") || exit 1
    activate "$id"
    expect_centred "$id" "$main" "the memorise window"
    shot merken
    key Return
    wait_gone "$MERKEN"
    focus_window "$MAIN"
    key ctrl+a BackSpace
    type_text "$1"
    key Return
    id=$(wait_window "Memorato") || exit 1
    activate "$id"
    expect_centred "$id" "$main" "the $2 window"
    shot "$2"
    key Return
    wait_gone "Memorato"
}

answer "$TEXT" richtig                 # 1 right answer still needed
answer "ganz falsch" falsch            # 2 needed again

# The series is not done: neither F12 nor the close box ends the run.
id=$(wait_window "$MERKEN") || exit 1; activate "$id"; key Return; wait_gone "$MERKEN"
main=$(wait_window "$MAIN") || exit 1; activate "$main"
shot training
key F12
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "F12 ended a compulsory series"
xdotool key alt+F4; sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the close box ended a compulsory series"
activate "$main"; key ctrl+a BackSpace; type_text "$TEXT"; key Return
focus_window "Memorato"; key Return; wait_gone "Memorato"

answer "$TEXT" richtig                 # series done
id=$(wait_window "$MERKEN") || exit 1; activate "$id"; key Return; wait_gone "$MERKEN"
focus_window "$MAIN"
key F12
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC"

# Questions 1, 2 (wrong, then right) and 3 were completed; the fourth was on the screen.
expect_file "$WORK/cwd/Fehler.Txt" \
    "Falsch :ganz falsch\r\nRichtig:${TEXT}\r\nDas waren die 3  Fragen vom {DATE} {TIME}\r\n\r\n"
expect_file "$WORK/prog/MEMORATO.Use" "\r\n{STAMP}  Start\r\n{STAMP}  Das waren 3 Fragen\r\n"
expect_file "$WORK/appdata/Ranova16.ini" "[Memorato]\r\nStat_Starts=1\r\nStat_StartFirst={DATE}\r\nStat_StartLast={STAMP}\r\nForm_Links= {NUM}\r\nForm_Oben= {NUM}\r\nLevel= 9\r\nGrossKlein= 1\r\nLeerzeichen= 0\r\nSatzzeichen= 0\r\nLaenge= 1\r\nSchrift=MS Sans Serif;12;0;0;0;0;14745599;\r\nDir=${WORK,,}/prog\r\n"
echo "e2e training: ok"
