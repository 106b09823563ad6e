#!/usr/bin/env bash
# Texts as word processors leave them: soft hyphens, zero-width characters, direction marks,
# a BOM inside a line and no-break spaces. What the memorise window shows is what the user
# types, and it is judged right; lines with nothing to type are never asked; a compulsory
# series over such a file ends once its right answer is given.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

# 1. A Windows-1252 file: one question with a soft hyphen (0xAD) between its words' parts,
# twenty lines of only soft hyphens or no-break spaces that nobody could answer. With one
# compulsory answer, F12 ends the run only when that answer was judged right.
{
    printf 'Unsichtbare Zeichen\r\n'
    printf 'Haus\xadt\xfcr ist zu\r\n'
    for _ in $(seq 10); do printf '\xad\xad\xad\r\n\xa0\xa0\r\n'; done
} >"$WORK/cwd/Daten.Txt"
e2e_start 1
answer_question $'Haust\u00fcr ist zu' zeichen_pflicht
end_with_f12
expect_file "$WORK/cwd/Fehler.Txt" "Das waren die 1  Fragen vom {DATE} {TIME}\r\n\r\n"

# 2. A UTF-8 file whose question holds a zero-width space, a left-to-right mark, a BOM and
# no-break spaces; typed with plain blanks, first with blanks counting, then ignored.
FRAGE=$'z.\u00a0B. 10\u00a0kg Mehl\u200b\u200e und \ufeffZucker'
{
    printf 'Unsichtbare Zeichen in UTF-8\r\n'
    printf '%s\r\n' "$FRAGE"
    for _ in $(seq 10); do printf '\u200b\u200d\r\n\u0301\u0301\r\n'; done
} >"$WORK/cwd/Daten.Txt"
printf '[Memorato]\r\nLeerzeichen= 1\r\nSatzzeichen= 1\r\n' >"$WORK/appdata/Ranova16.ini"
e2e_start 1
answer_question "z. B. 10 kg Mehl und Zucker" zeichen_leerzeichen_zaehlen
end_with_f12
sed -i 's/^Leerzeichen=.*/Leerzeichen= 0\r/' "$WORK/appdata/Ranova16.ini"
e2e_start 1
answer_question "z.B. 10kg Mehlund Zucker" zeichen_leerzeichen_egal
end_with_f12
expect_file "$WORK/cwd/Fehler.Txt" \
    "Das waren die 1  Fragen vom {DATE} {TIME}\r\n\r\nDas waren die 1  Fragen vom {DATE} {TIME}\r\n\r\nDas waren die 1  Fragen vom {DATE} {TIME}\r\n\r\n"
# 3. A UTF-8 file whose heading (never asked) holds one stray Windows-1252 byte: the
# question below it still reads as its writer meant it, and is judged right as typed.
rm -f "$WORK/cwd/Fehler.Txt"
{
    printf 'Fragen f\xe4r die Reise\r\n'
    printf '%s\r\n' $'Stra\u00dfe nach \u0141\u00f3d\u017a'
    for _ in $(seq 20); do printf '.Anmerkung\r\n'; done
} >"$WORK/cwd/Daten.Txt"
e2e_start 1
answer_question $'Stra\u00dfe nach \u0141\u00f3d\u017a' zeichen_streubyte
end_with_f12
expect_file "$WORK/cwd/Fehler.Txt" "Das waren die 1  Fragen vom {DATE} {TIME}\r\n\r\n"
echo "e2e zeichen: ok"
