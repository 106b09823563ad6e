#!/usr/bin/env bash
# No question file: the title window reports the failed load with the file-name tip, abort
# ends the program with a non-zero status, and the error record names what failed.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

e2e_start
box=$(wait_window "Fehler in MEMORATO") || exit 1
activate "$box"; shot fehler
key Escape
wait_exit
[ "$APP_RC" -ne 0 ] || fail "a failed start ended with status 0"
expect_file "$WORK/appdata/Ranova16.ini" "[Memorato]\r\nStat_Starts=1\r\nStat_StartFirst={DATE}\r\nStat_StartLast={STAMP}\r\n[Fehler]\r\nProgramm=MEMORATO\r\nWann={STAMP}\r\nNummer=53\r\nPos={NUM}\r\nTxt1=Es ist ein Fehler beim Aufbau des Titelbildes aufgetreten #1\r\nTxt2={ANY} (53).\r\n"
echo "e2e missing question file: ok"
