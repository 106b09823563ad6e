#!/usr/bin/env bash
# Help, version and an unknown option are answered without a display: no X server, no
# platform plugin chosen, and nothing written to the settings folder.
set -euo pipefail
MEMORATO_BIN=$(realpath "$1")
WORK=$(mktemp -d /tmp/memorato-cli-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/cwd"

fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # run <name> <args...>: stdout, stderr and status into $WORK/<name>.*
    local name=$1; shift
    local rc=0
    (cd "$WORK/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u APPDATA \
        -u WINDIR -u XDG_CONFIG_HOME HOME="$WORK/home" LANG=C.UTF-8 \
        timeout 10 "$MEMORATO_BIN" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err") 2>/dev/null \
        || rc=$?
    echo "$rc" >"$WORK/$name.rc"
}

for frage in --help -h; do
    run help "$frage"
    [ "$(cat "$WORK/help.rc")" = 0 ] || fail "$frage: status $(cat "$WORK/help.rc")"
    [ ! -s "$WORK/help.err" ] || fail "$frage wrote to stderr: $(cat "$WORK/help.err")"
    head -n 1 "$WORK/help.out" | grep -qx 'Aufruf: memorato \[ANZAHL\] \[readonly\] \[-iconic\]' \
        || fail "$frage: first line $(head -n 1 "$WORK/help.out")"
    for teil in readonly -iconic Daten.Txt Fehler.Txt READONLY.TXT Ranova16.ini WIN.INI \
        "(jetzt: $WORK/home/.config/ranova)"; do
        grep -qF -- "$teil" "$WORK/help.out" || fail "$frage: \"$teil\" missing"
    done
done

run version --version
[ "$(cat "$WORK/version.rc")" = 0 ] || fail "--version: status $(cat "$WORK/version.rc")"
grep -qxE 'Memorato Version [0-9]+\.[0-9]+\.[0-9]{4}' "$WORK/version.out" \
    || fail "--version printed: $(cat "$WORK/version.out")"

run unknown 5 --bunt
[ "$(cat "$WORK/unknown.rc")" = 2 ] || fail "--bunt: status $(cat "$WORK/unknown.rc")"
[ ! -s "$WORK/unknown.out" ] || fail "--bunt wrote to stdout"
grep -qF 'memorato: unbekannte Option „--bunt“' "$WORK/unknown.err" \
    || fail "--bunt: stderr $(cat "$WORK/unknown.err")"

# An ordinary start without a display still fails as before (Qt finds no platform), so
# the answers above did not come from a program that ignores its display.
run start 5
[ "$(cat "$WORK/start.rc")" != 0 ] || fail "a start without a display succeeded"

[ -z "$(ls -A "$WORK/home")" ] || fail "files were written: $(find "$WORK/home")"
[ -z "$(ls -A "$WORK/cwd")" ] || fail "files were written: $(find "$WORK/cwd")"
echo "PASS befehlszeile"
