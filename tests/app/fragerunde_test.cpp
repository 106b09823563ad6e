/*
 * Drives a question round over real files in a temporary home and checks which lines it draws, how
 * it judges answers and what it counts. A fixture test builds a list of lines, and the fixture
 * writes it to disk and hands back a seeded round that has counted the file. The tests then draw
 * with NeueFrage and read the public fields. Between draws they set ZeilenNr to 0, the value a
 * right answer leaves behind, so the next call starts a new question. The last test stands apart
 * and checks the number read from a command line.
 */
#include "app/fragerunde.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "temp_home.h"

namespace {

using testing_support::TempHome;

std::string Zeilen(const std::vector<std::string>& zeilen) {
    std::string bytes;
    for (const auto& z : zeilen) bytes += z + "\r\n";
    return bytes;
}

// Line 1 a heading, then `anzahl - 1` comment lines; `texte` replace lines from 2 on.
std::vector<std::string> Kommentare(int anzahl) {
    // The heading has several words and no leading dot, so its position alone keeps it from being
    // asked.
    std::vector<std::string> z{"Kopfzeile ohne Punkt"};
    // Counting from 2 makes the number in the text equal the file line; line n sits at z[n - 1].
    for (int i = 2; i <= anzahl; ++i) z.push_back(". Kommentar " + std::to_string(i));
    return z;
}

class FragerundeTest : public ::testing::Test {
  protected:
    // A second call overwrites the file and destroys the earlier round, so references from earlier
    // calls dangle.
    app::Fragerunde& Runde(const std::vector<std::string>& zeilen, int laenge = 1) {
        TempHome::write(home.work() / "Daten.Txt", Zeilen(zeilen));
        runde = std::make_unique<app::Fragerunde>((home.work() / "Daten.Txt").string());
        runde->Mischen(4711);
        runde->Regeln.Laenge = laenge;
        runde->ZeilenZaehlen();
        return *runde;
    }
    TempHome home;
    std::unique_ptr<app::Fragerunde> runde;
};

TEST_F(FragerundeTest, TwentyLinesAreEnoughNineteenAreNot) {
    // No line here qualifies as a question, yet 20 are enough: the limit is on the total count.
    EXPECT_TRUE(Runde(Kommentare(20)).GenugZeilen());
    EXPECT_FALSE(Runde(Kommentare(19)).GenugZeilen());
}

TEST_F(FragerundeTest, OnlyQualifyingLineIsAlwaysAsked) {
    auto z = Kommentare(20);
    z[1] = "Nur diese Zeile";
    auto& r = Runde(z);
    for (int i = 1; i <= 30; ++i) {
        ASSERT_TRUE(r.NeueFrage());
        EXPECT_EQ(r.ZeilenNr, 2);
        EXPECT_EQ(r.FrageText, "Nur diese Zeile");
        EXPECT_EQ(r.FrageNr, i);
        r.ZeilenNr = 0;
    }
}

TEST_F(FragerundeTest, NeverLineOneCommentsOrEmptyLinesAndNoSingleWordsWithoutLaenge) {
    std::vector<std::string> z{"Kopf mit Blank"};
    for (int i = 2; i <= 40; ++i)
        z.push_back(i % 4 == 0   ? "Satz " + std::to_string(i)
                    : i % 4 == 1 ? "  . Kommentar"
                    : i % 4 == 2 ? "Wort" + std::to_string(i)
                                 : "   ");
    auto& r = Runde(z, 0);
    std::set<int> gefragt;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(r.NeueFrage());
        gefragt.insert(r.ZeilenNr);
        r.ZeilenNr = 0;
    }
    for (const int n : gefragt) EXPECT_EQ(n % 4, 0) << "line " << n;
    EXPECT_EQ(gefragt.size(), 10u);
}

TEST_F(FragerundeTest, NoQualifyingLineEndsTheSearch) {
    struct Fall {
        const char* name;
        std::vector<std::string> zeilen;
        int laenge;
    };
    auto nurWoerter = Kommentare(25);
    for (int i = 1; i < 25; ++i) nurWoerter[i] = "Wort";
    const Fall faelle[] = {{"all_comments", Kommentare(25), 1},
                           {"only_line_one", {"Kopf mit Blank"}, 1},
                           {"laenge_0_single_words", nurWoerter, 0}};
    for (const auto& f : faelle) {
        auto& r = Runde(f.zeilen, f.laenge);
        EXPECT_FALSE(r.NeueFrage()) << f.name;
        EXPECT_EQ(r.FrageNr, 0) << f.name;
        EXPECT_EQ(r.ZeilenNr, 0) << f.name;
    }
}

// Whether a line is found by a random draw or by the pass over the file, every line that
// qualifies has the same chance.
TEST_F(FragerundeTest, DrawIsUniformAmongFewQualifyingLines) {
    auto z = Kommentare(400);
    // First and last possible line, plus two neighbours: a search running on from a random start
    // to the next match would favour 150, after 147 comments, and hardly ever reach 151.
    for (const int n : {2, 150, 151, 400}) z[n - 1] = "Frage in Zeile " + std::to_string(n);
    auto& r = Runde(z);
    std::map<int, int> anzahl;
    for (int i = 0; i < 4000; ++i) {
        ASSERT_TRUE(r.NeueFrage());
        ++anzahl[r.ZeilenNr];
        r.ZeilenNr = 0;
    }
    ASSERT_EQ(anzahl.size(), 4u);
    for (const auto& [zeile, mal] : anzahl) {
        // The expected count is 4000 / 4 = 1000 with a standard deviation near 27, so 120 either
        // way is over four deviations.
        EXPECT_GT(mal, 880) << "line " << zeile;
        EXPECT_LT(mal, 1120) << "line " << zeile;
    }
}

TEST_F(FragerundeTest, ShortenedFileIsCountedAgain) {
    std::vector<std::string> z{"Kopf"};
    for (int i = 2; i <= 200; ++i) z.push_back("Satz " + std::to_string(i));
    auto& r = Runde(z);
    z.resize(20);
    // The round still holds the count of 200 when the file shrinks beneath it.
    TempHome::write(home.work() / "Daten.Txt", Zeilen(z));
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(r.NeueFrage());
        EXPECT_LE(r.ZeilenNr, 20);
        EXPECT_EQ(r.FrageText, "Satz " + std::to_string(r.ZeilenNr));
        r.ZeilenNr = 0;
    }
    EXPECT_EQ(r.Zeilenzahl, 20);
}

TEST_F(FragerundeTest, WrongAnswerKeepsTheTextAndRaisesTheCompulsoryCount) {
    auto z = Kommentare(20);
    // The file holds the umlaut as one Windows-1252 byte, while the answers below are UTF-8.
    z[5] = "Die T\xFCr, Nr. 12!";
    auto& r = Runde(z);
    r.Pflichtfragen = 3;
    ASSERT_TRUE(r.NeueFrage());
    EXPECT_FALSE(r.Pruefen("die tür"));
    EXPECT_EQ(r.Pflichtfragen, 4);
    EXPECT_EQ(r.ZeilenNr, 6);
    EXPECT_EQ(r.Antwort, "die tür");
    EXPECT_FALSE(r.KannEnden());
    // Missing punctuation is forgiven here. The compulsory count goes 3, 4, 3, and FrageNr stays 1
    // because both answers belong to one question.
    EXPECT_TRUE(r.Pruefen("Die Tür Nr 12"));
    EXPECT_EQ(r.Pflichtfragen, 3);
    EXPECT_EQ(r.ZeilenNr, 0);
    EXPECT_EQ(r.AnzahlRichtig, 1);
    EXPECT_EQ(r.AnzahlFalsch, 1);
    EXPECT_EQ(r.FrageNr, 1);
}

TEST_F(FragerundeTest, SameSeedSameSeries) {
    std::vector<std::string> z{"Kopf"};
    for (int i = 2; i <= 100; ++i) z.push_back("Satz " + std::to_string(i));
    auto folge = [&] {
        auto& r = Runde(z);
        std::vector<int> n;
        for (int i = 0; i < 10; ++i) {
            r.NeueFrage();
            n.push_back(r.ZeilenNr);
            r.ZeilenNr = 0;
        }
        return n;
    };
    EXPECT_EQ(folge(), folge());
}

TEST(PflichtfragenAus, LeadingNumberOfTheCommandLine) {
    EXPECT_EQ(app::PflichtfragenAus("3"), 3);
    EXPECT_EQ(app::PflichtfragenAus("12 readonly"), 12);
    EXPECT_EQ(app::PflichtfragenAus("readonly 3"), 0);
    EXPECT_EQ(app::PflichtfragenAus(""), 0);
}

}  // namespace
