# Shared pieces of the end-to-end runs: a real X server with a window manager, the program
# started as a user would start it, and keyboard events from outside the process.
set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-30}

e2e_setup() {
    WORK=$(mktemp -d /tmp/memorato-e2e-XXXXXX)
    mkdir -p "$WORK/prog" "$WORK/cwd" "$WORK/appdata" "$WORK/windows" "$WORK/config" "$WORK/home"
    cp "$MEMORATO_BIN" "$WORK/prog/memorato"
    export APPDATA="$WORK/appdata" WINDIR="$WORK/windows" XDG_CONFIG_HOME="$WORK/config"
    export HOME="$WORK/home" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
    unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$WORK/display")"
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    sleep 1
    trap e2e_teardown EXIT
}

e2e_teardown() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
    kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}

e2e_start() {
    (cd "$WORK/cwd" && exec "$WORK/prog/memorato" "$@" >"$WORK/app.log" 2>&1) &
    APP_PID=$!
}

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/app.log" ] && sed 's/^/  app: /' "$WORK/app.log" >&2
    exit 1
}

# Waits until a visible window with exactly this caption exists (of process $2 when
# given, else of any); prints its id.
wait_window() {
    local name=$1 pid=${2:-} id=""
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        id=$(xdotool search --all --onlyvisible ${pid:+--pid "$pid"} --name "^${name}\$" 2>/dev/null | tail -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "${pid:-$APP_PID}" 2>/dev/null || fail "program ended while waiting for \"$name\""
        sleep 0.1
    done
    fail "no window \"$name\" within ${E2E_TIMEOUT}s"
}

# Waits until no visible window has this caption (of process $2 when given).
wait_gone() {
    local name=$1 pid=${2:-}
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        xdotool search --all --onlyvisible ${pid:+--pid "$pid"} --name "^${name}\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window \"$name\" still there after ${E2E_TIMEOUT}s"
}

# Waits for the window and gives it the focus; its id is left in FOUND.
focus_window() {
    FOUND=$(wait_window "$1") || exit 1
    activate "$FOUND"
}

activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.2
}

key() { xdotool key --delay 50 "$@"; sleep 0.2; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }
# xdotool types a character missing from the keyboard map by remapping a spare key; typed
# in a burst, the next character can be remapped before the program has read the last one.
type_unicode() {
    xdotool type --delay 250 -- "$1"
    sleep 0.5
}

# Answers the question on screen: closes the memorise window, types $1 (any characters)
# into the answer box, confirms and closes the result window. Screenshots: $2_merken, then
# $2_eingabe with the typed answer, then $2 of the result.
answer_question() {
    focus_window "Diesen Text gut merken!"; shot "$2_merken"; key Return
    wait_gone "Diesen Text gut merken!"
    focus_window "Memorato - mehr unter .*"
    key ctrl+a BackSpace
    type_unicode "$1"
    shot "$2_eingabe"
    key Return
    focus_window "Memorato"; shot "$2"; key Return; wait_gone "Memorato"
}

# Closes the memorise window of the next question and ends the run with F12; fails unless
# the program ends, with status 0 (F12 does nothing while compulsory answers remain).
end_with_f12() {
    focus_window "Diesen Text gut merken!"; key Return; wait_gone "Diesen Text gut merken!"
    focus_window "Memorato - mehr unter .*"
    key F12
    wait_exit
    [ "$APP_RC" -eq 0 ] || fail "exit status $APP_RC"
}

# A screenshot of the active window (or of window $2) with its frame, when SCREENSHOTS
# names a folder.
shot() {
    [ -n "${SCREENSHOTS:-}" ] || return 0
    mkdir -p "$SCREENSHOTS"
    sleep 0.4
    local id=${2:-$(xdotool getactivewindow)}
    import -frame -window "$id" "$SCREENSHOTS/$1.png" 2>/dev/null || import -window root "$SCREENSHOTS/$1.png"
}

wait_exit() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        kill -0 "$APP_PID" 2>/dev/null || { APP_RC=0; wait "$APP_PID" || APP_RC=$?; APP_PID=""; return 0; }
        sleep 0.1
    done
    fail "program still running after ${E2E_TIMEOUT}s"
}

# Compares a file with an expected text in which {STAMP}, {DATE}, {TIME}, {NUM} and {ANY}
# stand for the parts that depend on the moment of the run.
expect_file() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/expect_file.py" "$@" || fail "contents of $1"
}

# A private session bus with the accessibility bus beside it (at-spi2-core), so that the
# program publishes its tree over AT-SPI; call after e2e_setup. Both end by their PIDs.
a11y_setup() {
    mkdir -p -m 0700 "$WORK/run"
    export XDG_RUNTIME_DIR="$WORK/run"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$WORK/run/bus" \
        --print-address=1 >"$WORK/dbus.addr" 2>"$WORK/dbus.log" &
    DBUS_PID=$!
    for _ in $(seq 100); do [ -s "$WORK/dbus.addr" ] && break; sleep 0.1; done
    [ -s "$WORK/dbus.addr" ] || fail "no session bus"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/dbus.addr")
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
    ATSPI_PID=$!
    trap 'a11y_teardown; e2e_teardown' EXIT
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "no accessibility bus"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The launcher's own bus and the registry it started are its descendants: they end first.
a11y_teardown() {
    local kinder enkel
    atspi_ereignisse_ende
    if [ -n "${ATSPI_PID:-}" ]; then
        kinder=$(pgrep -P "$ATSPI_PID" || true)
        enkel=$(for k in $kinder; do pgrep -P "$k" || true; done)
        for p in $enkel $kinder "$ATSPI_PID"; do kill "$p" 2>/dev/null || true; done
    fi
    [ -n "${DBUS_PID:-}" ] && kill "$DBUS_PID" 2>/dev/null || true
}

# The accessibility tree as a screen reader reads it (see atspi_lesen.py), with Debian's
# own interpreter: python3-pyatspi is installed for it.
ATSPI_LESEN="$(dirname "${BASH_SOURCE[0]}")/atspi_lesen.py"
atspi() { /usr/bin/python3 "$ATSPI_LESEN" "$@"; }

# Records the events a screen reader speaks on (or the AT-SPI event types after $1) into
# file $1 until a11y_teardown or atspi_ereignisse_ende; returns once the client listens.
atspi_ereignisse() {
    local datei=$1
    shift
    /usr/bin/python3 "$ATSPI_LESEN" ereignisse "$@" >"$datei" 2>&1 &
    EREIGNIS_PID=$!
    for _ in $(seq 100); do grep -q '^bereit$' "$datei" 2>/dev/null && return 0; sleep 0.1; done
    fail "the AT-SPI event client did not start"
}
atspi_ereignisse_ende() {
    [ -n "${EREIGNIS_PID:-}" ] || return 0
    kill "$EREIGNIS_PID" 2>/dev/null || true
    wait "$EREIGNIS_PID" 2>/dev/null || true
    EREIGNIS_PID=""
}

# The outer rectangle of a window, its window-manager frame included: "x y width height".
# The size comes from xdotool getwindowgeometry; the position from xwininfo, because
# xdotool adds the frame's offset to the position of a framed window a second time.
frame_rect() {
    local X Y WIDTH HEIGHT SCREEN WINDOW extents l=0 r=0 t=0 b=0
    eval "$(xdotool getwindowgeometry --shell "$1")"
    X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    [ -n "$extents" ] && IFS=', ' read -r l r t b <<<"$extents"
    echo "$((X - l)) $((Y - t)) $((WIDTH + l + r)) $((HEIGHT + t + b))"
}

# Fails unless window $1 (named $2 in the message) is centred by its frame on the screen,
# within 2 pixels each way (the screen has no panel here, so all of it is usable).
expect_centred_on_screen() {
    local cx cy cw ch sw sh dx dy
    read -r cx cy cw ch <<<"$(frame_rect "$1")"
    sw=$(xwininfo -root | sed -n 's/.*Width: *//p'); sh=$(xwininfo -root | sed -n 's/.*Height: *//p')
    dx=$(( (2 * cx + cw) - sw )); dy=$(( (2 * cy + ch) - sh ))
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ] ||
        fail "$2 is not centred on the screen: frame $cx,$cy ${cw}x$ch, screen ${sw}x$sh"
}

# Fails unless window $1 (named $3 in the message) is centred by its frame over window $2,
# within 2 pixels each way.
expect_centred() {
    local cx cy cw ch px py pw ph dx dy
    read -r cx cy cw ch <<<"$(frame_rect "$1")"
    read -r px py pw ph <<<"$(frame_rect "$2")"
    dx=$(( (2 * cx + cw) - (2 * px + pw) )); dy=$(( (2 * cy + ch) - (2 * py + ph) ))
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ] ||
        fail "$3 is not centred over its owner: frame $cx,$cy ${cw}x$ch, owner $px,$py ${pw}x$ph"
}

# A real screen reader on the private buses of a11y_setup: speech-dispatcher with its
# espeak-ng module, sound through libao's null driver (no sound device needed), logging
# at level 5 what it is asked to say; and Orca speaking through it. Both end by their PIDs.
speech_setup() {
    local sd="$WORK/speechd"
    mkdir -p "$sd/conf" "$sd/log" "$WORK/orca"
    cp -r /etc/speech-dispatcher/. "$sd/conf/"
    printf '\nAudioOutputMethod "libao"\nDefaultModule espeak-ng\nDefaultLanguage "de"\n' \
        >>"$sd/conf/speechd.conf"
    printf 'default_driver=null\n' >"$HOME/.libao"
    speech-dispatcher -s -t 0 -l 5 -L "$sd/log" -C "$sd/conf" -c unix_socket -S "$sd/sock" \
        -P "$sd/pid" </dev/null >"$sd/out.log" 2>&1 &
    SPEECHD_PID=$!
    trap 'speech_teardown; a11y_teardown; e2e_teardown' EXIT
    for _ in $(seq 100); do [ -S "$sd/sock" ] && break; sleep 0.1; done
    [ -S "$sd/sock" ] || fail "speech-dispatcher did not start: $(tail -n 3 "$sd/out.log")"
    export SPEECHD_ADDRESS="unix_socket:$sd/sock"
    SPEECH_LOG="$sd/log/speech-dispatcher.log"
    # No echo of typed keys: the test types long answers, and the echo is not under test.
    local still='"enableKeyEcho": false, "enableEchoByCharacter": false, "enableEchoByWord": false'
    printf '{"general": {%s}, "profiles": {"default": {"profile": ["Default", "default"], %s}},
 "pronunciations": {}, "keybindings": {}}\n' "$still" "$still" >"$WORK/orca/user-settings.conf"
    orca -u "$WORK/orca" </dev/null >"$WORK/orca.log" 2>&1 &
    ORCA_PID=$!
    # Orca greets once it is listening.
    for _ in $(seq 200); do gesagt | grep -q . && return 0; sleep 0.1; done
    fail "Orca said nothing: $(tail -n 5 "$WORK/orca.log")"
}

speech_teardown() {
    [ -n "${ORCA_PID:-}" ] && kill "$ORCA_PID" 2>/dev/null || true
    [ -n "${SPEECHD_PID:-}" ] && kill "$SPEECHD_PID" 2>/dev/null || true
    ORCA_PID="" SPEECHD_PID=""
}

# What Orca has queued so far, one message a line: "<seconds since the epoch>|<text>".
gesagt() {
    /usr/bin/python3 - "$SPEECH_LOG" <<'PY'
import re, sys, time
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
muster = r"\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\] speechd:\s+Queueing message \|(.*?)\| with priority"
for stempel, mikro, nachricht in re.findall(muster, text, re.S):
    sekunden = time.mktime(time.strptime(stempel, "%b %d %H:%M:%S %Y")) + int(mikro) / 1e6
    nachricht = re.sub(r"<[^>]*>", "", nachricht).replace("\n", " ")
    print("%.3f|%s" % (sekunden, nachricht))
PY
}
