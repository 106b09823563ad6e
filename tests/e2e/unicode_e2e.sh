#!/usr/bin/env bash
# A UTF-8 question file with letters Windows-1252 lacks, an arrow, the euro sign, an emoji
# and a decomposed "é": the answer typed with a precomposed "é" is right, a wrong answer
# with such letters goes to the mistakes log with every character intact, in UTF-8.
MEMORATO_BIN=$1
source "$(dirname "$0")/lib.sh"
e2e_setup

# In the file: "Cafe" + combining acute accent. Typed: the precomposed letter.
FRAGE_DATEI=$'Dvo\u0159\u00e1k spielt in \u0141\u00f3d\u017a \u2192 3 \u20ac \U0001F600 Cafe\u0301'
FRAGE=$'Dvo\u0159\u00e1k spielt in \u0141\u00f3d\u017a \u2192 3 \u20ac \U0001F600 Caf\u00e9'
FALSCH=$'\u0141\u00f3d\u017a \u2192 \U0001F600'
{
    printf 'Fragen mit Unicode\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$FRAGE_DATEI"; done
} >"$WORK/cwd/Daten.Txt"


# A template for expect_file: the UTF-8 bytes of a text as \x escapes.
bytes() {
    python3 -c 'import sys; sys.stdout.write("".join(chr(b) if 32 <= b < 127 and b != 92 else "\\x%02x" % b for b in sys.argv[1].encode()))' "$1"
}

e2e_start
answer_question "$FRAGE" unicode_richtig
answer_question "$FALSCH" unicode_falsch
answer_question "$FRAGE" unicode_richtig      # the same text again after the wrong answer
end_with_f12

# One wrong answer only: the first and third were judged right. The question is logged
# composed, as it was compared.
expect_file "$WORK/cwd/Fehler.Txt" \
    "Falsch :$(bytes "$FALSCH")\r\nRichtig:$(bytes "$FRAGE")\r\nDas waren die 2  Fragen vom {DATE} {TIME}\r\n\r\n"
# The question file is only read, never rewritten.
cmp -s "$WORK/cwd/Daten.Txt" <({
    printf 'Fragen mit Unicode\r\n'
    for _ in $(seq 24); do printf '%s\r\n' "$FRAGE_DATEI"; done
}) || fail "Daten.Txt changed"
echo "e2e unicode: ok"
