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

    log.Fehler("die tuer", "Die T\xFCr, Nr. 12!");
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

TEST(FehlerProtokoll, UnwritableFolderIsARuntimeError) {
    TempHome home;
    const app::FehlerProtokoll log((home.work() / "fehlt" / "Fehler.Txt").string());
    EXPECT_THROW(log.Fehler("a", "b"), platform::RuntimeError);
}

}  // namespace
