/*
 * Checks the practising of missed texts in two steps: which texts a learning log yields for a
 * question file, and how a round then asks them. The log bytes become a Lernstand, UebungsTexte
 * matches it against the counted file under the given comparison rules, and a table holds the
 * expected texts with their line numbers. The second test hands such a list straight to a
 * Fragerunde and follows its counters through a miss, two right answers and the end of the
 * practice.
 */
#include "app/lernstand_ueben.h"

#include <gtest/gtest.h>

#include "app/fragendatei.h"
#include "app/fragerunde.h"
#include "app/lernstand_log.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

app::Lernstand Log(const std::string& bytes) {
    app::LernstandLeser leser;
    leser.Einlesen(bytes);
    return leser.Ende();
}

struct UebenFall {
    const char* name;
    app::Einstellungen regeln;
    std::vector<std::pair<std::string, int>> erwartet;  // text, line number, in order
};

class UebungsTexteTest : public ::testing::TestWithParam<UebenFall> {};

// The question file now; the log from before, with one text since edited away, one written
// in another case and without its comma, one comment line and one Windows-1252 line.
TEST_P(UebungsTexteTest, MissedTextsStillInTheFileMostMissedFirst) {
    TempHome home;
    // The literal is split after \xDF and \xE4 because a hex escape swallows every hex digit
    // behind it, and the next letters, e and f, are such digits.
    TempHome::write(home.work() / "Daten.Txt",
                    "Kopfzeile\r\nDer Hund bellt, laut\r\n. Kommentar\r\nGr\xFC\xDF"
                    "e aus K\xF6ln\r\nDie Katze schl\xE4"
                    "ft\r\n");
    app::FragenDatei datei((home.work() / "Daten.Txt").string());
    datei.ZeilenZaehlen();
    // Misses here: Grüße 2, Katze 1, the dog sentence 1 in each of two spellings; the deleted text
    // (3) and the comment line (1) must drop out. The two spellings add up to 2 only when case and
    // punctuation are both ignored.
    const app::Lernstand stand =
        Log("Falsch :x\r\nRichtig:Die Katze schl\xC3\xA4"
            "ft\r\n"
            "Falsch :x\r\nRichtig:Der Hund bellt, laut\r\n"
            "Falsch :x\r\nRichtig:der hund bellt laut\r\n"
            "Falsch :x\r\nRichtig:Gel\xF6schter Text\r\n"
            "Falsch :x\r\nRichtig:Gel\xF6schter Text\r\n"
            "Falsch :x\r\nRichtig:Gel\xF6schter Text\r\n"
            "Falsch :x\r\nRichtig:. Kommentar\r\n"
            "Falsch :x\r\nRichtig:Gr\xFC\xDF"
            "e aus K\xF6ln\r\n"
            "Falsch :x\r\nRichtig:Gr\xFC\xDF"
            "e aus K\xF6ln\r\n"
            "Das waren die 5  Fragen vom 19.12.2026 10:15:33\r\n\r\n");

    const auto texte = app::UebungsTexte(stand, datei, GetParam().regeln);
    std::vector<std::pair<std::string, int>> ist;
    for (const auto& t : texte) ist.emplace_back(t.Text, t.ZeilenNr);
    EXPECT_EQ(ist, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Regeln, UebungsTexteTest,
    ::testing::Values(
        UebenFall{"case_and_punctuation_ignored",
                  {0, 0, 0, 0, 1},
                  {{"Grüße aus Köln", 4}, {"Der Hund bellt, laut", 2}, {"Die Katze schläft", 5}}},
        UebenFall{"case_counts",
                  {0, 1, 0, 0, 1},
                  {{"Grüße aus Köln", 4}, {"Die Katze schläft", 5}, {"Der Hund bellt, laut", 2}}},
        UebenFall{"punctuation_counts",
                  {0, 0, 0, 1, 1},
                  {{"Grüße aus Köln", 4}, {"Die Katze schläft", 5}, {"Der Hund bellt, laut", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A practice asks each text until it is answered right once, counts as a series does, and
// then is done; the next series is a normal one again.
TEST(Uebungsrunde, EachTextUntilRightThenDone) {
    TempHome home;
    std::string daten = "Kopf\r\n";
    for (int i = 2; i <= 20; ++i) daten += "Zeile " + std::string(1, char('a' + i)) + " hier\r\n";
    TempHome::write(home.work() / "Daten.Txt", daten);
    app::Fragerunde runde((home.work() / "Daten.Txt").string());
    runde.ZeilenZaehlen();
    runde.Regeln.GrossKlein = 0;
    ASSERT_TRUE(runde.NeueFrage());
    runde.Pruefen("falsch");

    // The wrong answer just given leaves a count behind, so the zeros below prove that Ueben
    // starts the counters afresh.
    runde.Ueben({{"Zeile h hier", 7, 3}, {"Zeile d hier", 3, 1}});
    EXPECT_TRUE(runde.Uebt());
    EXPECT_EQ(runde.AnzahlFalsch, 0);
    EXPECT_EQ(runde.FrageNr, 0);

    ASSERT_TRUE(runde.NeueFrage());
    EXPECT_EQ(runde.FrageText, "Zeile h hier");
    EXPECT_FALSE(runde.Pruefen("Zeile d hier"));
    EXPECT_EQ(runde.ZeilenNr, 7);  // asked again
    EXPECT_TRUE(runde.Pruefen("zeile h hier"));
    EXPECT_FALSE(runde.UebungFertig());
    ASSERT_TRUE(runde.NeueFrage());
    EXPECT_EQ(runde.FrageText, "Zeile d hier");
    EXPECT_TRUE(runde.Pruefen("Zeile d hier"));
    EXPECT_TRUE(runde.UebungFertig());
    EXPECT_FALSE(runde.NeueFrage());
    EXPECT_EQ(runde.FrageNr, 2);
    EXPECT_EQ(runde.AnzahlRichtig, 2);
    EXPECT_EQ(runde.AnzahlFalsch, 1);

    // An empty list leaves practice mode, and the next question is number 1 again.
    runde.Ueben({});
    EXPECT_FALSE(runde.Uebt());
    EXPECT_FALSE(runde.UebungFertig());
    ASSERT_TRUE(runde.NeueFrage());
    EXPECT_EQ(runde.FrageNr, 1);
}

}  // namespace
