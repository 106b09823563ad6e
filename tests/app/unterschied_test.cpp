/*
 * Holds the marking of a typed answer against the right answer to fixed and random checks. A table
 * pins, for each pair, the rendered text, one mark per character on both sides and the answer of
 * Keiner(). Random texts are then measured against a plain subsequence table, and a short list
 * fixes the positions of the gaps. The last test ties the marking to IstRichtig, so that verdict
 * and marks cannot drift apart. Both random tests use fixed seeds and report the failing round or
 * pair.
 */
#include "app/unterschied.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <random>

namespace {

using app::Abweichung;
using app::Einstellungen;

// The arguments are positional: case, blanks, signs, where 1 makes a kind count and 0 lets it
// pass. Only these three fields are set; the others stay as Einstellungen leaves them.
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
    // The numeric value of the enumerator picks the letter, so the string has to follow the order
    // of the enumeration. Reordering the enumerators would change the letters here without a
    // compile error, and the tables below would fail.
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
    // Both sides have to be looked at, because a missing letter shows only on the right one: "Hus"
    // for "Haus" gives "..." and ".F..". For an empty string find_first_not_of also returns npos,
    // which counts as unmarked.
    EXPECT_EQ(u.Keiner(), f.marksEingabe.find_first_not_of('.') == std::string::npos &&
                              f.marksRichtig.find_first_not_of('.') == std::string::npos);
}

const Einstellungen kVorgabe = Regeln(1, 0, 0);  // case counts, blanks and signs do not

// Where the rules see two characters as equal, the text shows the spelling of the right answer:
// "haus" gives "Haus" when case is ignored. A character the rules skip stays "." even without a
// partner, so the two mark strings may differ in length, as 8 and 7 in blank_ignored. In a
// replaced run, characters pair up one to one and the surplus is extra: "ss" for "ß" gives "AZ"
// against "A", yet the text joins both into one "statt".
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
             "AAA", "AAA"},
        // Invisible characters are never marked, on neither side.
        Fall{"soft_hyphen_in_text", "Haust\u00FCr", "Haus\u00ADt\u00FCr", Regeln(1, 1, 1),
             "Haus\u00ADt\u00FCr", ".......", "........"},
        Fall{"zero_width_typed", "a\u200Bb", "ab", Regeln(1, 1, 1), "ab", "...", ".."},
        // Any blank matches a typed blank; one that is missing is named as a blank.
        Fall{"no_break_space_typed_as_blank", "10 kg", "10\u00A0kg", Regeln(1, 1, 1), "10\u00A0kg",
             ".....", "....."},
        Fall{"no_break_space_missing", "10kg", "10\u00A0kg", Regeln(1, 1, 1),
             "10[fehlt: Leerzeichen]kg", "....", "..F.."}),
    [](const auto& info) { return std::string(info.param.name); });

// The marks against a plain longest-common-subsequence table, on random texts long enough
// to cross the 64-column words: the characters left unmarked are a common subsequence of
// the longest possible length.
std::size_t TabellenLaenge(const std::u32string& a, const std::u32string& b) {
    // Cell t[i][j] holds the best length for the first i characters of a and the first j of b. Row
    // 0 and column 0 stand for an empty text and stay 0. For "ab" and "b", t[1][1] is 0 and
    // t[2][1] is t[1][0] + 1 = 1.
    std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // Rows have to be filled from the top and from left to right, since each cell reads its
    // neighbours above, to the left and diagonally between them.
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            t[i][j] =
                a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

// Serves as a check of both sides only where every rule counts and the text has no invisible
// characters. Otherwise skipped characters are marked Gleich too, without having a partner on the
// other side.
std::u32string Gleiche(const std::vector<app::MarkiertesZeichen>& seite) {
    std::u32string s;
    for (const auto& z : seite)
        if (z.art == Abweichung::Gleich) s += z.zeichen;
    return s;
}

TEST(UnterschiedZufall, LeavesALongestCommonSubsequenceUnmarked) {
    // The number sequence of mt19937 is laid down by the standard, but what the distributions make
    // of it is not. A failing round therefore repeats with the same standard library, and may hold
    // other texts with another one.
    std::mt19937 zufall(20261220);
    // Four letters over up to 300 places force many repeats and so many competing alignments. The
    // ä takes two bytes in UTF-8, so counting bytes instead of characters would miss the expected
    // length.
    const std::u32string alphabet = U"ab\u00E4c";
    const Einstellungen alles = Regeln(1, 1, 1);
    for (int runde = 0; runde < 200; ++runde) {
        auto text = [&] {
            // The range begins at 0, so an empty text on either side is among the possible inputs.
            // The filler U'a' is overwritten in the loop that follows.
            std::u32string s(std::uniform_int_distribution<int>(0, 300)(zufall), U'a');
            for (char32_t& c : s) c = alphabet[std::uniform_int_distribution<int>(0, 3)(zufall)];
            return s;
        };
        const std::u32string a = text(), b = text();
        // The table compares code points while UnterschiedBilden takes UTF-8, so only the tested
        // side goes through this conversion.
        const auto utf8 = [](const std::u32string& s) {
            return QString::fromStdU32String(s).toStdString();
        };
        const app::Unterschied u = app::UnterschiedBilden(utf8(a), utf8(b), alles);
        // Equal unmarked characters in equal order show that they form a common subsequence. Only
        // then does the length compared next say that it is a longest one.
        ASSERT_EQ(Gleiche(u.eingabe), Gleiche(u.richtig)) << "runde " << runde;
        ASSERT_EQ(Gleiche(u.eingabe).size(), TabellenLaenge(a, b)) << "runde " << runde;
        // Different characters come in pairs, one on each side, as n and u in "Hans" and "Haus".
        // Whatever has no partner has to be marked missing or extra instead.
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
    // A gap is the index of the typed character before which the missing text belongs, counted in
    // characters: "Der Vogel fängt " has 16, so "den" belongs at 16. For "Hau" the index 3 equals
    // the length and means the end. A missing run gives one entry, however long it is.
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
    // kVorgabe is still visible here because all unnamed namespaces of one source file are the
    // same namespace.
    for (const auto& f : faelle)
        EXPECT_EQ(app::UnterschiedBilden(f.eingabe, f.richtig, kVorgabe).luecken, f.luecken)
            << f.eingabe;
}

}  // namespace

namespace {

// The verdict and the marking are one rule: over random pairs, under each of the eight
// combinations of the three rules, nothing is marked exactly when the answer is right.
TEST(EineVergleichsregel, NoMarksExactlyWhenTheAnswerIsRight) {
    // Pieces of every kind the rules treat apart: letters in both cases, letters whose case
    // folds oddly, blanks of several kinds, signs and digits, controls, invisible characters,
    // a decomposed and a composed accent, signs above code 64.
    const std::vector<std::string> stuecke = {
        "a",      "A",       "\u00E4", "\u00C4", "\u00DF", "\u1E9E",    "\u03C3",
        "\u03C2", "\u03A3",  " ",      "\u00A0", "\u3000", ".",         ",",
        "1",      "@",       "\t",     "\x1A",   "\u00AD", "\u200B",    "\u200E",
        "\uFEFF", "e\u0301", "\u00E9", "e",      "\u00AB", "\U0001F600"};
    std::mt19937 zufall(20261221);
    // Gives 0 to n - 1, so n has to be at least 1. For a list that may be empty, the caller passes
    // its size plus one.
    const auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
    const auto text = [&] {
        std::vector<std::string> t(wahl(6));
        for (auto& s : t) s = stuecke[wahl(static_cast<int>(stuecke.size()))];
        return t;
    };
    // Often a near copy, so that right answers are as frequent as wrong ones.
    const auto abwandlung = [&](std::vector<std::string> t) {
        // Makes no, one or two changes. With none the answer is an exact copy and has to come out
        // right under every rule.
        for (int k = wahl(3); k > 0; --k) {
            const std::string neu = stuecke[wahl(static_cast<int>(stuecke.size()))];
            const int stelle = wahl(static_cast<int>(t.size()) + 1);
            // An empty list can only grow: size() - 1 would wrap round to a huge number, and the
            // overwrite would write outside the list. Position size() is valid for the insertion,
            // while the overwrite pulls it back to the last piece.
            if (wahl(2) == 0 || t.empty())
                t.insert(t.begin() + stelle, neu);
            else
                t[std::min<std::size_t>(stelle, t.size() - 1)] = neu;
        }
        return t;
    };
    const auto zusammen = [](const std::vector<std::string>& t) {
        std::string s;
        for (const auto& x : t) s += x;
        return s;
    };
    for (int regel = 0; regel < 8; ++regel) {
        // Each bit of regel switches one rule: 5 is binary 101, so case and signs count and blanks
        // do not.
        const Einstellungen r = Regeln(regel & 1, (regel >> 1) & 1, (regel >> 2) & 1);
        int richtig = 0, falsch = 0;
        for (int runde = 0; runde < 3000; ++runde) {
            const auto a = text();
            const std::string frage = zusammen(a);
            // About one answer in four is drawn afresh and is mostly wrong; the others start from
            // the question's own pieces.
            const std::string antwort = zusammen(wahl(4) == 0 ? text() : abwandlung(a));
            const bool ok = app::IstRichtig(antwort, frage, r);
            ASSERT_EQ(app::UnterschiedBilden(antwort, frage, r).Keiner(), ok)
                << "regel " << regel << ": \"" << antwort << "\" / \"" << frage << "\"";
            ++(ok ? richtig : falsch);
        }
        // Both verdicts come up often enough to mean something.
        EXPECT_GT(richtig, 300) << "regel " << regel;
        // The bar is a tenth of the 3000 rounds. Without it, a change to the pieces or to the
        // drawing could leave almost only one verdict, and the comparison above would pass without
        // testing much.
        EXPECT_GT(falsch, 300) << "regel " << regel;
    }
}

}  // namespace
