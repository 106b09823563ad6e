#!/usr/bin/env bash
# Every window of the program opened from the training window's menus with the keyboard,
# as a user would: settings, fonts and colours, information, editor, help.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup
cp "$(dirname "$0")/../../data/Daten.Txt" "$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"
# Nobody is named anywhere, so the information window asks for the user's short name.
unset USER USERNAME USERID STATION
e2e_start
main=$(wait_window "$MAIN") || exit 1
focus_window "$MERKEN"; expect_centred "$FOUND" "$main" "the memorise window"
expect_centred_on_screen "$main" "the training window"
key Return; wait_gone "$MERKEN"

activate "$main"; key alt+f; sleep 0.3; shot menu "$(xdotool search --onlyvisible --pid "$APP_PID" | tail -n 1)"; key Escape
activate "$main"; key alt+f e Return
focus_window "Einstellungen"; expect_centred "$FOUND" "$main" "the settings window"
einstellungen=$FOUND
shot einstellungen
key alt+s
focus_window "Schriften und Farben"; expect_centred "$FOUND" "$einstellungen" "the fonts window"
shot schrift
key Escape; wait_gone "Schriften und Farben"
focus_window "Einstellungen"; key Return; wait_gone "Einstellungen"

activate "$main"; key alt+h i
focus_window "Benutzername"; shot benutzername; type_text "Erika"; key Return
focus_window "Info .{1,2}ber Memorato"; expect_centred "$FOUND" "$main" "the information window"
shot info
key Escape; wait_gone "Info .{1,2}ber Memorato"

activate "$main"; key alt+f Down Return
focus_window "Bearbeite DATEN.TXT"; expect_centred "$FOUND" "$main" "the editor"
shot editor
key alt+F4; wait_gone "Bearbeite DATEN.TXT"

activate "$main"; key alt+h a
help=$(wait_window "Memorato .{1,3} Hilfe") || exit 1
activate "$help"; shot hilfe; key alt+F4

activate "$main"; key F12
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC"
grep -q $'^User=Erika\r$' "$WORK/appdata/Ranova16.ini" || fail "the typed user name was not stored"
echo "e2e windows: ok"
