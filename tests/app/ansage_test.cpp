// The spoken form of a difference: what speech would drop (letter case, blanks, punctuation,
// invisible characters) is said in words.
#include "app/ansage.h"

#include <gtest/gtest.h>

namespace {

// The three switches are plain ints passed by position, so two swapped arguments still compile;
// the order is letter case, blanks, punctuation. Fields not set here keep the defaults of
// Einstellungen.
app::Einstellungen Regeln(int gross, int leer, int satz) {
    app::Einstellungen e;
    e.GrossKlein = gross;
    e.Leerzeichen = leer;
    e.Satzzeichen = satz;
    return e;
}

// The two texts are not interchangeable: what only richtig has is expected as „fehlt“, what only
// eingabe has as „zu viel“.
struct Fall {
    const char* name;
    std::string eingabe, richtig;
    app::Einstellungen regeln;
    std::string ansage;
};

class AnsageTest : public ::testing::TestWithParam<Fall> {};

// The result is compared whole, so the text outside the brackets and the place of each bracket are
// tested along with the words inside.
TEST_P(AnsageTest, NamesWhatSpeechWouldDrop) {
    const Fall& f = GetParam();
    EXPECT_EQ(app::UnterschiedAnsage(app::UnterschiedBilden(f.eingabe, f.richtig, f.regeln)),
              f.ansage);
}

// Neighbouring differences share one bracket, first the typed characters, then the wanted ones:
// HUND against Hund keeps the H and names U, N, D before u, n, d. Repeats are counted by their
// surplus, so four typed blanks against one give 3. With the blank switch at 0, a blank inside a
// missing stretch goes unmentioned, as between the comma and „bellt“.
const Fall kFaelle[] = {
    {"small_for_capital_and_missing_word", "der Hund bellt", "Der Hund bellt laut", Regeln(1, 0, 0),
     "[kleines d statt großes D]er Hund bellt [„laut“ fehlt]"},
    {"capital_for_small", "Der HUnd", "Der Hund", Regeln(1, 0, 0),
     "Der H[großes U statt kleines u]nd"},
    {"polish_l", "łódź", "Łódź", Regeln(1, 0, 0), "[kleines ł statt großes Ł]ódź"},
    {"umlaut", "äpfel", "Äpfel", Regeln(1, 0, 0), "[kleines ä statt großes Ä]pfel"},
    {"two_letters_of_a_word", "HUND", "Hund", Regeln(1, 0, 0),
     "H[großes U großes N großes D statt kleines u kleines n kleines d]"},
    {"other_letter_quoted", "Hxus", "Haus", Regeln(1, 0, 0), "H[„x“ statt „a“]us"},
    {"comma_missing", "Ja klar", "Ja, klar", Regeln(1, 0, 1), "Ja[Komma fehlt] klar"},
    {"comma_extra", "Ja, klar", "Ja klar", Regeln(1, 0, 1), "Ja[Komma zu viel] klar"},
    {"full_stop_for_comma", "Ja. klar", "Ja, klar", Regeln(1, 0, 1), "Ja[Punkt statt Komma] klar"},
    {"blank_missing", "DerHund", "Der Hund", Regeln(1, 1, 0), "Der[Leerzeichen fehlt]Hund"},
    {"three_blanks_are_counted", "Der    Hund", "Der Hund", Regeln(1, 1, 0),
     "Der [3 Leerzeichen zu viel]Hund"},
    {"no_break_space_missing", "DerHund", "Der\u00A0Hund", Regeln(1, 1, 0),
     "Der[geschütztes Leerzeichen fehlt]Hund"},
    // A typed blank matches a no-break space, and invisible characters never count, so the
    // spoken form has nothing to say about them, as the verdict has not.
    {"no_break_space_typed_as_blank", "Der Hund", "Der\u00A0Hund", Regeln(1, 1, 0),
     "Der\u00A0Hund"},
    {"soft_hyphen_is_no_difference", "Wör\u00ADter", "Wörter", Regeln(1, 0, 0), "Wörter"},
    {"zero_width_space_is_no_difference", "Haus\u200B", "Haus", Regeln(1, 0, 0), "Haus"},
    {"combining_mark", "q\u0301", "q", Regeln(1, 0, 0), "q[Kombinationszeichen zu viel]"},
    {"word_with_its_punctuation", "Der Hund", "Der Hund, bellt.", Regeln(1, 0, 1),
     "Der Hund[Komma „bellt“ Punkt fehlt]"},
    {"two_commas_counted", "a,,b", "ab", Regeln(1, 0, 1), "a[2 mal Komma zu viel]b"},
};

// The row's name becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faelle, AnsageTest, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
