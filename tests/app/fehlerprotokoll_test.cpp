#include "app/fehlerprotokoll.h"

#include <gtest/gtest.h>

#include "common/zahlen.h"
#include "platform/runtime_error.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

TEST(FehlerProtokoll, AppendsPairsAndTheSummaryByteForByte) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    TempHome::write(pfad, "alt\r\n");
    const app::FehlerProtokoll log(pfad.string());
    const platform::LocalTime t{2026, 12, 19, 10, 15, 33, 6};

    log.Fehler("die tuer", "Die Tür, Nr. 12!");
    log.Fehler("", "Zwei");
    log.Abschluss(12, t);

    EXPECT_EQ(TempHome::read(pfad),
              "alt\r\n"
              "Falsch :die tuer\r\n"
              "Richtig:Die T\xFCr, Nr. 12!\r\n"
              "Falsch :\r\n"
              "Richtig:Zwei\r\n"
              "Das waren die 12  Fragen vom " +
                  common::KurzesDatum(t) + " " + common::KurzeZeit(t) + "\r\n\r\n");
}

TEST(FehlerProtokoll, CreatedWhenMissingAndFindsItWhateverTheLetterCase) {
    TempHome home;
    app::FehlerProtokoll(app::FehlerProtokollPfad()).Fehler("a", "b");
    EXPECT_EQ(TempHome::read(home.work() / "Fehler.Txt"), "Falsch :a\r\nRichtig:b\r\n");

    std::filesystem::rename(home.work() / "Fehler.Txt", home.work() / "FEHLER.TXT");
    app::FehlerProtokoll(app::FehlerProtokollPfad()).Fehler("c", "d");
    EXPECT_EQ(TempHome::read(home.work() / "FEHLER.TXT"),
              "Falsch :a\r\nRichtig:b\r\nFalsch :c\r\nRichtig:d\r\n");
}

struct KodierFall {
    const char* name;
    std::string vorher;  // bytes of the log before, "" for no log
    platform::Encoding fragen;
    std::string frage;
    std::string nachher;  // bytes of the log after one wrong answer
};

class FehlerProtokollKodierung : public ::testing::TestWithParam<KodierFall> {};

// The log follows the question file's encoding while every letter fits; nothing is dropped.
TEST_P(FehlerProtokollKodierung, KeepsEveryLetter) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    if (!GetParam().vorher.empty()) TempHome::write(pfad, GetParam().vorher);
    app::FehlerProtokoll(pfad.string(), GetParam().fragen).Fehler("x", GetParam().frage);
    EXPECT_EQ(TempHome::read(pfad), GetParam().nachher);
}

using platform::Encoding;

INSTANTIATE_TEST_SUITE_P(
    Faelle, FehlerProtokollKodierung,
    ::testing::Values(
        KodierFall{"ansi_questions_ansi_log", "", Encoding::Windows1252, "Tür",
                   "Falsch :x\r\nRichtig:T\xFCr\r\n"},
        KodierFall{"utf8_questions_utf8_log", "", Encoding::Utf8, "Tür",
                   "Falsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        KodierFall{"new_log_takes_utf8_for_a_letter_1252_lacks", "", Encoding::Windows1252, "Łódź",
                   "Falsch :x\r\nRichtig:Łódź\r\n"},
        KodierFall{"ascii_log_goes_on_in_utf8", "Falsch :a\r\nRichtig:b\r\n", Encoding::Windows1252,
                   "→", "Falsch :a\r\nRichtig:b\r\nFalsch :x\r\nRichtig:\xE2\x86\x92\r\n"},
        KodierFall{"utf8_log_stays_utf8", "Richtig:\xC5\x81\r\n", Encoding::Windows1252, "Tür",
                   "Richtig:\xC5\x81\r\nFalsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        // Old letters are rewritten in UTF-8 rather than mixed with new UTF-8 bytes.
        KodierFall{"ansi_log_with_umlauts_becomes_utf8_as_a_whole",
                   "Richtig:T\xFCr \x84gut\x93\r\n", Encoding::Windows1252, "😀",
                   "Richtig:T\xC3\xBCr \xE2\x80\x9Egut\xE2\x80\x9C\r\nFalsch :x\r\n"
                   "Richtig:\xF0\x9F\x98\x80\r\n"},
        KodierFall{"ansi_log_for_utf8_questions_becomes_utf8", "Richtig:T\xFCr\r\n", Encoding::Utf8,
                   "ä", "Richtig:T\xC3\xBCr\r\nFalsch :x\r\nRichtig:\xC3\xA4\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FehlerProtokoll, RewrittenLogKeepsItsMode) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    TempHome::write(pfad, "T\xFCr\r\n");
    namespace fs = std::filesystem;
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    app::FehlerProtokoll(pfad.string()).Fehler("x", "ł");
    EXPECT_EQ(TempHome::read(pfad), "T\xC3\xBCr\r\nFalsch :x\r\nRichtig:\xC5\x82\r\n");
    EXPECT_EQ(fs::status(pfad).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const auto& e : fs::directory_iterator(home.work()))
        EXPECT_EQ(e.path().filename(), "Fehler.Txt") << "temporary file left behind";
}

// The user's own link to a log kept elsewhere stays a link: the new entry goes on in UTF-8
// at the link's target, and the old bytes stay as they were.
TEST(FehlerProtokoll, LinkedLogIsNotReplacedByAFile) {
    TempHome home;
    namespace fs = std::filesystem;
    const auto ziel = home.work() / "woanders.txt";
    const auto pfad = home.work() / "Fehler.Txt";
    TempHome::write(ziel, "T\xFCr\r\n");
    fs::create_symlink(ziel, pfad);
    app::FehlerProtokoll(pfad.string()).Fehler("x", "ł");
    EXPECT_TRUE(fs::is_symlink(pfad));
    EXPECT_EQ(TempHome::read(ziel), "T\xFCr\r\nFalsch :x\r\nRichtig:\xC5\x82\r\n");
}

TEST(FehlerProtokoll, UnwritableFolderIsARuntimeError) {
    TempHome home;
    const app::FehlerProtokoll log((home.work() / "fehlt" / "Fehler.Txt").string());
    EXPECT_THROW(log.Fehler("a", "b"), platform::RuntimeError);
}

}  // namespace
