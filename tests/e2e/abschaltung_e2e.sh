#!/usr/bin/env bash
# SIGTERM while the error box of an unwritable mistakes log is open: the program ends, with
# no second box for the closing lines the log cannot take either.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 24); do printf 'Ein Spatz in der Hand\r\n'; done
} >"$WORK/cwd/Daten.Txt"
mkdir "$WORK/cwd/Fehler.Txt"

MERKEN="Diesen Text gut merken!"
e2e_start
focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
focus_window "Memorato - mehr unter .*"
type_text "falsch geraten"; key Return
box=$(wait_window "Memorato") || exit 1
xprop -id "$box" WM_NAME >/dev/null
kill -TERM "$APP_PID"
E2E_TIMEOUT=15
for _ in $(seq 150); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP_PID" 2>/dev/null; then
    boxes=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "^Memorato\$" 2>/dev/null | wc -l)
    fail "still running 15 s after SIGTERM ($boxes message boxes open)"
fi
APP_RC=0; wait "$APP_PID" || APP_RC=$?; APP_PID=""
[ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC after SIGTERM"
# The run's end reached the journal, though the log could not take its lines.
grep -q "  Das waren 0 Fragen" "$WORK/prog/MEMORATO.Use" || fail "no closing line in the journal"
echo "e2e SIGTERM with an unwritable mistakes log: ok"
