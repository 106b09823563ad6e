#!/usr/bin/env bash
# Printing is loaded on first use: a start maps neither Qt's print support nor the print
# system's client library; the printer set-up loads them from the module beside the program.
# A program whose module is missing says so when asked to print, and keeps running.
MEMORATO_BIN=$1
MODUL=$2
source "$(dirname "$0")/lib.sh"
e2e_setup

# The module at the same place relative to the copied program as in the build tree.
relativ=$(realpath --relative-to="$(dirname "$(realpath "$MEMORATO_BIN")")" "$(realpath "$MODUL")")
mkdir -p "$(dirname "$WORK/prog/$relativ")"
cp "$MODUL" "$WORK/prog/$relativ"
# No print server is reached: the set-up lists "Drucken in Datei (PDF)" alone.
export CUPS_SERVER="$WORK/kein-cupsd.sock"

{
    printf 'Fragen zum Drucken\r\n'
    for _ in $(seq 24); do printf 'Ein Text zum Drucken\r\n'; done
} >"$WORK/cwd/Daten.Txt"

MAIN="Memorato - mehr unter .*"
MERKEN="Diesen Text gut merken!"
EDITOR="Bearbeite DATEN.TXT"

maps_of_program() { cat "/proc/$APP_PID/maps"; }
expect_mapped() {  # pattern, yes|no, what
    local maps
    maps=$(maps_of_program) || fail "cannot read the maps of the program"
    if grep -q "$1" <<<"$maps"; then
        [ "$2" = yes ] || fail "$3 maps $1"
    else
        [ "$2" = no ] || fail "$3 does not map $1"
    fi
}

open_editor() {
    focus_window "$MERKEN"; key Return; wait_gone "$MERKEN"
    main=$(wait_window "$MAIN") || exit 1
    activate "$main"; key alt+f Down Return
    focus_window "$EDITOR"
}

e2e_start
wait_window "$MERKEN" >/dev/null
expect_mapped 'libQt6PrintSupport' no "the started program"
expect_mapped 'libcups' no "the started program"
expect_mapped 'druckmodul' no "the started program"
open_editor
expect_mapped 'libQt6PrintSupport' no "the editor"
key alt+d r
focus_window "Druckereinrichtung"
expect_mapped 'druckmodul\.so' yes "the printer set-up"
expect_mapped 'libQt6PrintSupport' yes "the printer set-up"
key Escape; wait_gone "Druckereinrichtung"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true

# Without the module: a message instead of a print, and the editor stays usable.
rm "$WORK/prog/$relativ"
e2e_start
open_editor
key ctrl+p
focus_window "Memorato"; shot ohne_druckmodul; key Return; wait_gone "Memorato"
kill -0 "$APP_PID" || fail "the program ended after the missing module"
wait_window "$EDITOR" >/dev/null
expect_mapped 'libQt6PrintSupport' no "the program without its module"
echo "e2e druckmodul: ok"
