#!/usr/bin/env bash
# Questions in Chinese and with colour emoji (a skin tone included) are shown in their own
# letters, not as boxes, and are answered right when typed. The fonts come from the packages
# the Debian package recommends; without them this run says so instead of passing on boxes.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"

CJK=$'\u4e1c\u4eac\u662f\u65e5\u672c\u7684\u9996\u90fd \u6211\u7231\u5b66\u4e60'
EMOJI=$'Gut gemacht \U0001F44D\U0001F3FD und \U0001F600 \u2764\ufe0f'
for zeichen in 4e1c 1f44d 1f3fd 1f600; do
    [ -n "$(fc-list ":charset=$zeichen" family)" ] ||
        { echo "FAIL: no font for U+$zeichen (fonts-wqy-microhei or fonts-noto-cjk, fonts-noto-color-emoji)" >&2; exit 1; }
done

e2e_setup

frage() {  # $1: the one question of the file, $2: its typed form, $3: names the screenshots
    {
        printf 'Fragen in anderen Schriften\r\n'
        printf '%s\r\n' "$1"
        for _ in $(seq 20); do printf '.Kommentar\r\n'; done
    } >"$WORK/cwd/Daten.Txt"
    e2e_start
    answer_question "$2" "schrift_$3"
    end_with_f12
}

frage "$CJK" "$CJK" cjk
frage "$EMOJI" $'Gut gemacht \U0001F44D\U0001F3FD und \U0001F600 \u2764' emoji
# Both answers were right: only the two closing lines are in the mistakes log.
expect_file "$WORK/cwd/Fehler.Txt" \
    "Das waren die 1  Fragen vom {DATE} {TIME}\r\n\r\nDas waren die 1  Fragen vom {DATE} {TIME}\r\n\r\n"
echo "e2e schriften: ok"
