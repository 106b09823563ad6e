#include "common/druck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/utf8.h"

namespace {

// A printer whose characters (code points of UTF-8) are all one unit wide and whose lines
// are one unit high.
class FesterDrucker : public common::Drucker {
  public:
    FesterDrucker(double breite, double hoehe) : breite_(breite), hoehe_(hoehe) {}

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setzeX(double x) override { x_ = x; }
    void setzeY(double y) override { y_ = y; }
    // Counts code points, so an emoji with a skin tone is two units wide although it is seen as
    // one character.
    double textBreite(const std::string& t) const override {
        return double(platform::utf8::length(t));
    }
    double textHoehe(const std::string&) const override { return 1; }
    void drucke(const std::string& t) override {
        auto& zeile = zeilen[y_];
        // Has to run before the text is appended and x_ moves on, as only an empty line still
        // shows where it begins.
        if (zeile.empty()) anfang[y_] = x_;
        zeile += t;
        // Each piece is checked by itself. Two halves of a cut character would join up again in
        // zeile and look whole there.
        if (!platform::utf8::isValid(t)) ++zerschnitten;
        x_ += textBreite(t);
    }
    // Goes back to 0, not to a left bound, so the wrapping has to set x again on every new line.
    // The test with left bound 2 checks this through anfang.
    void neueZeile() override {
        x_ = 0;
        y_ += 1;
    }
    double seitenBreite() const override { return breite_; }
    double seitenHoehe() const override { return hoehe_; }

    std::map<double, std::string> zeilen;  // by y
    std::map<double, double> anfang;       // x where each line began
    int zerschnitten = 0;                  // printed pieces that cut a character

  private:
    double breite_, hoehe_;
    double x_ = 0, y_ = 0;
};

TEST(DruckeUmbrochen, WrapsWholeWordsKeepingSeparators) {
    FesterDrucker d(13, 100);  // right bound 12
    // The four numbers are left, top, right and bottom bound, and -1 asks for the default: width
    // less 1 on the right, height less 1.5 at the bottom. "eins zwei-" takes 10 units; with "drei
    // " it would be 15 and pass 12.
    const auto rest = common::DruckeUmbrochen(d, "eins zwei-drei vier", -1, -1, -1, -1);
    EXPECT_EQ(rest, "");
    ASSERT_EQ(d.zeilen.size(), 2u);
    EXPECT_EQ(d.zeilen[0], "eins zwei-");
    EXPECT_EQ(d.zeilen[1], "drei vier");
}

TEST(DruckeUmbrochen, WordReachingRightBoundExactlyGoesToNextLine) {
    FesterDrucker d(100, 100);
    // "abcd " is 5 wide: 0 + 5 reaches the bound 5, so it moves down; "abc" (3 < 5) stays.
    common::DruckeUmbrochen(d, "abc", -1, -1, 5, -1);
    EXPECT_EQ(d.zeilen[0], "abc");
    FesterDrucker e(100, 100);
    common::DruckeUmbrochen(e, "abcd ", -1, -1, 5, -1);
    EXPECT_EQ(e.zeilen.count(0), 0u);
    EXPECT_EQ(e.zeilen[1], "abcd ");
}

TEST(DruckeUmbrochen, CarriageReturnStartsLineAtLeftBoundAndLineFeedsAreDropped) {
    FesterDrucker d(100, 100);
    // Only the carriage return moves to a new line. The line feed vanishes without leaving a
    // blank, so "cd\nef" prints as "cdef".
    const auto rest = common::DruckeUmbrochen(d, "ab\r\ncd\nef", 2, 3, -1, -1);
    EXPECT_EQ(rest, "");
    EXPECT_EQ(d.zeilen[3], "ab");
    EXPECT_EQ(d.anfang[3], 2);
    EXPECT_EQ(d.zeilen[4], "cdef");
    EXPECT_EQ(d.anfang[4], 2);
}

TEST(DruckeUmbrochen, OnlyLineFeedsPrintNothing) {
    FesterDrucker d(100, 100);
    EXPECT_EQ(common::DruckeUmbrochen(d, "\n\n\n", -1, -1, -1, -1), "");
    // Even printing an empty piece would create an entry, so an empty map shows that drucke was
    // not called at all.
    EXPECT_TRUE(d.zeilen.empty());
}

TEST(DruckeUmbrochen, TextEndingInsideAWordPrintsThatWord) {
    FesterDrucker d(100, 100);
    EXPECT_EQ(common::DruckeUmbrochen(d, "ein Wor", -1, -1, -1, -1), "");
    EXPECT_EQ(d.zeilen[0], "ein Wor");
}

TEST(DruckeUmbrochen, WordWiderThanTheLineIsBrokenAtTheRightBound) {
    FesterDrucker d(6, 100);  // right bound 5
    // "Riesenwort " cannot follow "ab " and starts on a new line, where pieces of 4 stay below the
    // bound 5. The remaining "rt " is 3 wide, and "cd" would reach 5 exactly, so it moves down
    // too.
    common::DruckeUmbrochen(d, "ab Riesenwort cd", -1, -1, -1, -1);
    const std::map<double, std::string> erwartet{
        {0, "ab "}, {1, "Ries"}, {2, "enwo"}, {3, "rt "}, {4, "cd"}};
    EXPECT_EQ(d.zeilen, erwartet);
}

TEST(DruckeUmbrochen, TenThousandCharactersWithoutBlanksStayInsideThePage) {
    FesterDrucker d(116, 1000);  // right bound 115
    const std::string wort(10000, 'x');
    EXPECT_EQ(common::DruckeUmbrochen(d, wort, 2, -1, -1, -1), "");
    std::string gedruckt;
    for (const auto& [y, zeile] : d.zeilen) {
        // The byte count equals the width only because the word is plain ASCII. From x 2, a line
        // takes at most 112 characters, ending at 114.
        EXPECT_LT(d.anfang[y] + double(zeile.size()), 115) << "line " << y;
        gedruckt += zeile;
    }
    EXPECT_EQ(gedruckt, wort);
}

TEST(DruckeUmbrochen, BrokenWordStopsAtTheBottomAndReturnsItsRest) {
    FesterDrucker d(6, 4.5);  // right bound 5, bottom bound 3
    // The bottom bound may be reached but not passed, unlike the right one: the line at y 2 ends
    // at exactly 3 and is printed, the next would end at 4.
    const auto rest = common::DruckeUmbrochen(d, "abcdefghijklmnop qr", -1, -1, -1, -1);
    const std::map<double, std::string> erwartet{{0, "abcd"}, {1, "efgh"}, {2, "ijkl"}};
    EXPECT_EQ(d.zeilen, erwartet);
    EXPECT_EQ(rest, "mnop qr");
}

TEST(DruckeUmbrochen, RestBeginsWithTheWordThatDidNotFitWithItsSeparator) {
    // Bottom bound 3 - 1.5 = 1.5: a second line (y 1, height 1) would pass it.
    FesterDrucker d(8, 3);  // right bound 7
    // "aaa " and "bbb " together are 8 wide and pass the bound 7, so the second word needs a line
    // that the page no longer has.
    const auto rest = common::DruckeUmbrochen(d, "aaa bbb ccc-ddd", -1, -1, -1, -1);
    EXPECT_EQ(d.zeilen[0], "aaa ");
    EXPECT_EQ(d.zeilen.size(), 1u);
    EXPECT_EQ(rest, "bbb ccc-ddd");
}

TEST(DruckeUmbrochen, LinesEndedByCarriageReturnsAlsoStopAtTheBottom) {
    FesterDrucker d(100, 100);
    // The first line ends at 1, below the bound 1.5, and the second would end at 2. The line break
    // after "a" is used up, so the rest starts directly with "b".
    const auto rest = common::DruckeUmbrochen(d, "a\r\nb\r\nc", -1, -1, -1, 1.5);
    EXPECT_EQ(d.zeilen[0], "a");
    EXPECT_EQ(d.zeilen.size(), 1u);
    EXPECT_EQ(rest, "b\r\nc");
}

TEST(DruckeUmbrochen, RestKeepsTheCarriageReturnOfTheWordThatDidNotFit) {
    FesterDrucker d(5, 100);  // right bound 4
    EXPECT_EQ(common::DruckeUmbrochen(d, "aa bb\r\ncc", -1, -1, -1, 1.5), "bb\r\ncc");
    EXPECT_EQ(d.zeilen[0], "aa ");
}

// A word wider than the line is cut between characters, never inside one: every printed
// piece is whole UTF-8, and an emoji with its skin tone stays one.
struct BreitesWort {
    const char* name;
    std::string zeichen;
    // Eleven units stay below the bound 12 and a twelfth would reach it. With two units per emoji,
    // five make 10 and a sixth would reach 12.
    std::size_t proZeile;  // characters on a line of width 13 (right bound 12)
};

class BreitesWortTest : public ::testing::TestWithParam<BreitesWort> {};

TEST_P(BreitesWortTest, IsCutBetweenCharacters) {
    const auto& f = GetParam();
    std::string wort;
    for (int i = 0; i < 40; ++i) wort += f.zeichen;
    FesterDrucker d(13, 100);
    EXPECT_EQ(common::DruckeUmbrochen(d, wort, -1, -1, -1, -1), "");
    EXPECT_EQ(d.zerschnitten, 0);
    std::string gedruckt;
    // The map is ordered by y, so joining its lines from top to bottom has to give back the whole
    // word.
    for (const auto& [y, zeile] : d.zeilen) gedruckt += zeile;
    EXPECT_EQ(gedruckt, wort);
    std::string ersteZeile;
    for (std::size_t i = 0; i < f.proZeile; ++i) ersteZeile += f.zeichen;
    EXPECT_EQ(d.zeilen[0], ersteZeile);
}

INSTANTIATE_TEST_SUITE_P(Faelle, BreitesWortTest,
                         ::testing::Values(BreitesWort{"euro", "€", 11},
                                           BreitesWort{"emoji", "😀", 11},
                                           BreitesWort{"cjk", "中", 11},
                                           BreitesWort{"skin_tone", "👍🏽", 5},
                                           BreitesWort{"ascii", "x", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
