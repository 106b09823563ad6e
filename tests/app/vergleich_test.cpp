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
        Fall{"all_ignored", "Die T\xFCr, Nr. 12!", Regeln(0, 0, 0), "diet\xFCrnr"},
        Fall{"case_counts", "Die T\xFCr, Nr. 12!", Regeln(1, 0, 0), "DieT\xFCrNr"},
        Fall{"blanks_count", "Die T\xFCr, Nr. 12!", Regeln(0, 1, 0), "die t\xFCr nr "},
        Fall{"punctuation_counts", "Die T\xFCr, Nr. 12!", Regeln(0, 0, 1), "diet\xFCr,nr.12!"},
        Fall{"umlaut_capitals_lowered", "\xC4\xD6\xDC", Regeln(0, 0, 0), "\xE4\xF6\xFC"},
        // Codes 33 to 64 go, digits included; other signs stay.
        Fall{"codes_33_to_64", "!\"#$%&'()*+,-./0123456789:;<=>?@", Regeln(1, 0, 0), ""},
        Fall{"other_signs_stay",
             "\xAB"
             "a\xBB"
             " 5\xB0 [x]",
             Regeln(1, 0, 0),
             "\xAB"
             "a\xBB\xB0[x]"},
        Fall{"everything_counts", " A b. ", Regeln(1, 1, 1), " A b. "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IstRichtig, DoorExampleEqualUnlessPunctuationCounts) {
    EXPECT_TRUE(app::IstRichtig("diet\xFCrnr", "Die T\xFCr, Nr. 12!", Regeln(0, 0, 0)));
    EXPECT_FALSE(app::IstRichtig("diet\xFCrnr", "Die T\xFCr, Nr. 12!", Regeln(0, 0, 1)));
    EXPECT_FALSE(app::IstRichtig("diet\xFCrnr", "Die T\xFCr, Nr. 12!", Regeln(1, 0, 0)));
}

}  // namespace
