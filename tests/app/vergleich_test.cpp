#include "app/vergleich.h"

#include <gtest/gtest.h>

namespace {

using app::Einstellungen;

Einstellungen Regeln(int gross, int leer, int satz) {
    Einstellungen e;
    e.GrossKlein = gross;
    e.Leerzeichen = leer;
    e.Satzzeichen = satz;
    return e;
}

struct Fall {
    const char* name;
    std::string text;
    Einstellungen regeln;
    std::string erwartet;
};

class NormierenTest : public ::testing::TestWithParam<Fall> {};

TEST_P(NormierenTest, GivesTheComparableForm) {
    EXPECT_EQ(app::Normieren(GetParam().text, GetParam().regeln), GetParam().erwartet);
}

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
        Fall{"tab_and_ctrl_z_never_count", "a\tb\x1A", Regeln(1, 1, 1), "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IstRichtig, DoorExampleEqualUnlessPunctuationCounts) {
    EXPECT_TRUE(app::IstRichtig("dietürnr", "Die Tür, Nr. 12!", Regeln(0, 0, 0)));
    EXPECT_FALSE(app::IstRichtig("dietürnr", "Die Tür, Nr. 12!", Regeln(0, 0, 1)));
    EXPECT_FALSE(app::IstRichtig("dietürnr", "Die Tür, Nr. 12!", Regeln(1, 0, 0)));
}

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
        Vergleich{"emoji_differs", "Gut 😀", "Gut 😁", Regeln(0, 0, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NurSteuerzeichen, LinesThatCanNeverBeAnswered) {
    EXPECT_TRUE(app::NurSteuerzeichen("\t"));
    EXPECT_TRUE(app::NurSteuerzeichen("\x1A"));
    EXPECT_TRUE(app::NurSteuerzeichen("\t\x01\x7F"));
    EXPECT_FALSE(app::NurSteuerzeichen(""));
    EXPECT_FALSE(app::NurSteuerzeichen("\ta"));
    EXPECT_FALSE(app::NurSteuerzeichen(" "));
}

}  // namespace
