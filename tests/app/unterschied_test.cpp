#include "app/unterschied.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <random>

namespace {

using app::Abweichung;
using app::Einstellungen;

Einstellungen Regeln(int gross, int leer, int satz) {
    Einstellungen e;
    e.GrossKlein = gross;
    e.Leerzeichen = leer;
    e.Satzzeichen = satz;
    return e;
}

// One letter per code point: . same, A different, F missing, Z extra.
std::string Zeichen(const std::vector<app::MarkiertesZeichen>& seite) {
    std::string s;
    for (const auto& z : seite) s += ".AFZ"[static_cast<int>(z.art)];
    return s;
}

struct Fall {
    const char* name;
    std::string eingabe, richtig;
    Einstellungen regeln;
    std::string text, marksEingabe, marksRichtig;
};

class UnterschiedTest : public ::testing::TestWithParam<Fall> {};

TEST_P(UnterschiedTest, MarksWhatTheRulesCount) {
    const Fall& f = GetParam();
    const app::Unterschied u = app::UnterschiedBilden(f.eingabe, f.richtig, f.regeln);
    EXPECT_EQ(app::UnterschiedText(u), f.text);
    EXPECT_EQ(Zeichen(u.eingabe), f.marksEingabe);
    EXPECT_EQ(Zeichen(u.richtig), f.marksRichtig);
    EXPECT_EQ(u.Keiner(), f.marksEingabe.find_first_not_of('.') == std::string::npos &&
                              f.marksRichtig.find_first_not_of('.') == std::string::npos);
}

const Einstellungen kVorgabe = Regeln(1, 0, 0);  // case counts, blanks and signs do not

INSTANTIATE_TEST_SUITE_P(
    Table, UnterschiedTest,
    ::testing::Values(
        Fall{"same", "Haus", "Haus", kVorgabe, "Haus", "....", "...."},
        Fall{"extra_letter_at_end", "Hauss", "Haus", kVorgabe, "Haus[zu viel: s]", "....Z", "...."},
        Fall{"extra_letter_inside", "Hamus", "Haus", kVorgabe, "Ha[zu viel: m]us", "..Z..", "...."},
        Fall{"missing_letter", "Hus", "Haus", kVorgabe, "H[fehlt: a]us", "...", ".F.."},
        Fall{"missing_first_letter", "aus", "Haus", kVorgabe, "[fehlt: H]aus", "...", "F..."},
        Fall{"different_letter", "Hans", "Haus", kVorgabe, "Ha[\u201En\u201C statt \u201Eu\u201C]s",
             "..A.", "..A."},
        Fall{"swapped_letters", "Hasu", "Haus", kVorgabe, "Ha[zu viel: s]u[fehlt: s]", "..Z.",
             "...F"},
        Fall{"umlaut_typed_plain", "Tur", "T\u00FCr", kVorgabe,
             "T[\u201Eu\u201C statt \u201E\u00FC\u201C]r", ".A.", ".A."},
        Fall{"umlaut_right", "T\u00FCr", "T\u00FCr", kVorgabe, "T\u00FCr", "...", "..."},
        Fall{"sharp_s_typed_as_ss", "Stra\u0073se", "Stra\u00DFe", kVorgabe,
             "Stra[\u201Ess\u201C statt \u201E\u00DF\u201C]e", "....AZ.", "....A."},
        // A decomposed accent is the same character as the composed one.
        Fall{"decomposed_accent_same", "Cafe\u0301", "Caf\u00E9", kVorgabe, "Caf\u00E9", "....",
             "...."},
        Fall{"accent_left_out", "Cafe", "Caf\u00E9", kVorgabe,
             "Caf[\u201Ee\u201C statt \u201E\u00E9\u201C]", "...A", "...A"},
        Fall{"case_counts", "haus", "Haus", Regeln(1, 0, 0),
             "[\u201Eh\u201C statt \u201EH\u201C]aus", "A...", "A..."},
        Fall{"case_ignored", "haus", "Haus", Regeln(0, 0, 0), "Haus", "....", "...."},
        Fall{"umlaut_case_ignored", "\u00DCBER", "\u00FCber", Regeln(0, 0, 0), "\u00FCber", "....",
             "...."},
        Fall{"umlaut_case_counts", "\u00DCber", "\u00FCber", Regeln(1, 0, 0),
             "[\u201E\u00DC\u201C statt \u201E\u00FC\u201C]ber", "A...", "A..."},
        // Simple case folding: the two small sigmas and the capital are one letter.
        Fall{"final_sigma_case_ignored", "\u03A3\u039F\u03A6\u039F\u03A3",
             "\u03C3\u03BF\u03C6\u03BF\u03C2", Regeln(0, 0, 0), "\u03C3\u03BF\u03C6\u03BF\u03C2",
             ".....", "....."},
        Fall{"stroke_l_case_ignored", "\u0141\u00F3d\u017A", "\u0142\u00F3d\u017A", Regeln(0, 0, 0),
             "\u0142\u00F3d\u017A", "....", "...."},
        Fall{"case_ignored_other_letter_marked", "hAUS", "Hans", Regeln(0, 0, 0),
             "Ha[\u201EU\u201C statt \u201En\u201C]s", "..A.", "..A."},
        Fall{"blank_ignored", "Haus t\u00FCr", "Haust\u00FCr", Regeln(1, 0, 0), "Haust\u00FCr",
             "........", "......."},
        Fall{"blank_counts", "Haus t\u00FCr", "Haust\u00FCr", Regeln(1, 1, 0),
             "Haus[zu viel: Leerzeichen]t\u00FCr", "....Z...", "......."},
        Fall{"blank_missing_counts", "Haust\u00FCr", "Haus t\u00FCr", Regeln(1, 1, 0),
             "Haus[fehlt: Leerzeichen]t\u00FCr", ".......", "....F..."},
        Fall{"punctuation_ignored", "Ja, klar", "Ja klar.", Regeln(1, 0, 0), "Ja klar.", "........",
             "........"},
        Fall{"punctuation_counts", "Ja, klar", "Ja klar.", Regeln(1, 0, 1),
             "Ja[zu viel: ,] klar[fehlt: .]", "..Z.....", ".......F"},
        Fall{"digits_ignored", "Nr 13", "Nr 12", Regeln(1, 0, 0), "Nr 12", ".....", "....."},
        Fall{"digits_count", "Nr 13", "Nr 12", Regeln(1, 0, 1),
             "Nr 1[\u201E3\u201C statt \u201E2\u201C]", "....A", "....A"},
        // Signs beyond code 64 always count.
        Fall{"quotes_always_count", "\u201EJa\u201C", "Ja", Regeln(1, 0, 0),
             "[zu viel: \u201E]Ja[zu viel: \u201C]", "Z..Z", ".."},
        Fall{"missing_word_blanks_ignored", "Der Vogel f\u00E4ngt Wurm",
             "Der Vogel f\u00E4ngt den Wurm", Regeln(1, 0, 0),
             "Der Vogel f\u00E4ngt [fehlt: den] Wurm", "....................",
             "................FFF....."},
        Fall{"missing_word_blanks_count", "Der Vogel f\u00E4ngt Wurm",
             "Der Vogel f\u00E4ngt den Wurm", Regeln(1, 1, 0),
             "Der Vogel f\u00E4ngt [fehlt: den ]Wurm", "....................",
             "................FFFF...."},
        Fall{"missing_word_whose_letters_recur", "Der Hund laut", "Der Hund bellt laut", kVorgabe,
             "Der Hund [fehlt: bellt] laut", ".............", ".........FFFFF....."},
        Fall{"extra_word", "Der alte Hund", "Der Hund", kVorgabe, "Der [zu viel: alte]Hund",
             "....ZZZZ.....", "........"},
        // Code points, not UTF-16 units: one emoji is one mark.
        Fall{"emoji_extra", "a\U0001F600b", "ab", kVorgabe, "a[zu viel: \U0001F600]b", ".Z.", ".."},
        Fall{"nothing_alike", "xyz", "abc", kVorgabe, "[\u201Exyz\u201C statt \u201Eabc\u201C]",
             "AAA", "AAA"}),
    [](const auto& info) { return std::string(info.param.name); });

// The marks against a plain longest-common-subsequence table, on random texts long enough
// to cross the 64-column words: the characters left unmarked are a common subsequence of
// the longest possible length.
std::size_t TabellenLaenge(const std::u32string& a, const std::u32string& b) {
    std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            t[i][j] =
                a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

std::u32string Gleiche(const std::vector<app::MarkiertesZeichen>& seite) {
    std::u32string s;
    for (const auto& z : seite)
        if (z.art == Abweichung::Gleich) s += z.zeichen;
    return s;
}

TEST(UnterschiedZufall, LeavesALongestCommonSubsequenceUnmarked) {
    std::mt19937 zufall(20261220);
    const std::u32string alphabet = U"ab\u00E4c";
    const Einstellungen alles = Regeln(1, 1, 1);
    for (int runde = 0; runde < 200; ++runde) {
        auto text = [&] {
            std::u32string s(std::uniform_int_distribution<int>(0, 300)(zufall), U'a');
            for (char32_t& c : s) c = alphabet[std::uniform_int_distribution<int>(0, 3)(zufall)];
            return s;
        };
        const std::u32string a = text(), b = text();
        const auto utf8 = [](const std::u32string& s) {
            return QString::fromStdU32String(s).toStdString();
        };
        const app::Unterschied u = app::UnterschiedBilden(utf8(a), utf8(b), alles);
        ASSERT_EQ(Gleiche(u.eingabe), Gleiche(u.richtig)) << "runde " << runde;
        ASSERT_EQ(Gleiche(u.eingabe).size(), TabellenLaenge(a, b)) << "runde " << runde;
        const auto anders = [](const auto& seite) {
            return std::count_if(seite.begin(), seite.end(),
                                 [](const auto& z) { return z.art == Abweichung::Anders; });
        };
        ASSERT_EQ(anders(u.eingabe), anders(u.richtig)) << "runde " << runde;
    }
}

}  // namespace

namespace {

// Where the typed answer gets the mark for something missing.
TEST(UnterschiedLuecken, StandWhereTheMissingTextBelongs) {
    const struct {
        const char* eingabe;
        const char* richtig;
        std::vector<int> luecken;
    } faelle[] = {
        {"Hus", "Haus", {1}},
        {"aus", "Haus", {0}},
        {"Hau", "Haus", {3}},
        {"Der Vogel f\u00E4ngt Wurm", "Der Vogel f\u00E4ngt den Wurm", {16}},
        {"Der Hund laut", "Der Hund bellt laut", {9}},
        {"Hans", "Haus", {}},  // different, nothing missing
        {"Hauss", "Haus", {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(app::UnterschiedBilden(f.eingabe, f.richtig, kVorgabe).luecken, f.luecken)
            << f.eingabe;
}

}  // namespace
