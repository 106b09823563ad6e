#!/usr/bin/env bash
# Hostile files in the places the program reads and writes: endless and huge files, FIFOs
# and a marker anyone could have left in the parent folder. Each time a window must come up
# within the time limit and the program's peak memory must stay under 100 MB; the figures
# are printed.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

LIMIT_KB=$((100 * 1024))
MERKEN="Diesen Text gut merken!"

good_questions() {
    {
        printf 'Fragen zum Test\r\n'
        for _ in $(seq 24); do printf 'Ein Spatz in der Hand\r\n'; done
    } >"$WORK/cwd/Daten.Txt"
}

reset_case() {
    if [ -n "${APP_PID:-}" ]; then
        kill -KILL "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
        APP_PID=""
    fi
    rm -rf "$WORK/cwd" "$WORK/appdata" "$WORK/windows" "$WORK/READONLY.TXT"
    mkdir -p "$WORK/cwd" "$WORK/appdata" "$WORK/windows"
}

# The peak resident size of the running program in kB.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$APP_PID/status"; }

# Waits for the case's window (the first visible window of the program when no caption is
# given), then checks and prints the case's figures.
first_window() {
    local name=$1 caption=${2:-} started=$3 id="" now
    for _ in $(seq $((E2E_TIMEOUT * 20))); do
        if [ -n "$caption" ]; then
            id=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | tail -n 1 || true)
        else
            id=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | tail -n 1 || true)
        fi
        [ -n "$id" ] && break
        kill -0 "$APP_PID" 2>/dev/null || fail "$name: program ended before its first window"
        sleep 0.05
    done
    [ -n "$id" ] || fail "$name: no window within ${E2E_TIMEOUT}s"
    now=$(date +%s%N)
    local peak
    peak=$(peak_kb)
    printf '%-28s window after %5d ms, peak memory %6d kB: "%s"\n' "$name" \
        $(((now - started) / 1000000)) "$peak" "$(xdotool getwindowname "$id" 2>/dev/null)"
    [ "$peak" -lt "$LIMIT_KB" ] || fail "$name: peak memory $peak kB"
}

run_case() {
    local name=$1 caption=${2:-} started
    started=$(date +%s%N)
    e2e_start
    first_window "$name" "$caption" "$started"
}

reset_case
truncate -s 2G "$WORK/cwd/Daten.Txt"
run_case "Daten.Txt 2 GB sparse" "Fehler"

reset_case
ln -s /dev/zero "$WORK/cwd/Daten.Txt"
run_case "Daten.Txt -> /dev/zero" "Fehler in MEMORATO"

reset_case
mkfifo "$WORK/cwd/Daten.Txt"
run_case "Daten.Txt FIFO" "Fehler in MEMORATO"

reset_case
good_questions
truncate -s 2G "$WORK/READONLY.TXT"
run_case "../READONLY.TXT 2 GB sparse" "Memorato, nur Leserechte"

reset_case
good_questions
mkfifo "$WORK/appdata/Ranova16.ini"
run_case "Ranova16.ini FIFO" "$MERKEN"

reset_case
good_questions
mkfifo "$WORK/windows/WIN.INI"
run_case "WIN.INI FIFO" "$MERKEN"

# Another user who may open the settings file's lock file holds its lock for ever: the start
# count fails after the bounded wait, and the training starts.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && command -v flock >/dev/null; then
    reset_case
    good_questions
    chmod 0777 "$WORK/appdata"
    chmod 0755 "$WORK"
    # One process from start to end: the shell becomes the sleep that holds the lock.
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        bash -c 'exec 9>>"$1" && flock 9 && exec sleep 600' _ "$WORK/appdata/.ranova16.ini.lock" &
    HOLDER=$!
    for _ in $(seq 100); do [ -e "$WORK/appdata/.ranova16.ini.lock" ] && break; sleep 0.05; done
    sleep 0.2
    run_case "lock held by another user" "$MERKEN"
    kill "$HOLDER" 2>/dev/null || true
    wait "$HOLDER" 2>/dev/null || true
else
    echo "SKIP lock held by another user: needs root, setpriv and flock"
fi

# The mistakes log is opened at the first wrong answer: the failure is reported, and the
# program goes on answering.
reset_case
good_questions
mkfifo "$WORK/cwd/Fehler.Txt"
run_case "Fehler.Txt FIFO" "$MERKEN"
key Return; wait_gone "$MERKEN"
focus_window "Memorato - mehr unter .*"
type_text "falsch geraten"; key Return
started=$(date +%s%N)
first_window "Fehler.Txt FIFO: report" "Memorato" "$started"
reset_case
echo "e2e hostile files: ok"
