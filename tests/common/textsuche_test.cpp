/*
 * Checks searching, counting, replacing and line sorting in UTF-8 texts, where a match covers
 * whole characters as a user sees them, never a part of one. In QInStr2, AllesErsetzen and
 * Suchtext a "?" in the search text stands for any one such character. Case is treated
 * differently: QInStr2 folds only ASCII letters, while AllesErsetzen and folded Suchtext searches
 * also fold letters such as Ä, Ł and Σ. Tables of named rows drive most checks, each through a
 * parameterised test.
 */
#include "common/textsuche.h"

#include <gtest/gtest.h>

namespace {

using common::InCount;
using common::QInStr2;

struct SuchFall {
    const char* name;
    // Counted in code points from 1, like the expected position, where 0 means not found.
    std::size_t start;
    std::string text, suche;
    std::size_t erwartet;
};

class QInStr2Test : public ::testing::TestWithParam<SuchFall> {};

TEST_P(QInStr2Test, FindsFirstMatchAtOrAfterStart) {
    const auto& f = GetParam();
    EXPECT_EQ(QInStr2(f.start, f.text, f.suche), f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, QInStr2Test,
    ::testing::Values(SuchFall{"first_match", 1, "Hund und Hund", "Hund", 1},
                      SuchFall{"from_start_skips_earlier", 2, "Hund und Hund", "Hund", 10},
                      SuchFall{"ascii_case_ignored", 1, "ein HUND", "hund", 5},
                      SuchFall{"wildcard_any_char", 1, "die Hand", "H?nd", 5},
                      SuchFall{"wildcard_matches_umlaut", 1, "Hände", "H?nde", 1},
                      SuchFall{"umlaut_case_not_folded", 1, "ärger", "ÄRGER", 0},
                      SuchFall{"umlaut_exact_rest_folded", 1, "ärger", "äRGER", 1},
                      SuchFall{"no_match", 1, "Katze", "Hund", 0},
                      SuchFall{"start_past_end", 9, "Hund", "Hund", 0},
                      SuchFall{"match_at_very_end", 1, "abc", "c", 3},
                      SuchFall{"empty_search", 1, "abc", "", 0},
                      SuchFall{"search_longer_than_text", 1, "ab", "abc", 0},
                      SuchFall{"question_mark_literal_in_text", 1, "wer?", "r?", 3},
                      // Positions and "?" count characters, not bytes.
                      SuchFall{"position_after_multibyte", 1, "Łódź ist groß", "ist", 6},
                      SuchFall{"wildcard_one_multibyte_char", 1, "Dvořák", "Dvo?ák", 1},
                      SuchFall{"wildcard_emoji", 1, "a😀b", "a?b", 1},
                      SuchFall{"two_wildcards_not_one_emoji", 1, "a😀b", "a??b", 0},
                      SuchFall{"wildcard_not_half_a_char", 1, "ra", "?a", 1},
                      SuchFall{"l_stroke_never_matches_ascii", 1, "ra", "łł", 0},
                      SuchFall{"l_stroke_found", 1, "Kraków, Łódź, łłł", "łł", 15},
                      SuchFall{"start_counts_characters", 3, "ééé", "é", 3},
                      SuchFall{"polish_case_not_folded_first_pass", 1, "łódź", "ŁÓDŹ", 0},
                      // Texts as a user sees them: canonically equivalent forms are equal, and
                      // a "?" or a match takes whole user-perceived characters.
                      SuchFall{"precomposed_finds_decomposed", 1, "ein Cafe\u0301", "Café", 5},
                      SuchFall{"decomposed_finds_precomposed", 1, "ein Café", "Cafe\u0301", 5},
                      SuchFall{"wildcard_takes_letter_with_accent", 1, "Cafe\u0301!", "Caf?!", 1},
                      SuchFall{"no_match_ending_inside_a_character", 1, "Cafe\u0301", "Cafe", 0},
                      SuchFall{"no_match_beginning_inside_a_character", 1, "e\u0301a", "\u0301a",
                               0},
                      SuchFall{"wildcard_emoji_with_skin_tone", 1, "x👍🏽y", "x?y", 1},
                      SuchFall{"wildcard_family_emoji", 1, "a👨‍👩‍👧b", "a?b", 1},
                      SuchFall{"wildcard_crlf_is_one_character", 1, "a\r\nb", "a?b", 1},
                      SuchFall{"position_counts_code_points", 1, "e\u0301 ab", "ab", 4},
                      SuchFall{"accent_order_equivalent", 1, "q\u0323\u0307", "q\u0307\u0323", 1},
                      SuchFall{"decomposed_umlaut_case_not_folded", 1, "a\u0308rger", "ÄRGER", 0},
                      // A search anchored on its rarest piece still finds the first match.
                      SuchFall{"first_of_several_matches", 1, "xaq axq ayq", "a?q", 5},
                      SuchFall{"wildcard_before_the_rare_piece", 1, "xxzq yzq", "?zq", 2},
                      SuchFall{"wildcards_between_pieces", 1, "ab-c ab+cd", "b?cd", 7},
                      SuchFall{"wildcards_over_wide_characters", 1, "é😀zq", "??zq", 1},
                      SuchFall{"rare_piece_before_start", 4, "zq azq", "?zq", 4},
                      SuchFall{"piece_missing_behind_start", 2, "azq", "a?q", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InCountTest, CountsNonOverlappingExactMatches) {
    // The CR of a CR LF pair is counted by itself here, although a "?" in QInStr2 takes the pair
    // as one character.
    EXPECT_EQ(InCount("a\r\nb\r\nc", "\r"), 2u);
    // Counting goes on behind each match, so "aaaa" holds "aa" twice, not three times.
    EXPECT_EQ(InCount("aaaa", "aa"), 2u);
    EXPECT_EQ(InCount("aaa", "aa"), 1u);
    EXPECT_EQ(InCount("", "\r"), 0u);
    // An empty search text matches nothing, instead of matching at every position.
    EXPECT_EQ(InCount("abc", ""), 0u);
}

TEST(InCountTest, CountsCharactersOfMultibyteTexts) {
    // The first group holds one pair, the single ł none, and the group of three one pair with a
    // letter left over.
    EXPECT_EQ(common::InCount("łł ł łłł", "łł"), 2u);
    EXPECT_EQ(common::InCount("ra", "ł"), 0u);
    EXPECT_EQ(common::InCount("😀\r😀\r", "\r"), 2u);
}

struct ErsetzFall {
    const char* name;
    std::string text, suche, ersatz, erwartet;
    std::size_t anzahl;
};

class AllesErsetzenTest : public ::testing::TestWithParam<ErsetzFall> {};

TEST_P(AllesErsetzenTest, ReplacesEveryMatchOnce) {
    const auto& f = GetParam();
    // No row expects 99, so a call that leaves the count untouched fails, also in the rows that
    // expect 0.
    std::size_t anzahl = 99;
    EXPECT_EQ(common::AllesErsetzen(f.text, f.suche, f.ersatz, anzahl), f.erwartet);
    EXPECT_EQ(anzahl, f.anzahl);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, AllesErsetzenTest,
    ::testing::Values(
        ErsetzFall{"replacement_contains_search", "Hund und Hund", "Hund", "Hunde",
                   "Hunde und Hunde", 2},
        ErsetzFall{"wildcard", "Hund und Hand", "H?nd", "Katze", "Katze und Katze", 2},
        ErsetzFall{"umlaut_case_folded_both_sides", "Ärger äRGER", "ärger", "x", "x x", 2},
        ErsetzFall{"adjacent_matches", "aaaa", "aa", "b", "bb", 2},
        ErsetzFall{"doubling_stops", "~a~", "~", "~~", "~~a~~", 2},
        ErsetzFall{"none", "Katze", "Hund", "x", "Katze", 0},
        ErsetzFall{"longer_replacement_at_end", "xyab", "ab", "abab", "xyabab", 1},
        ErsetzFall{"replacement_outside_1252", "x und x", "x", "ółw", "ółw und ółw", 2},
        ErsetzFall{"polish_case_folded", "Łódź łÓDŹ", "łódź", "Lodz", "Lodz Lodz", 2},
        ErsetzFall{"sigma_forms_folded", "ΣΑΣ σας", "σας", "x", "x x", 2},
        ErsetzFall{"wildcard_over_emoji", "a😀b a€b", "a?b", "-", "- -", 2},
        ErsetzFall{"wildcard_takes_the_accent_too", "Cafe\u0301", "Caf?", "Tee", "Tee", 1},
        ErsetzFall{"both_forms_replaced", "Cafe\u0301 und CAFÉ", "café", "Tee", "Tee und Tee", 2},
        ErsetzFall{"form_kept_outside_matches", "e\u0301 Hund e\u0301", "hund", "Katze",
                   "e\u0301 Katze e\u0301", 1},
        ErsetzFall{"skin_tone_not_left_behind", "x👍🏽y", "x?y", "ok", "ok", 1},
        ErsetzFall{"every_anchored_match", "aXq aYq azq", "a?q", "-", "- - -", 3},
        ErsetzFall{"line_breaks", "a~b~", "~", "\r\n", "a\r\nb\r\n", 2},
        ErsetzFall{"no_match_unchanged", "abc", "~", "\r\n", "abc", 0},
        ErsetzFall{"empty_text", "", "~", "x", "", 0},
        ErsetzFall{"empty_search_changes_nothing", "abc", "", "x", "abc", 0},
        ErsetzFall{"capital_search_finds_small", "ein Haus, ein haus", "HAUS", "Boot",
                   "ein Boot, ein Boot", 2},
        ErsetzFall{"umlaut_case_ignored", "Ärger ärger", "äRGER", "Spaß", "Spaß Spaß", 2},
        ErsetzFall{"replacement_contains_search_doubles_once", "~a~~", "~", "~~", "~~a~~~~", 3},
        ErsetzFall{"remove", "x-y-z", "-", "", "xyz", 2},
        ErsetzFall{"whole_text", "abc", "ABC", "z", "z", 1},
        ErsetzFall{"search_longer_than_text", "ab", "abc", "z", "ab", 0},
        // A "~" that an accent joins is part of another character: a message keeps it.
        ErsetzFall{"tilde_joined_to_an_accent_stays", "~\u0301x~", "~", "|", "~\u0301x|", 1},
        ErsetzFall{"stray_bytes_kept", "\xFF~\xFE", "~", "|", "\xFF|\xFE", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllesErsetzen, LargeTextWithManyMatches) {
    std::string text;
    // Many short matches in one text: copying the whole rest of the text at each match would make
    // this case very slow, though no time limit is checked.
    for (int i = 0; i < 200000; ++i) text += "x~";
    std::size_t anzahl = 0;
    const std::string ergebnis = common::AllesErsetzen(text, "~", "\r\n", anzahl);
    EXPECT_EQ(anzahl, 200000u);
    // Each of the 200000 pairs grows from two bytes to three.
    EXPECT_EQ(ergebnis.size(), 600000u);
    EXPECT_EQ(ergebnis.substr(0, 6), "x\r\nx\r\n");
    EXPECT_EQ(ergebnis.find('~'), std::string::npos);
}

// A match's bytes are those of the text as it stands, whatever form the search text has.
TEST(SuchtextTest, MatchCoversTheTextAsItStands) {
    // The same word twice: first with e and a separate accent, then in capitals with a composed É.
    const std::string text = "xCafe\u0301y CAFÉ";
    const common::Suchtext t(text, common::Schreibung::Gefaltet);
    const auto erster = t.Finde("café", common::Schreibung::Gefaltet);
    // The result may be empty and is dereferenced below, so the test has to stop here if nothing
    // was found.
    ASSERT_TRUE(erster);
    // anfang and ende are byte offsets with ende exclusive. Here they are 1 and 7: four letters
    // and the two bytes of the accent, although the search text has the composed é.
    EXPECT_EQ(text.substr(erster->anfang, erster->ende - erster->anfang), "Cafe\u0301");
    // The third argument is where the search begins; the end of the first match leads on to the
    // next one without overlap.
    const auto zweiter = t.Finde("Cafe\u0301", common::Schreibung::Gefaltet, erster->ende);
    ASSERT_TRUE(zweiter);
    EXPECT_EQ(text.substr(zweiter->anfang, zweiter->ende - zweiter->anfang), "CAFÉ");
    EXPECT_EQ(t.AlleFunde("caf?", common::Schreibung::Gefaltet).size(), 2u);
    EXPECT_FALSE(t.Finde("café", common::Schreibung::Gefaltet, zweiter->ende));
}

struct SortFall {
    const char* name;
    std::string block, erwartet;
};

class ZeilenSortierenTest : public ::testing::TestWithParam<SortFall> {};

TEST_P(ZeilenSortierenTest, SortsLinesWithoutRegardToCase) {
    EXPECT_EQ(common::ZeilenSortieren(GetParam().block), GetParam().erwartet);
}

// Lines are cut at CR LF or a lone CR and joined with CR LF, but a line end closing the block
// stays as it was: "b\rA\r" gives "A\r\nb\r". A lone LF does not cut, so "z\na" moves as one line.
// Case is ignored and accents count only between lines that are otherwise equal: "ärger" sorts
// between "apfel" and "birne", but "ab" comes before "äb". ß sorts as ss, so "straße" stands
// between "strasse" and "strasze". Lines with equal keys keep their order, as "b" and "B" do.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZeilenSortierenTest,
    ::testing::Values(SortFall{"three_lines", "b\r\nA\r\nc", "A\r\nb\r\nc"},
                      SortFall{"whole_lines_keep_their_line_end", "b\r\nA\r\nc\r\n",
                               "A\r\nb\r\nc\r\n"},
                      SortFall{"whole_lines_ending_in_lone_cr", "b\rA\r", "A\r\nb\r"},
                      SortFall{"lone_cr_cuts", "b\rA", "A\r\nb"},
                      SortFall{"lone_lf_stays_in_line", "z\na\r\nb", "b\r\nz\na"},
                      SortFall{"equal_keys_keep_order", "b\r\nB\r\na", "a\r\nb\r\nB"},
                      SortFall{"umlauts_by_lowered_key", "öm\r\nÖl", "Öl\r\nöm"},
                      SortFall{"umlaut_beside_its_base_letter", "birne\r\närger\r\napfel",
                               "apfel\r\närger\r\nbirne"},
                      SortFall{"sharp_s_as_ss",
                               "straß"
                               "e\r\nstrasse\r\nstrasze",
                               "strasse\r\nstraß"
                               "e\r\nstrasze"},
                      SortFall{"plain_before_accented", "äb\r\nab", "ab\r\näb"},
                      SortFall{"empty_selection", "", ""},
                      SortFall{"polish_beside_base_letter", "m\r\nlu\r\nło", "ło\r\nlu\r\nm"},
                      SortFall{"emoji_and_arrow_kept", "b😀\r\na→", "a→\r\nb😀"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
