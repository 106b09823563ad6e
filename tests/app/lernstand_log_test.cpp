#include "app/lernstand_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/fehlerprotokoll.h"
#include "platform/locale.h"
#include "platform/runtime_error.h"
#include "platform/utf8.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

struct Lauf {
    int fragen, falsch;
    const char* datum;  // "yyyy-mm-dd hh:mm:ss", "" without summary
};
struct Text {
    const char* text;
    int anzahl;
    const char* zuletzt;
};
struct LogFall {
    const char* name;
    std::string log;
    std::vector<Lauf> laeufe;
    std::vector<Text> texte;  // in the table's order
    int nichtErkannt;
};

std::string Iso(const std::optional<platform::LocalTime>& t) {
    if (!t) return "";
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day,
                  t->hour, t->minute, t->second);
    return puffer;
}

class LernstandLog : public ::testing::TestWithParam<LogFall> {};

// Every fragment is read once whole and once in blocks of 1, 2, 3 and 7 bytes: a line, a
// UTF-8 sequence or a line end split between blocks must read the same.
TEST_P(LernstandLog, ReadsRunsTextsAndJunk) {
    const LogFall& fall = GetParam();
    for (const std::size_t block :
         {fall.log.size() + 1, std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7)}) {
        SCOPED_TRACE("block " + std::to_string(block));
        app::LernstandLeser leser;
        for (std::size_t i = 0; i < fall.log.size(); i += block)
            leser.Einlesen(std::string_view(fall.log).substr(i, block));
        const app::Lernstand stand = leser.Ende();

        ASSERT_EQ(stand.Laeufe.size(), fall.laeufe.size());
        for (std::size_t i = 0; i < fall.laeufe.size(); ++i) {
            EXPECT_EQ(stand.Laeufe[i].Fragen, fall.laeufe[i].fragen) << "run " << i;
            EXPECT_EQ(stand.Laeufe[i].Falsch, fall.laeufe[i].falsch) << "run " << i;
            EXPECT_EQ(Iso(stand.Laeufe[i].Datum), fall.laeufe[i].datum) << "run " << i;
            EXPECT_EQ(stand.Laeufe[i].Abgeschlossen, *fall.laeufe[i].datum != 0) << "run " << i;
        }
        ASSERT_EQ(stand.Texte.size(), fall.texte.size());
        for (std::size_t i = 0; i < fall.texte.size(); ++i) {
            EXPECT_EQ(stand.Texte[i].Text, fall.texte[i].text) << "text " << i;
            EXPECT_EQ(stand.Texte[i].Anzahl, fall.texte[i].anzahl) << "text " << i;
            EXPECT_EQ(Iso(stand.Texte[i].Zuletzt), fall.texte[i].zuletzt) << "text " << i;
        }
        EXPECT_EQ(stand.NichtErkannt, fall.nichtErkannt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fragmente, LernstandLog,
    ::testing::Values(
        LogFall{"empty_log", "", {}, {}, 0},
        LogFall{"several_runs",
                "Falsch :der hund\r\nRichtig:Der Hund bellt\r\n"
                "Falsch :die katze\r\nRichtig:Die Katze schl\xE4"
                "ft\r\n"
                "Das waren die 12  Fragen vom 19.12.2026 10:15:33\r\n\r\n"
                "Das waren die 0  Fragen vom 20.12.2026 08:00:01\r\n\r\n"
                "Falsch :Der Hund\r\nRichtig:Der Hund bellt\r\n"
                "Das waren die 5  Fragen vom 21.12.2026 17:45:00\r\n\r\n",
                {{12, 2, "2026-12-19 10:15:33"},
                 {0, 0, "2026-12-20 08:00:01"},
                 {5, 1, "2026-12-21 17:45:00"}},
                {{"Der Hund bellt", 2, "2026-12-21 17:45:00"},
                 {"Die Katze schläft", 1, "2026-12-19 10:15:33"}},
                0},
        // An older installation writes Windows-1252 lines into a UTF-8 log: each line is
        // read by its own bytes, and the same text counts once whichever way it was stored.
        LogFall{"mixed_encodings",
                "Falsch :x\r\nRichtig:Gr\xC3\xBC\xC3\x9F"
                "e aus K\xC3\xB6ln\r\n"
                "Falsch :y\r\nRichtig:Gr\xFC\xDF"
                "e aus K\xF6ln\r\n"
                "Falsch :z\r\nRichtig:\xE2\x80\x9E"
                "Anf\xC3\xBChrung\xE2\x80\x9C\r\n"
                "Falsch :z\r\nRichtig:\x84"
                "Anf\xFChrung\x93\r\n"
                "Das waren die 3  Fragen vom 19.12.2026 10:15:33\r\n\r\n",
                {{3, 4, "2026-12-19 10:15:33"}},
                {{"Grüße aus Köln", 2, "2026-12-19 10:15:33"},
                 {"„Anführung“", 2, "2026-12-19 10:15:33"}},
                0},
        LogFall{"utf8_bom_at_the_start",
                "\xEF\xBB\xBF"
                "Falsch :a\r\nRichtig:\xC3\xA4pfel essen\r\n"
                "Das waren die 1  Fragen vom 19.12.2026 10:15:33\r\n\r\n",
                {{1, 1, "2026-12-19 10:15:33"}},
                {{"äpfel essen", 1, "2026-12-19 10:15:33"}},
                0},
        LogFall{"other_date_formats",
                "Das waren die 1  Fragen vom 12/19/2026 10:15:33 AM\r\n\r\n"
                "Das waren die 2  Fragen vom 12/19/26 10:15:33 PM\r\n\r\n"
                "Das waren die 3  Fragen vom 2026-12-20 07:04:03\r\n\r\n"
                "Das waren die 4  Fragen vom 20/12/2026 23:59:59\r\n\r\n"
                "Das waren die 5  Fragen vom 20-12-26 12:00:00\r\n\r\n"
                "Das waren die 6  Fragen vom 2026/12/21 12:00 am\r\n\r\n"
                "Das waren die 7  Fragen vom 21.12.26 09.30.00\r\n\r\n"
                "Das waren die 8  Fragen vom 2026. 12. 22. 9:05:00\r\n\r\n"
                "Das waren die 9  Fragen vom 22.12.1999 09:05\r\n\r\n",
                {{1, 0, "2026-12-19 10:15:33"},
                 {2, 0, "2026-12-19 22:15:33"},
                 {3, 0, "2026-12-20 07:04:03"},
                 {4, 0, "2026-12-20 23:59:59"},
                 {5, 0, "2026-12-20 12:00:00"},
                 {6, 0, "2026-12-21 00:00:00"},
                 {7, 0, "2026-12-21 09:30:00"},
                 {8, 0, "2026-12-22 09:05:00"},
                 {9, 0, "1999-12-22 09:05:00"}},
                {},
                0},
        // A run that ended without its summary (the program was killed) counts up to the
        // end; each text it missed was at least one question.
        LogFall{
            "run_without_summary_at_the_end",
            "Falsch :a\r\nRichtig:Eins zwei\r\n"
            "Das waren die 4  Fragen vom 19.12.2026 10:15:33\r\n\r\n"
            "Falsch :b\r\nRichtig:Drei vier\r\n"
            "Falsch :c\r\nRichtig:Drei vier\r\n"
            "Falsch :d\r\nRichtig:F\xFCnf sechs\r\n",
            {{4, 1, "2026-12-19 10:15:33"}, {2, 3, ""}},
            {{"Drei vier", 2, ""}, {"Fünf sechs", 1, ""}, {"Eins zwei", 1, "2026-12-19 10:15:33"}},
            0},
        LogFall{"last_line_without_line_end",
                "Falsch :a\r\nRichtig:Eins zwei\r\nDas waren die 4  Fragen vom 19.12.2026 "
                "10:15:33",
                {{4, 1, "2026-12-19 10:15:33"}},
                {{"Eins zwei", 1, "2026-12-19 10:15:33"}},
                0},
        LogFall{"unix_line_ends",
                "Falsch :a\nRichtig:Eins zwei\nDas waren die 1  Fragen vom "
                "19.12.2026 10:15:33\n\n",
                {{1, 1, "2026-12-19 10:15:33"}},
                {{"Eins zwei", 1, "2026-12-19 10:15:33"}},
                0},
        // Junk: a note typed into the log, a "Richtig:" line without its "Falsch :" line, a
        // "Falsch :" line whose "Richtig:" line is missing, summaries with a broken date or
        // number, binary bytes.
        LogFall{"junk_lines_are_counted",
                "Notiz von Hand\r\n"
                "Richtig:Allein\r\n"
                "Falsch :ohne Paar\r\n"
                "Falsch :a\r\nRichtig:Eins zwei\r\n"
                "Das waren die 4  Fragen vom 32.12.2026 10:15:33\r\n"
                "Das waren die   Fragen vom 19.12.2026 10:15:33\r\n"
                "Das waren die 4  Fragen vom 19.12.2026 25:15:33\r\n"
                "Das waren die 4  Fragen vom 19.12.2026 10:15:33 Uhr\r\n"
                "\x01\x02\xFF\r\n"
                "Das waren die 4  Fragen vom 19.12.2026 10:15:33\r\n\r\n",
                {{4, 1, "2026-12-19 10:15:33"}},
                {{"Eins zwei", 1, "2026-12-19 10:15:33"}},
                8},
        LogFall{"falsch_line_at_the_end_is_junk",
                "Falsch :a\r\nRichtig:Eins\r\nFalsch :b",
                {{1, 1, ""}},
                {{"Eins", 1, ""}},
                1}),
    [](const auto& info) { return std::string(info.param.name); });

// The log the program writes today, read back: what the training window appends is what
// this reader understands, with the system's short date and time of the day.
TEST(LernstandLog, ReadsWhatTheProgramWrites) {
    TempHome home;
    const auto pfad = (home.work() / "Fehler.Txt").string();
    const app::FehlerProtokoll log(pfad);
    const platform::LocalTime t{2026, 12, 19, 10, 15, 33, 6};
    for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        if (!platform::setRegionalSettings(locale)) continue;
        log.Fehler("falsch", "Die Tür, Nr. 12!");
        log.Abschluss(7, t);
    }
    platform::setRegionalSettings("C");
    const app::Lernstand stand = app::LernstandLesen(pfad);
    EXPECT_EQ(stand.NichtErkannt, 0);
    ASSERT_FALSE(stand.Laeufe.empty());
    for (const app::LernLauf& l : stand.Laeufe) {
        EXPECT_EQ(l.Fragen, 7);
        EXPECT_EQ(l.Falsch, 1);
        EXPECT_EQ(Iso(l.Datum), "2026-12-19 10:15:33");
    }
    ASSERT_EQ(stand.Texte.size(), 1u);
    EXPECT_EQ(stand.Texte[0].Text, "Die Tür, Nr. 12!");
    EXPECT_EQ(stand.Texte[0].Anzahl, static_cast<int>(stand.Laeufe.size()));
}

TEST(LernstandLog, SlashDatesFollowTheSystemsOrderWhereBothFit) {
    ASSERT_TRUE(platform::setRegionalSettings("C"));  // %m/%d/%y
    EXPECT_EQ(Iso(app::KurzesDatumLesen("03/04/26 10:00:00")), "2026-03-04 10:00:00");
    if (platform::setRegionalSettings("en_GB.UTF-8")) {  // %d/%m/%y
        EXPECT_EQ(Iso(app::KurzesDatumLesen("03/04/26 10:00:00")), "2026-04-03 10:00:00");
        EXPECT_EQ(Iso(app::KurzesDatumLesen("12/19/26 10:00:00")), "2026-12-19 10:00:00");
    }
    platform::setRegionalSettings("C");
}

TEST(LernstandLog, TotalsAndShareAnsweredRight) {
    app::LernstandLeser leser;
    leser.Einlesen(
        "Falsch :a\r\nRichtig:A b\r\nDas waren die 9  Fragen vom 19.12.2026 10:15:33\r\n\r\n"
        "Falsch :a\r\nRichtig:A b\r\nDas waren die 0  Fragen vom 19.12.2026 11:15:33\r\n\r\n");
    const app::Lernstand stand = leser.Ende();
    EXPECT_EQ(stand.Fragen(), 9);
    EXPECT_EQ(stand.Falsch(), 2);
    EXPECT_EQ(stand.ProzentRichtig(), 82);  // 9 of 11 answers
    EXPECT_EQ(app::LernstandLeser().Ende().ProzentRichtig(), std::nullopt);
}

TEST(LernstandLog, BarsPerRunThenPerDay) {
    app::LernstandLeser leser;
    leser.Einlesen(
        "Falsch :a\r\nRichtig:A b\r\nDas waren die 4  Fragen vom 19.12.2026 10:15:33\r\n\r\n"
        "Falsch :a\r\nRichtig:A b\r\nFalsch :a\r\nRichtig:A b\r\n"
        "Das waren die 2  Fragen vom 19.12.2026 18:00:00\r\n\r\n"
        "Das waren die 5  Fragen vom 20.12.2026 09:00:00\r\n\r\n"
        "Falsch :a\r\nRichtig:A b\r\n");
    const app::Lernstand stand = leser.Ende();
    const auto jeLauf = app::Balken(stand, 4);
    ASSERT_EQ(jeLauf.size(), 4u);
    EXPECT_DOUBLE_EQ(jeLauf[0].FehlerJeFrage(), 0.25);
    EXPECT_DOUBLE_EQ(jeLauf[1].FehlerJeFrage(), 1.0);

    const auto jeTag = app::Balken(stand, 3);
    ASSERT_EQ(jeTag.size(), 2u);
    EXPECT_EQ(Iso(jeTag[0].Datum), "2026-12-19 10:15:33");
    EXPECT_EQ(jeTag[0].Fragen, 6);
    EXPECT_EQ(jeTag[0].Falsch, 3);
    EXPECT_EQ(jeTag[0].Laeufe, 2);
    // The run without a summary joins the day of the run before it.
    EXPECT_EQ(Iso(jeTag[1].Datum), "2026-12-20 09:00:00");
    EXPECT_EQ(jeTag[1].Fragen, 6);
    EXPECT_EQ(jeTag[1].Falsch, 1);
    EXPECT_EQ(jeTag[1].Laeufe, 2);
}

// A planted FIFO never stalls the window, a folder is refused with a German text, a log
// that no one may read names itself, and the reader never changes the log.
TEST(LernstandLog, RefusesWhatIsNoRegularFileAndNeverWrites) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    EXPECT_TRUE(app::LernstandLesen(pfad.string()).Laeufe.empty());
    EXPECT_FALSE(std::filesystem::exists(pfad));

    ASSERT_EQ(::mkfifo(pfad.c_str(), 0600), 0);
    EXPECT_THROW(app::LernstandLesen(pfad.string()), platform::RuntimeError);
    std::filesystem::remove(pfad);

    std::filesystem::create_directory(pfad);
    try {
        app::LernstandLesen(pfad.string());
        ADD_FAILURE() << "a folder was read";
    } catch (const platform::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("Das Fehlerprotokoll kann nicht gelesen werden"),
                  std::string::npos);
    }
    std::filesystem::remove(pfad);

    const std::string log = "Falsch :a\r\nRichtig:A b\r\n";
    TempHome::write(pfad, log);
    ::chmod(pfad.c_str(), 0444);
    EXPECT_EQ(app::LernstandLesen(pfad.string()).Falsch(), 1);
    EXPECT_EQ(TempHome::read(pfad), log);
}

// The log is read up to the size it has when opened: a file that claims no size but streams
// bytes (as the kernel's files do) reads as an empty log, not for as long as it streams.
TEST(LernstandLog, ReadsNoMoreThanTheSizeTheLogClaims) {
    const app::Lernstand stand = app::LernstandLesen("/proc/self/status");
    EXPECT_EQ(stand.NichtErkannt, 0);
    EXPECT_TRUE(stand.Laeufe.empty());
}

// An answer of any length stays one wrong answer; a huge line of anything else is junk.
TEST(LernstandLog, OverlongLines) {
    app::LernstandLeser leser;
    const std::string lang(app::kLogHoechstZeile + 10, 'x');
    leser.Einlesen("Falsch :" + lang + "\r\nRichtig:A b\r\n" + lang + "\r\n");
    leser.Einlesen("Das waren die 1  Fragen vom 19.12.2026 10:15:33\r\n");
    const app::Lernstand stand = leser.Ende();
    ASSERT_EQ(stand.Laeufe.size(), 1u);
    EXPECT_EQ(stand.Laeufe[0].Falsch, 1);
    EXPECT_EQ(stand.NichtErkannt, 1);
}

}  // namespace

namespace {

// Logs put together at random from real lines, cut lines, stray line ends and bytes of any
// value: however the bytes are split into blocks, the reader gives the same result, and
// every wrong answer counted in the table is counted in a run.
TEST(LernstandLog, AnySplitOfAnyBytesReadsTheSame) {
    const std::vector<std::string> stuecke = {
        "Falsch :a\r\n",
        "Richtig:Gr\xFC\xDF"
        "e\r\n",
        "Richtig:Gr\xC3\xBC\xC3\x9F"
        "e\r\n",
        "Das waren die 3  Fragen vom 19.12.2026 10:15:33\r\n",
        "\r\n",
        "\n",
        "\r",
        "Das waren die 3  Fragen vom 12/19/26 1:15:33 PM\r\n",
        "Falsch :",
        "Richtig:",
        "\xEF\xBB\xBF",
        "\xC3",
        std::string(1, '\0'),
        "Das waren die 99999999999  Fragen vom 1.1.1 1:1\r\n"};
    std::mt19937 zufall(2026);
    for (int fall = 0; fall < 300; ++fall) {
        std::string log;
        const int teile = int(zufall() % 40);
        for (int i = 0; i < teile; ++i) {
            if (zufall() % 5 == 0)
                log += char(zufall() % 256);
            else
                log += stuecke[zufall() % stuecke.size()];
        }
        app::LernstandLeser ganz;
        ganz.Einlesen(log);
        const app::Lernstand a = ganz.Ende();
        app::LernstandLeser stueckweise;
        for (std::size_t i = 0; i < log.size();) {
            const std::size_t n = 1 + zufall() % 5;
            stueckweise.Einlesen(std::string_view(log).substr(i, n));
            i += n;
        }
        const app::Lernstand b = stueckweise.Ende();
        ASSERT_EQ(a.Laeufe.size(), b.Laeufe.size()) << fall;
        EXPECT_EQ(a.Falsch(), b.Falsch()) << fall;
        EXPECT_EQ(a.Fragen(), b.Fragen()) << fall;
        EXPECT_EQ(a.NichtErkannt, b.NichtErkannt) << fall;
        ASSERT_EQ(a.Texte.size(), b.Texte.size()) << fall;
        int gezaehlt = 0;
        for (std::size_t i = 0; i < a.Texte.size(); ++i) {
            EXPECT_EQ(a.Texte[i].Text, b.Texte[i].Text) << fall;
            EXPECT_TRUE(platform::utf8::isValid(a.Texte[i].Text)) << fall;
            gezaehlt += a.Texte[i].Anzahl;
        }
        EXPECT_EQ(gezaehlt, a.Falsch()) << fall;
    }
}

}  // namespace

namespace {

// A log of nothing but summary lines, or of ever new texts, stays within the bounds: runs of
// a day are joined (then neighbours), texts beyond the bound are left out of the table, and
// every total still counts everything.
TEST(LernstandLog, HugeLogsStayWithinTheirBounds) {
    struct Fall {
        const char* name;
        int tage;  // distinct days the runs are spread over
    };
    for (const Fall fall : {Fall{"few_days", 20}, Fall{"every_run_its_own_day", 0}}) {
        SCOPED_TRACE(fall.name);
        app::LernstandLeser leser;
        const long laeufe = long(app::kLogHoechstLaeufe) * 3;
        for (long i = 0; i < laeufe; ++i) {
            const long tag = fall.tage ? i * fall.tage / laeufe : i;
            char zeile[96];
            std::snprintf(zeile, sizeof zeile,
                          "Falsch :x\r\nRichtig:T\r\nDas waren die 2  Fragen vom %02ld.%02ld.%04ld "
                          "10:00:00\r\n\r\n",
                          tag % 28 + 1, tag / 28 % 12 + 1, 2000 + tag / 336);
            leser.Einlesen(zeile);
        }
        const app::Lernstand stand = leser.Ende();
        EXPECT_LE(stand.Laeufe.size(), app::kLogHoechstLaeufe);
        EXPECT_EQ(stand.LaufAnzahl(), laeufe);
        EXPECT_EQ(stand.Fragen(), 2 * laeufe);
        EXPECT_EQ(stand.Falsch(), laeufe);
        const auto tage = app::Balken(stand, 40);
        if (fall.tage) {
            EXPECT_EQ(tage.size(), std::size_t(fall.tage));
        }
        long summe = 0;
        for (const auto& b : tage) summe += b.Laeufe;
        EXPECT_EQ(summe, laeufe);
    }

    app::LernstandLeser leser;
    const int texte = int(app::kLogHoechstTexte) + 5;
    for (int i = 0; i < texte; ++i)
        leser.Einlesen("Falsch :x\r\nRichtig:Text " + std::to_string(i) + "\r\n");
    const app::Lernstand stand = leser.Ende();
    EXPECT_EQ(stand.Texte.size(), app::kLogHoechstTexte);
    EXPECT_TRUE(stand.TexteGekappt);
    EXPECT_EQ(stand.Falsch(), texte);
}

}  // namespace
