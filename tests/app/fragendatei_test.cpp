/*
 * Checks how a question file is split into numbered lines, how each line is decoded to UTF-8, and
 * which texts count as questions. The fixture writes the given bytes into a temporary home, counts
 * the lines and hands back the reader, so a test compares the count first and then fetches lines
 * by number, starting at 1. Byte strings stand for files in DOS, Windows-1252 or UTF-8 form, while
 * the expected texts are plain UTF-8. The last tests need no such reader: they cover a missing
 * file, the search for the file's name and the question rule.
 */
#include "app/fragendatei.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/runtime_error.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

class FragenDateiTest : public ::testing::Test {
  protected:
    // The count is taken before the reader is handed back, so the tests that fetch lines do so
    // after ZeilenZaehlen has run. Each call overwrites the same Daten.Txt and zeilen; if counting
    // throws, zeilen keeps its former value.
    app::FragenDatei Datei(const std::string& bytes) {
        TempHome::write(home.work() / "Daten.Txt", bytes);
        app::FragenDatei d((home.work() / "Daten.Txt").string());
        zeilen = d.ZeilenZaehlen();
        return d;
    }
    TempHome home;
    // No file can have -1 lines, so a forgotten call of Datei cannot pass for an empty file with
    // 0.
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

// RoheZeile keeps the blanks at both ends and Zeile trims them. A number outside 1 to the line
// count gives nullopt, not an empty string, which would mean an empty line.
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
    // The literal is split after \xE1 because a hex escape takes every hex digit that follows, and
    // the "e" of "Straße" would become part of it.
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
    // The same byte \xE1 is "ß" in the DOS test above and "á" here, so the byte alone cannot
    // settle the table. Read as DOS, \x84Hallo\x93 would come out as "äHalloô".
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

// A line ends where the editor ends it: at CR LF, at a lone LF and at a lone CR.
TEST_F(FragenDateiTest, LoneCarriageReturnEndsALineAsInTheEditor) {
    struct Fall {
        const char* name;
        std::string bytes;
        std::vector<std::string> zeilen;
    };
    std::string crNur;
    std::vector<std::string> crZeilen;
    for (int i = 1; i <= 25; ++i) {
        crZeilen.push_back("Satz Nummer " + std::to_string(i));
        crNur += crZeilen.back() + "\r";
    }
    const Fall faelle[] = {{"cr_only_25_lines", crNur, crZeilen},
                           {"mixed_ends", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                           {"cr_before_crlf_is_an_empty_line", "a\r\r\nb\r\n", {"a", "", "b"}},
                           {"lf_cr_is_two_ends", "a\n\rb", {"a", "", "b"}},
                           {"last_line_ends_in_cr", "Kopf\rEnde\r", {"Kopf", "Ende"}}};
    for (const auto& f : faelle) {
        const auto d = Datei(f.bytes);
        EXPECT_EQ(zeilen, static_cast<int>(f.zeilen.size())) << f.name;
        for (std::size_t i = 0; i < f.zeilen.size(); ++i)
            EXPECT_EQ(d.RoheZeile(static_cast<int>(i) + 1), f.zeilen[i])
                << f.name << " line " << i + 1;
        // A line end closes a line and opens none: "Kopf\rEnde\r" has two lines, and asking for
        // the third gives nullopt.
        EXPECT_EQ(d.RoheZeile(static_cast<int>(f.zeilen.size()) + 1), std::nullopt) << f.name;
    }
}

// A CR LF split between two read blocks is one line end, wherever the block ends.
TEST_F(FragenDateiTest, CrLfAcrossTheEndOfAReadBlockIsOneLineEnd) {
    std::string bytes;
    for (const std::size_t cr :
         {std::size_t(1) << 16, std::size_t(1) << 17, std::size_t(1) << 18}) {
        // Puts the CR at offset cr - 1 and the LF at cr. In the first round 65,535 letters are
        // followed by the CR at offset 65,535, the last byte of a 64 KB block. Were a split pair
        // taken for two ends, the count would be 7 instead of 4.
        bytes.append(cr - 1 - bytes.size(), 'x');
        bytes += "\r\n";
    }
    bytes += "letzte Zeile\r\n";
    const auto d = Datei(bytes);
    EXPECT_EQ(zeilen, 4);
    EXPECT_EQ(d.RoheZeile(4), "letzte Zeile");
}

// Lines of every length with every kind of line end, mixed at random: each line is found by
// its number, wherever its end falls among the bytes counted together.
TEST_F(FragenDateiTest, MixedLineEndsOfEveryLengthAreCountedExactly) {
    // A fixed seed keeps the text the same from run to run, so a failure can be repeated.
    std::mt19937 zufall(4711);
    const char* const enden[] = {"\r\n", "\n", "\r"};
    std::vector<std::string> erwartet;
    std::string bytes;
    for (int i = 0; i < 6000; ++i) {
        std::string zeile(std::uniform_int_distribution<int>(0, 140)(zufall), 'a' + i % 26);
        // The letters repeat every 26 lines; the number makes each non-empty line unique, so a
        // neighbour returned by mistake is noticed.
        if (!zeile.empty()) zeile += std::to_string(i);
        erwartet.push_back(zeile);
        std::string ende = enden[std::uniform_int_distribution<int>(0, 2)(zufall)];
        // An empty line's LF after a CR would make the two one CR LF.
        if (zeile.empty() && ende == "\n" && !bytes.empty() && bytes.back() == '\r') ende = "\r\n";
        bytes += zeile + ende;
    }
    const auto d = Datei(bytes);
    ASSERT_EQ(zeilen, 6000);
    for (int n = 1; n <= 6000; n += 1 + n % 13)
        ASSERT_EQ(d.RoheZeile(n), erwartet[std::size_t(n) - 1]) << "line " << n;
    EXPECT_EQ(d.RoheZeile(6000), erwartet.back());
    EXPECT_EQ(d.RoheZeile(6001), std::nullopt);
}

// One stray Windows-1252 byte in the heading of a UTF-8 file spoils no other line: each
// line is read as UTF-8 when it is valid UTF-8, as Windows-1252 otherwise.
TEST_F(FragenDateiTest, OneStrayByteSpoilsNoOtherLine) {
    const auto d = Datei(
        "Fragen f\xFCr die Stadt\r\n"
        "Stra\xC3\x9F"
        "e nach \xC5\x81\xC3\xB3"
        "d\xC5\xBA\r\n"
        "M\xC3\xBC"
        "nchen \xE2\x80\x9E"
        "gro\xC3\x9F"
        "\xE2\x80\x9C\r\n");
    EXPECT_EQ(d.Zeile(1), "Fragen für die Stadt");
    EXPECT_EQ(d.Zeile(2), "Straße nach Łódź");
    EXPECT_EQ(d.Zeile(3), "München „groß“");
    // The mistakes log follows the file's UTF-8 lines.
    EXPECT_TRUE(d.IstUtf8());
}

TEST(FragenDateiFehlt, RaisesFileNotFoundWithAGermanText) {
    TempHome home;
    // Constructed outside the try block: naming a missing file must not throw yet, only counting
    // its lines does.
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
    // With laenge 1 a single word is enough, with 0 it is not. A leading full stop marks a comment
    // under either value, one at the end does not, and a text of control characters alone is no
    // question.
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
