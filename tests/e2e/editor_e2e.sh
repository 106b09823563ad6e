#!/usr/bin/env bash
# The question file edited from the training window with the program's own editor: replace
# all, save, close; the next question then comes from the changed file.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

{
    printf 'Fragen zum Bearbeiten\r\n'
    for _ in $(seq 24); do printf 'Alter Text hier\r\n'; done
} >"$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"
e2e_start
focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
main=$(wait_window "$MAIN") || exit 1

activate "$main"; key alt+f Down Return
focus_window "Bearbeite DATEN.TXT"
key ctrl+e
focus_window "Ersetzen"; type_text "alter"; key Return
sleep 0.5
focus_window "Ersetzen"; type_text "Neuer"; key Return
focus_window "Memorato"; shot ersetzt; key Return
focus_window "Bearbeite DATEN.TXT"; key ctrl+s
key alt+F4; wait_gone "Bearbeite DATEN.TXT"

# The pending question is still the one from before the change; the next one is new.
activate "$main"; key ctrl+a BackSpace; type_text "Alter Text hier"; key Return
focus_window "Memorato"; key Return; wait_gone "Memorato"
focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
activate "$main"; type_text "falsch"; key Return
focus_window "Memorato"; key Return; wait_gone "Memorato"
focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
activate "$main"; key F12
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC"

expected="Fragen zum Bearbeiten\r\n"
for _ in $(seq 24); do expected+="Neuer Text hier\r\n"; done
expect_file "$WORK/cwd/Daten.Txt" "$expected"
expect_file "$WORK/cwd/Fehler.Txt" \
    "Falsch :falsch\r\nRichtig:Neuer Text hier\r\nDas waren die 1  Fragen vom {DATE} {TIME}\r\n\r\n"
echo "e2e editor: ok"
