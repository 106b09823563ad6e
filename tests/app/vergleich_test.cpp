/*
 * Checks how texts are brought into a comparable form and what follows from that. One table pins
 * the output of Normieren under different rules, a second pins the verdict of IstRichtig for pairs
 * of answer and question. The last two tests cover lines that leave nothing to type:
 * NichtsEintippbar has to recognise them and IstFrage has to refuse them.
 */
#include "app/vergleich.h"

#include "app/fragendatei.h"

#include <gtest/gtest.h>

namespace {

using app::Einstellungen;

// Regeln(0, 0, 0) lets nothing but the letters and higher signs count, while Regeln(1, 1, 1) is
// the strictest setting. Even that one drops control and invisible characters.
Einstellungen Regeln(int gross, int leer, int satz) {
    Einstellungen e;
    e.GrossKlein = gross;
    e.Leerzeichen = leer;
    e.Satzzeichen = satz;
    return e;
}

// The unnamed namespace keeps this type apart from the differently built Fall of the marking test,
// so both can be linked into one program.
struct Fall {
    const char* name;
    std::string text;
    Einstellungen regeln;
    std::string erwartet;
};

class NormierenTest : public ::testing::TestWithParam<Fall> {};

TEST_P(NormierenTest, GivesTheComparableForm) {
    // Compares UTF-8 byte by byte. An accent left decomposed in the result would fail here even
    // though it looks the same.
    EXPECT_EQ(app::Normieren(GetParam().text, GetParam().regeln), GetParam().erwartet);
}

// Removing signs does not tidy the blanks around them: in "Die Tür, Nr. 12!" the digits and the
// "!" go, but the blank before them stays, which gives "die tür nr " with a blank at its end. Nor
// are blanks trimmed at the ends, as " A b. " shows. Lowering works on single characters, so "ß"
// stays one letter and does not become "ss". The range of dropped signs is plain ASCII, which is
// why a fullwidth digit survives.
INSTANTIATE_TEST_SUITE_P(
    Table, NormierenTest,
    ::testing::Values(
        Fall{"all_ignored", "Die Tür, Nr. 12!", Regeln(0, 0, 0), "dietürnr"},
        Fall{"case_counts", "Die Tür, Nr. 12!", Regeln(1, 0, 0), "DieTürNr"},
        Fall{"blanks_count", "Die Tür, Nr. 12!", Regeln(0, 1, 0), "die tür nr "},
        Fall{"punctuation_counts", "Die Tür, Nr. 12!", Regeln(0, 0, 1), "dietür,nr.12!"},
        Fall{"umlaut_capitals_lowered", "ÄÖÜ", Regeln(0, 0, 0), "äöü"},
        // Codes 33 to 64 go, digits included; other signs stay.
        Fall{"codes_33_to_64", "!\"#$%&'()*+,-./0123456789:;<=>?@", Regeln(1, 0, 0), ""},
        Fall{"other_signs_stay",
             "«"
             "a»"
             " 5° [x]",
             Regeln(1, 0, 0),
             "«"
             "a»°[x]"},
        Fall{"everything_counts", " A b. ", Regeln(1, 1, 1), " A b. "},
        Fall{"polish_lowered", "ŁÓDŹ", Regeln(0, 0, 0), "łódź"},
        Fall{"sharp_s_stays", "Straße", Regeln(0, 0, 0), "straße"},
        Fall{"arrow_euro_emoji_stay", "→ 3 € 😀", Regeln(1, 0, 0), "→€😀"},
        Fall{"decomposed_composed",
             "Caf"
             "e\u0301",
             Regeln(1, 1, 1), "Caf\u00E9"},
        Fall{"fullwidth_digit_is_not_ascii", "１!", Regeln(1, 0, 0), "１"},
        Fall{"tab_and_ctrl_z_never_count", "a\tb\x1A", Regeln(1, 1, 1), "ab"},
        // Invisible characters take no part; every kind of blank is a blank.
        Fall{"soft_hyphen_zero_width_marks_gone",
             "Haus\u00ADt\u00FCr\u200B\u200E\u200F\uFEFF\u2060", Regeln(1, 1, 1), "Haust\u00FCr"},
        Fall{"variation_selector_gone", "\u2764\uFE0F", Regeln(1, 1, 1), "\u2764"},
        Fall{"no_break_space_is_a_blank", "10\u00A0kg\u202F5\u3000x\u2003y", Regeln(1, 1, 1),
             "10 kg 5 x y"},
        Fall{"no_break_space_dropped_with_blanks", "10\u00A0kg\u202Fx", Regeln(1, 0, 1), "10kgx"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IstRichtig, DoorExampleEqualUnlessPunctuationCounts) {
    // With nothing counting, the question shrinks to "dietürnr" and meets the answer. When signs
    // count it becomes "dietür,nr.12!", and when case counts "DieTürNr", so the same answer fails
    // both times.
    EXPECT_TRUE(app::IstRichtig("dietürnr", "Die Tür, Nr. 12!", Regeln(0, 0, 0)));
    EXPECT_FALSE(app::IstRichtig("dietürnr", "Die Tür, Nr. 12!", Regeln(0, 0, 1)));
    EXPECT_FALSE(app::IstRichtig("dietürnr", "Die Tür, Nr. 12!", Regeln(1, 0, 0)));
}

// The typed answer comes first and the question second, the same order in which IstRichtig takes
// them.
struct Vergleich {
    const char* name;
    std::string antwort, frage;
    Einstellungen regeln;
    bool richtig;
};

class IstRichtigTest : public ::testing::TestWithParam<Vergleich> {};

TEST_P(IstRichtigTest, ComparesCharactersNotBytes) {
    EXPECT_EQ(app::IstRichtig(GetParam().antwort, GetParam().frage, GetParam().regeln),
              GetParam().richtig);
}

// Both sides go through the same rules. In no_break_space_blanks_ignored_default_rules, signs,
// digits and blanks all drop out, so "zB 10 kg" and "z. B. 10 kg" both become "zBkg". A tab is a
// control character and no blank: it vanishes, "Name\tWert" becomes "NameWert", and a typed blank
// in its place is wrong as soon as blanks count. With case ignored the capital sharp s equals the
// small one, but neither equals "ss".
INSTANTIATE_TEST_SUITE_P(
    Table, IstRichtigTest,
    ::testing::Values(
        Vergleich{"typed_like_file", "Dvořák spielt in Łódź → 3 €", "Dvořák spielt in Łódź → 3 €",
                  Regeln(1, 1, 1), true},
        // Both sides losing the same letters must not make a wrong answer right.
        Vergleich{"other_letters_wrong", "Dvorak spielt in Lodz -> 3 €",
                  "Dvořák spielt in Łódź → 3 €", Regeln(0, 0, 0), false},
        Vergleich{"l_stroke_case_ignored", "łódź", "ŁÓDŹ", Regeln(0, 0, 0), true},
        Vergleich{"l_stroke_case_counts", "łódź", "ŁÓDŹ", Regeln(1, 0, 0), false},
        Vergleich{"umlaut_case_ignored", "ärger", "ÄRGER", Regeln(0, 0, 0), true},
        Vergleich{"sigma_forms_case_ignored", "σας", "ΣΑΣ", Regeln(0, 0, 0), true},
        Vergleich{"final_sigma_case_ignored", "ΣΑς", "σασ", Regeln(0, 0, 0), true},
        Vergleich{"sharp_s_is_not_ss", "strasse", "Straße", Regeln(0, 0, 0), false},
        Vergleich{"sharp_s_capital_case_ignored", "straße", "STRAẞE", Regeln(0, 0, 0), true},
        Vergleich{"decomposed_in_file_precomposed_typed", "Café", "Cafe\u0301", Regeln(1, 1, 1),
                  true},
        Vergleich{"tab_in_question", "Name Wert", "Name\tWert", Regeln(1, 1, 1), false},
        Vergleich{"tab_in_question_blanks_ignored", "NameWert", "Name\tWert", Regeln(1, 0, 1),
                  true},
        Vergleich{"ctrl_z_at_end", "Ende", "Ende\x1A", Regeln(1, 1, 1), true},
        Vergleich{"emoji_differs", "Gut 😀", "Gut 😁", Regeln(0, 0, 0), false},
        // A word processor's soft hyphen, zero-width and direction marks cannot be seen, so
        // they never decide, on neither side.
        Vergleich{"soft_hyphen_in_question", "Haust\u00FCr ist zu", "Haus\u00ADt\u00FCr ist zu",
                  Regeln(1, 1, 1), true},
        Vergleich{"soft_hyphen_typed", "Haus\u00ADt\u00FCr", "Haust\u00FCr", Regeln(1, 1, 1), true},
        Vergleich{"zero_width_space_in_question", "Hallo Welt", "Hallo\u200B Welt", Regeln(1, 1, 1),
                  true},
        Vergleich{"direction_marks_in_question", "\u05E9\u05DC\u05D5\u05DD 3",
                  "\u200F\u05E9\u05DC\u05D5\u05DD\u200E 3", Regeln(1, 1, 1), true},
        Vergleich{"zero_width_joiner_in_question", "Fu\u00DFball", "Fu\u00DF\u200Dball",
                  Regeln(1, 1, 1), true},
        Vergleich{"bom_inside_question", "Anfang", "\uFEFFAnfang", Regeln(1, 1, 1), true},
        Vergleich{"invisible_does_not_make_wrong_right", "Haustor", "Haus\u00ADt\u00FCr",
                  Regeln(0, 0, 0), false},
        // Every white space character is a blank: matched by a typed blank, dropped with
        // the blanks, and still a blank where blanks count.
        Vergleich{"no_break_space_typed_as_blank", "z. B. 10 kg", "z.\u00A0B. 10\u00A0kg",
                  Regeln(1, 1, 1), true},
        Vergleich{"no_break_space_blanks_ignored", "z.B.10kg", "z.\u00A0B. 10\u00A0kg",
                  Regeln(1, 0, 1), true},
        Vergleich{"no_break_space_blanks_ignored_default_rules", "zB 10 kg",
                  "z.\u00A0B. 10\u00A0kg", Regeln(1, 0, 0), true},
        Vergleich{"narrow_and_ideographic_spaces", "a b c", "a\u202Fb\u3000c", Regeln(1, 1, 1),
                  true},
        Vergleich{"no_break_space_missing_blanks_count", "z.B. 10 kg", "z.\u00A0B. 10\u00A0kg",
                  Regeln(1, 1, 1), false},
        Vergleich{"no_break_space_typed_for_blank", "a\u00A0b", "a b", Regeln(1, 1, 1), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NichtsEintippbar, LinesThatCanNeverBeAnswered) {
    const struct {
        const char* name;
        std::string zeile;
        bool nichts;
    } faelle[] = {
        {"tab", "\t", true},
        {"ctrl_z", "\x1A", true},
        {"controls", "\t\x01\x7F", true},
        {"empty", "", true},
        {"tab_and_letter", "\ta", false},
        {"blank", " ", true},
        {"zero_width_only", "\u200B\u200D\u2060", true},
        {"soft_hyphens_only", "\u00AD\u00AD", true},
        {"direction_marks_and_bom", "\u200E\u200F\uFEFF", true},
        {"combining_accents_only", "\u0301\u0308", true},
        {"no_break_spaces_only", "\u00A0\u202F", true},
        {"accent_on_letter", "e\u0301", false},
        {"soft_hyphen_in_word", "Haus\u00ADt\u00FCr", false},
        {"punctuation", "?!", false},
        {"emoji", "\U0001F600", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(app::NichtsEintippbar(f.zeile), f.nichts) << f.name;
}

}  // namespace

namespace {

// A line whose every character is invisible, a lone accent or a blank cannot be typed, so
// it is never asked; a blank of any kind makes a whole sentence.
TEST(IstFrage, NeverALineWithNothingToType) {
    const struct {
        const char* name;
        std::string zeile;
        // Goes to IstFrage as its second argument. With 0, the rows holding a blank are questions
        // and the single word is not. The lines with nothing to type are tried with 1 and have to
        // be refused there as well.
        int laenge;
        bool frage;
    } faelle[] = {
        {"zero_width_only", "\u200B\u200B\u200B", 1, false},
        {"soft_hyphen_only", "\u00AD", 1, false},
        {"combining_accents_only", "\u0301\u0301", 1, false},
        {"marks_and_no_break_space", "\u200E\u00A0\uFEFF", 1, false},
        {"soft_hyphen_in_sentence", "Haus\u00ADt\u00FCr ist zu", 0, true},
        {"no_break_space_makes_a_sentence", "10\u00A0kg", 0, true},
        {"one_word_with_zero_width_space", "Haus\u200Bt\u00FCr", 0, false},
    };
    for (const auto& f : faelle) EXPECT_EQ(app::IstFrage(f.zeile, f.laenge), f.frage) << f.name;
}

}  // namespace
