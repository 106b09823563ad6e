#!/usr/bin/env bash
# The program as a Wayland client: weston's headless back end as the compositor (no X
# server at all), the program on Qt's wayland platform, title window first. It must reach
# its first memorise window (read over AT-SPI, since no X tool sees Wayland windows) and
# end cleanly on SIGTERM, keeping the window position stored for X11 (Wayland cannot
# tell one).
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"

WORK=$(mktemp -d /tmp/memorato-wayland-XXXXXX)
mkdir -p "$WORK/prog" "$WORK/cwd" "$WORK/appdata" "$WORK/windows" "$WORK/config" "$WORK/home"
cp "$MEMORATO_BIN" "$WORK/prog/memorato"
export APPDATA="$WORK/appdata" WINDIR="$WORK/windows" XDG_CONFIG_HOME="$WORK/config"
export HOME="$WORK/home" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
unset DISPLAY DBUS_SESSION_BUS_ADDRESS
trap 'wayland_teardown' EXIT

wayland_teardown() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
    a11y_teardown
    [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}

a11y_setup
trap 'wayland_teardown' EXIT
weston --backend=headless-backend.so --socket=memorato-wl --idle-time=0 --width=1280 \
    --height=800 --log="$WORK/weston.log" >/dev/null 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/memorato-wl" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/memorato-wl" ] || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }
export WAYLAND_DISPLAY=memorato-wl QT_QPA_PLATFORM=wayland
# In a sanitizer build: Mesa's EGL has no frame pointers, so only the slow unwinder finds
# the library names the leak suppressions match.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

TEXT="Der Hund bellt laut"
{
    printf 'Fragen zum Test\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$TEXT"; done
} >"$WORK/cwd/Daten.Txt"
printf '[Memorato]\r\nForm_Links= 1500\r\nForm_Oben= 900\r\n' >"$APPDATA/Ranova16.ini"

e2e_start
# A headless compositor has no keyboard, so no window becomes active and nothing holds the
# focus; the window and its text are read instead.
atspi fenster "Diesen Text gut merken!" >"$WORK/merken.txt" || fail "no memorise window under Wayland"
sed 's/^/  [Wayland] /' "$WORK/merken.txt"
grep -qxF "label|$TEXT||$TEXT" "$WORK/merken.txt" || fail "memorise window without its text"
grep -qxF "push button|OK||-" "$WORK/merken.txt" || fail "memorise window without its OK mark"
grep -q 'qt.qpa.plugin\|Could not' "$WORK/app.log" && fail "platform plugin trouble"
kill -0 "$APP_PID" 2>/dev/null || fail "program ended"

kill -TERM "$APP_PID"
wait_exit
[ "$APP_RC" = 0 ] || fail "exit status $APP_RC after SIGTERM"
grep -qa $'^Form_Links= 1500\r$' "$APPDATA/Ranova16.ini" || fail "stored position was overwritten: $(grep -a Form_ "$APPDATA/Ranova16.ini")"
grep -qa $'^Form_Oben= 900\r$' "$APPDATA/Ranova16.ini" || fail "stored position was overwritten"
grep -qa $'^GrossKlein= 1\r$' "$APPDATA/Ranova16.ini" || fail "the settings were not written at the end"
echo "PASS wayland"
