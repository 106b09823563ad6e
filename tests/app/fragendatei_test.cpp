#include "app/fragendatei.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

class FragenDateiTest : public ::testing::Test {
  protected:
    app::FragenDatei Datei(const std::string& bytes) {
        TempHome::write(home.work() / "Daten.Txt", bytes);
        app::FragenDatei d((home.work() / "Daten.Txt").string());
        zeilen = d.ZeilenZaehlen();
        return d;
    }
    TempHome home;
    int zeilen = -1;
};

TEST_F(FragenDateiTest, CountsLinesWithAndWithoutLastLineEnd) {
    struct Fall {
        const char* name;
        std::string bytes;
        int zeilen;
    };
    const Fall faelle[] = {{"empty", "", 0},
                           {"crlf", "a\r\nb\r\n", 2},
                           {"last_without_end", "a\r\nb\r\nc", 3},
                           {"lf_only", "a\nb\nc\n", 3},
                           {"empty_lines_count", "\r\n\r\n\r\n", 3}};
    for (const auto& f : faelle) {
        Datei(f.bytes);
        EXPECT_EQ(zeilen, f.zeilen) << f.name;
    }
}

TEST_F(FragenDateiTest, ReadsLineNAndStopsAtTheEnd) {
    const auto d = Datei("Kopf\r\n  Zwei Worte  \r\nletzte");
    EXPECT_EQ(d.RoheZeile(2), "  Zwei Worte  ");
    EXPECT_EQ(d.Zeile(2), "Zwei Worte");
    EXPECT_EQ(d.Zeile(3), "letzte");
    EXPECT_EQ(d.Zeile(4), std::nullopt);
    EXPECT_EQ(d.Zeile(0), std::nullopt);
}

TEST_F(FragenDateiTest, LfOnlyLinesKeepNoCarriageReturn) {
    const auto d = Datei("a\nb\r\nc\n");
    EXPECT_EQ(d.RoheZeile(1), "a");
    EXPECT_EQ(d.RoheZeile(2), "b");
    EXPECT_EQ(d.RoheZeile(3), "c");
}

TEST_F(FragenDateiTest, LinesAcrossReadBlocks) {
    std::string bytes;
    for (int i = 1; i <= 3000; ++i) bytes += "Zeile Nummer " + std::to_string(i) + " mit Text\r\n";
    const auto d = Datei(bytes);
    EXPECT_EQ(zeilen, 3000);
    EXPECT_EQ(d.Zeile(2999), "Zeile Nummer 2999 mit Text");
}

TEST_F(FragenDateiTest, Windows1252FileGoesThroughTheDosTable) {
    const auto d = Datei(
        "Kopf\r\nT\x81r und Stra\xE1"
        "e\r\n");
    EXPECT_FALSE(d.IstUtf8());
    EXPECT_EQ(d.Zeile(2), "Tür und Straße");
}

TEST_F(FragenDateiTest, Utf8FileIsConvertedComposedAndNeverThroughTheDosTable) {
    // "a" + combining diaeresis, and an em dash whose last byte is the DOS "ö".
    const auto d = Datei("Kopf\r\nHa\xCC\x88nde \xE2\x80\x94 gut\r\n");
    EXPECT_TRUE(d.IstUtf8());
    EXPECT_EQ(d.Zeile(2), "Hände — gut");
}

TEST_F(FragenDateiTest, Windows1252TypographyIsNotTakenForDos) {
    const auto d = Datei("Kopf\r\n\x84Hallo\x93 \x85 m\xE1s \xE4\r\n");
    EXPECT_EQ(d.Kodierung(), platform::Encoding::Windows1252);
    EXPECT_EQ(d.Zeile(2), "„Hallo“ … más ä");
}

TEST_F(FragenDateiTest, Utf8LettersOutsideWindows1252StayIntact) {
    const auto d = Datei("Kopf\r\nDvořák spielt in Łódź → 3 € 😀\r\n");
    EXPECT_EQ(d.Kodierung(), platform::Encoding::Utf8);
    EXPECT_EQ(d.Zeile(2), "Dvořák spielt in Łódź → 3 € 😀");
}

TEST_F(FragenDateiTest, ByteOrderMarkMakesAnAsciiFileUtf8) {
    const auto d = Datei("\xEF\xBB\xBFKopf\r\nplain text\r\n");
    EXPECT_EQ(d.Kodierung(), platform::Encoding::Utf8Bom);
    EXPECT_EQ(d.Zeile(1), "Kopf");
    EXPECT_EQ(d.Zeile(2), "plain text");
}

TEST_F(FragenDateiTest, AtMost32767Lines) {
    std::string bytes;
    for (int i = 0; i < app::kHoechstZeilen; ++i) bytes += "x\r\n";
    Datei(bytes);
    EXPECT_EQ(zeilen, 32767);
    try {
        Datei(bytes + "eine zu viel");
        FAIL() << "32768 lines accepted";
    } catch (const platform::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("mehr als 32767 Zeilen"), std::string::npos);
    }
}

TEST(FragenDateiFehlt, RaisesFileNotFoundWithAGermanText) {
    TempHome home;
    app::FragenDatei d((home.work() / "Daten.Txt").string());
    try {
        d.ZeilenZaehlen();
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.nummer(), 53);
        EXPECT_NE(std::string(e.what()).find("nicht gefunden"), std::string::npos);
    }
}

TEST(FragenDateiPfad, FindsTheFileWhateverItsLetterCase) {
    TempHome home;
    TempHome::write(home.work() / "DATEN.TXT", "x");
    EXPECT_EQ(std::filesystem::path(app::FragenDateiPfad()).filename(), "DATEN.TXT");
}

TEST(IstFrage, CommentsEmptyLinesAndSingleWords) {
    struct Fall {
        const char* text;
        int laenge;
        bool frage;
    };
    const Fall faelle[] = {
        {"Zwei Worte", 1, true}, {"Zwei Worte", 0, true},  {"Einzeln", 1, true},
        {"Einzeln", 0, false},   {".Kommentar", 1, false}, {". Kommentar mit Text", 0, false},
        {"", 1, false},          {"Ende.", 1, true},       {"\t", 1, false},
        {"\x1A", 1, false},      {"\t\x1A\x7F", 1, false}, {"Tab\tin der Zeile", 1, true}};
    for (const auto& f : faelle) EXPECT_EQ(app::IstFrage(f.text, f.laenge), f.frage) << f.text;
    // A blank before the full stop is trimmed first.
    EXPECT_FALSE(app::IstFrage(app::OhneRandLeerzeichen(" .Wort"), 1));
}

}  // namespace
