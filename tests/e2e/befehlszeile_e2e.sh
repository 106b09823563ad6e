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

# An ordinary start without a display is refused in German, with status 1, before Qt is
# asked for a platform (Qt's own English abort would end with status 134).
run start 5
[ "$(cat "$WORK/start.rc")" = 1 ] || fail "a start without a display: status $(cat "$WORK/start.rc")"
grep -qF 'memorato: Keine Anzeige gefunden' "$WORK/start.err" || fail "start: stderr $(cat "$WORK/start.err")"
grep -qF 'WAYLAND_DISPLAY' "$WORK/start.err" || fail "start: WAYLAND_DISPLAY not named"
grep -q 'qt\.qpa\|could not connect' "$WORK/start.err" && fail "Qt was asked for a platform: $(cat "$WORK/start.err")"

# "--readonly" is a run's argument like "readonly"; the help names it.
run readonly --readonly
[ "$(cat "$WORK/readonly.rc")" = 1 ] || fail "--readonly: status $(cat "$WORK/readonly.rc")"
grep -qF 'unbekannte Option' "$WORK/readonly.err" && fail "--readonly refused as an unknown option"
grep -qE '^  --readonly ' "$WORK/help.out" || fail "--help does not name --readonly"

# Terminal escapes in a folder variable are shown, not obeyed.
(cd "$WORK/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home" \
    APPDATA=$'/tmp/x\e]0;owned\a\e[2J' "$MEMORATO_BIN" --help >"$WORK/escape.out" 2>&1) \
    || fail "--help with escapes: status $?"
grep -q $'\e' "$WORK/escape.out" && fail "an escape character reached the terminal"
grep -qF '(jetzt: /tmp/x\x1B]0;owned\x07\x1B[2J)' "$WORK/escape.out" \
    || fail "escapes not shown: $(grep jetzt "$WORK/escape.out" | head -n 1)"

[ -z "$(ls -A "$WORK/home")" ] || fail "files were written: $(find "$WORK/home")"
[ -z "$(ls -A "$WORK/cwd")" ] || fail "files were written: $(find "$WORK/cwd")"
# An explicit platform is left to Qt: offscreen starts without any display (the program runs
# until the time bound ends it).
mkdir -p "$WORK/home2" "$WORK/cwd2"
rc=0
(cd "$WORK/cwd2" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home2" APPDATA="$WORK/home2" \
    WINDIR="$WORK/home2" QT_QPA_PLATFORM=offscreen timeout 3 "$MEMORATO_BIN" 5 \
    >"$WORK/offscreen.out" 2>&1) || rc=$?
[ "$rc" = 124 ] || fail "QT_QPA_PLATFORM=offscreen: status $rc: $(cat "$WORK/offscreen.out")"
grep -qF 'Keine Anzeige' "$WORK/offscreen.out" && fail "offscreen refused"
echo "PASS befehlszeile"
